// What the farms draw, read back from the OpenGL device on the sample's data: the windmill's cross,
// drawn through its perspective transform, lands at zero tilt exactly where the plain screen
// projection puts it; tilted, it is drawn foreshortened about the same centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/buildings/build_place.h"
#include "game/buildings/food_factory.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "presentation/sprite_animation.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

// A cross of the mill's picture drawn plainly, turned by the mill's angle, with the screen's own
// projection.
class PlainCross final : public Game::GameObject {
 public:
  // Position and angle are read from the same record and clip that the mill uses, so the two
  // pictures can differ only in how they are projected. The clip's elapsedTime serves as the
  // angle, and the pivot {0.5, 0.5} is the picture's centre.
  void Draw(QuadBatcher& batcher) override {
    const SpriteAnimation& sprite = *cross->spriteAnimation;
    const MetadataNative::View3D& view = *mill->settings->GetCross()->record;
    cross->DrawRotated(batcher, mill->x + view.Position.x, mill->y + view.Position.y, sprite.boxWidth,
                       sprite.boxHeight, mill->cross->elapsedTime, {0.5f, 0.5f}, Color{255, 255, 255, 255});
  }
  // An animation of its own, so the mill's cross can lose its sprite for a frame without this one
  // vanishing too.
  Handle<Game::Animation> cross =
      Game::Animation::MakeFromCString("data\\images\\objects\\buildings\\foodfactory2\\cross");
  // Not owned. It must be set before the first draw, and the mill must stay alive as long as this
  // object is drawn.
  Game::FoodFactory2* mill = nullptr;
};

class FarmPixels : public game_test::SampleGlLevel {
 protected:
  // The edges start inside out, so the first differing pixel sets all four. With a count of 0 they
  // mean nothing. The right and bottom edges are inclusive.
  struct Box {
    int left = 100000, top = 100000, right = -1, bottom = -1;
    int count = 0;
  };
  // The game-view pixels in which two frames differ.
  static Box Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Box box;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < 1024; ++x) {
        if (ArgbAt(a, x, y) == ArgbAt(b, x, y)) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
        ++box.count;
      }
    }
    return box;
  }
};

TEST_F(FarmPixels, AtZeroTiltTheCrossLandsWhereThePlainProjectionPutsItAndTiltedItIsForeshortened) {
  if (IsSkipped()) return;
  LoadTemplates();
  MetadataNative::View3D& view = MetadataNative::gMetadata->Objects.Buildings.Factories.ImprovedFarm.Cross;
  // The view is the metadata itself, not a copy, so the test's changes would reach whatever reads
  // it later. The original tilt is kept here and put back at the end.
  const Point tilt = view.Rotation;
  {
    const Handle<Game::Level> level = StartLevel(-3);
    // The mill keeps a pointer to this local record, so the record is declared before the mill and
    // the level is ended inside the same block.
    Game::GameObjectEditor placement;
    placement.X = 420;
    placement.Y = 260;
    Handle<Game::FoodFactory2> mill = Game::FoodFactory2::Make();
    mill->placement = &placement;
    mill->buildProgress = 1.0f;
    level->AddObject(mill);
    mill->ApplyPlacement();
    // An angle other than zero, so the comparison covers the turn as well as the position.
    mill->cross->elapsedTime = 0.3f;
    Handle<PlainCross> plain = Create<PlainCross>();
    plain->mill = mill.Get();
    plain->layer = 50;  // over the mill
    // The flag is set by hand instead of running a step, which would turn the cross on from 0.3.
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;

    view.Rotation = {0.0f, 0.0f};
    const std::vector<uint32_t> turned = Frame(level, "windmill_cross_flat");
    // Holds the sprite while the mill is drawn without it, so that it can be put back for the
    // tilted frame.
    const ResourceRef<SpriteAnimation> sails = mill->cross->spriteAnimation;
    mill->cross->spriteAnimation = nullptr;  // the mill without its cross
    const std::vector<uint32_t> bare = Frame(level, "windmill_without_cross");
    level->AddObject(plain);
    plain->hasBeenUpdated = 1;
    const std::vector<uint32_t> plainFrame = Frame(level, "windmill_cross_plain");
    // The plain cross has to go before the tilted frame is taken, or it would be part of that
    // difference as well.
    level->RemoveObject(plain);
    mill->cross->spriteAnimation = sails;

    // Set against the mill without its cross, the pixels that differ are those of the cross alone.
    const Box through = Differing(turned, bare);
    // Must come before the edges are compared, as two empty boxes would agree with each other.
    ASSERT_GT(through.count, 200) << "the cross is drawn";
    const Box direct = Differing(plainFrame, bare);
    EXPECT_NEAR(through.left, direct.left, 2);
    EXPECT_NEAR(through.top, direct.top, 2);
    EXPECT_NEAR(through.right, direct.right, 2);
    EXPECT_NEAR(through.bottom, direct.bottom, 2);

    view.Rotation = {50.0f, 0.0f};  // turned away about the vertical axis: narrower
    const Box tilted = Differing(Frame(level, "windmill_cross_tilted"), bare);
    ASSERT_GT(tilted.count, 100);
    // A turn of 50 degrees narrows a flat picture to about cos 50 = 0.64 of its width, before
    // perspective. The limit of 0.8 leaves room for that and still fails if the tilt is ignored.
    EXPECT_LT(tilted.right - tilted.left, (through.right - through.left) * 0.8f);
    EXPECT_NEAR((tilted.top + tilted.bottom) / 2, (through.top + through.bottom) / 2, 4) << "about the same centre";
    EndLevel();
  }
  view.Rotation = tilt;
}

TEST_F(FarmPixels, AFarmShowsItsWorkOnItsFieldAndNowhereElse) {
  if (IsSkipped()) return;
  LoadTemplates();
  {
    const Handle<Game::Level> level = StartLevel(-3);
    Game::GameObjectEditor placement;
    placement.X = 420;
    placement.Y = 260;
    Handle<Game::FoodFactory> farm = Game::FoodFactory::Make();
    farm->placement = &placement;
    farm->buildProgress = 1.0f;
    level->AddObject(farm);
    farm->ApplyPlacement();
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;
    farm->workClip->elapsedTime = 0.45f;  // the scythe halfway across

    const std::vector<uint32_t> idle = Frame(level, "farm_idle");
    // Only the blend changes between the two frames, so the difference is the working clip taking
    // the place of the idle one.
    farm->workBlend = 1.0f;
    const Box working = Differing(Frame(level, "farm_working"), idle);
    ASSERT_GT(working.count, 100) << "the work shows";
    // The field: 56 x 56 from (84, 46) of the farm's place.
    EXPECT_GE(working.left, 420 + 84);
    // In numbers, the box must stay within 504 to 560 across and 306 to 362 down.
    EXPECT_GE(working.top, 260 + 46);
    EXPECT_LE(working.right, 420 + 84 + 56);
    EXPECT_LE(working.bottom, 260 + 46 + 56);
    EndLevel();
  }
}

TEST_F(FarmPixels, LotsOfLevelTwoShowTheirFarmAndWindmillStandingOnTheirFrontEdge) {
  if (IsSkipped()) return;
  LoadTemplates();
  {
    const Handle<Game::Level> level = StartLevel(2);
    // Taken before the lots are added, as the background that the later frame is compared with.
    const std::vector<uint32_t> meadow = Frame(level, "farm_lots_meadow");
    // The lots are given pointers to these records, which is why the array is declared first and
    // outlives them.
    Game::GameObjectEditor records[2];
    std::vector<Handle<Game::BuildPlace>> lots;
    auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
    for (int i = 0; i < 2; ++i) {
      records[i].X = 300 + i * 300;
      records[i].Y = 400;
      records[i].Building = i == 0 ? 7 : 10;
      lots.push_back(Create<Game::BuildPlace>(lotTemplate, &records[i]));
      level->AddObject(lots.back());
    }
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;
    const std::vector<uint32_t> built = Frame(level, "farm_lots");
    // Each building stands on its lot (100 x 52 from its corner): drawn above the lot's front
    // edge (its shadow and the level's grid allow some 12 pixels more), nothing further down.
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const int lotX = records[i].X, lotY = records[i].Y;
      int above = 0, below = 0;
      // Every second pixel in both directions is tested, 70 across and 100 down, so the 800 below
      // counts samples and not pixels.
      for (int y = lotY - 100; y < lotY + 100; y += 2) {
        for (int x = lotX - 20; x < lotX + 120; x += 2) {
          // Unchanged pixels are skipped. The others are split at 64 below the lot's corner, which
          // is its depth of 52 plus the 12 allowed.
          if (ArgbAt(built, x, y) == ArgbAt(meadow, x, y)) continue;
          (y < lotY + 64 ? above : below) += 1;
        }
      }
      EXPECT_GT(above, 800) << "the building over the lot";
      EXPECT_EQ(below, 0) << "nothing below the lot's front edge";
    }
    for (const Handle<Game::BuildPlace>& lot : lots) level->RemoveObject(lot);
    lots.clear();
    EndLevel();
  }
}

}  // namespace
