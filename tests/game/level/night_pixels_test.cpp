// What level 3's night things draw, read back from the OpenGL device on the sample's data: a druid
// hut standing on the meadow with its druid's door, lilies on the lake, a mended piece of the keep
// wall, and a lightning's flash whitening the whole view. The frames are left in test_output.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/buildings/druid_hut.h"
#include "game/buildings/keep_wall_hole.h"
#include "game/app/tween_curves.h"
#include "game/level/level.h"
#include "game/effects/lightning.h"
#include "game/level/lily.h"
#include "game/objects/fire.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class NightPixels : public game_test::SampleGlLevel {};

TEST_F(NightPixels, TheHutTheLiliesTheMendedWallAndTheFlash) {
  if (IsSkipped()) return;
  LoadTemplates();
  InitTweenCurves();  // the flash's curve
  {
    Handle<Game::Level> level = StartLevel(3);
    const std::vector<uint32_t> ground = Frame(level, "night_ground");
    const auto changed = [&](const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) n += ArgbAt(px, x, y) != ArgbAt(ground, x, y) ? 1 : 0;
      }
      return n;
    };

    Handle<Game::DruidHut> hut = Game::DruidHut::Make();
    hut->ownRecord = *hut->placement;
    hut->ownRecord.X = 300;
    hut->ownRecord.Y = 330;
    hut->placement = &hut->ownRecord;
    hut->buildProgress = 1.0f;
    hut->ApplyPlacement();
    level->AddObject(hut);

    Game::GameObjectEditor leafAt, flowerAt, wallAt;
    leafAt.X = 700, leafAt.Y = 290, flowerAt.X = 760, flowerAt.Y = 230, wallAt.X = 380, wallAt.Y = 150;
    Game::LilyEditor leafTemplate, flowerTemplate;
    flowerTemplate.variant = 1;
    Handle<Game::Lily> leaf = Create<Game::Lily>(&leafTemplate);
    Handle<Game::Lily> flower = Create<Game::Lily>(&flowerTemplate);
    leaf->placement = &leafAt;
    flower->placement = &flowerAt;
    Handle<Game::KeepWallHole> wall =
        Create<Game::KeepWallHole>(Game::GetOrCreateEditor<Game::KeepWallHoleEditor>("Objects\\keep_wall_hole_0"));
    wall->placement = &wallAt;
    wall->repairProgress = 1.0f;
    for (const Handle<Game::GameObject>& object :
         {Handle<Game::GameObject>(leaf), Handle<Game::GameObject>(flower), Handle<Game::GameObject>(wall)}) {
      object->ApplyPlacement();
      level->AddObject(object);
    }
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;
    const std::vector<uint32_t> night = Frame(level, "night_things");
    EXPECT_GT(changed(night, 310, 340, 410, 430), 500) << "the hut";
    const Pixel thatch = PixelAt(night, 360, 380);
    EXPECT_GT(thatch.r, thatch.b) << "the thatched cone";
    EXPECT_GT(changed(night, 702, 292, 738, 316), 60) << "the leaf";
    EXPECT_GT(changed(night, 762, 232, 798, 256), 60) << "the flower";
    EXPECT_GT(changed(night, 382, 152, 442, 196), 200) << "the mended wall";

    Handle<Game::Lightning> lightning = Game::Lightning::Create(0.0f, true);
    lightning->flash = 0.1f;
    lightning->hasBeenUpdated = 1;
    const std::vector<uint32_t> flash = Frame(level, "night_flash");
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-150, 20}, {100, 700}, {1180, 400}}) {
      const Pixel before = PixelAt(night, x, y), after = PixelAt(flash, x, y);
      EXPECT_GT(after.b, before.b) << x << "," << y;
      EXPECT_GE(after.r, before.r) << x << "," << y;
    }
    game->currentScreen = nullptr;
    game->levelScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
}

// Level 3 loaded from its files and stepped: its darkness (the level keeps about 6 % of its
// brightness) with its burning fire's light and without, the same frame without the darkness, and
// the first lightning lighting it up.
class NightLevelPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(NightLevelPixels, TheNightDarkensTheLakeAndTheLightningLightsItUp) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(3, false));
  ASSERT_TRUE(level->shadowMap);
  StepLevel(120);  // the workers have come out
  // The fire by the road lights its corner of the night; the darkness is measured without it.
  std::vector<Game::Fire*> fires;
  for (const Handle<Game::GameObject>& object : level->objects) {
    if (auto* fire = dynamic_cast<Game::Fire*>(object.Get())) fires.push_back(fire);
  }
  ASSERT_EQ(fires.size(), 2u) << "the burning fire and the camp fire beside it";
  const double fireLit = PlayAreaBrightness(LevelFrame("night_level_3_fire"));
  std::vector<float> brightness;
  for (Game::Fire* fire : fires) {
    brightness.push_back(fire->brightness);
    fire->brightness = 0.0f;
  }
  const double dark = PlayAreaBrightness(LevelFrame("night_level_3"));
  for (size_t i = 0; i < fires.size(); ++i) fires[i]->brightness = brightness[i];
  EXPECT_GT(fireLit, dark * 1.1) << "the burning fire lights the night round it";
  ResourceRef<Image> overlay = std::move(level->shadowMap->overlay);
  const double day = PlayAreaBrightness(LevelFrame("night_level_3_undarkened"));
  level->shadowMap->overlay = std::move(overlay);
  EXPECT_LT(dark, day * 0.1) << "the dark blue covers the level";
  EXPECT_GT(dark, day * 0.05) << "yet it shows through, at 15 / 255";

  bool flashing = false;
  for (int i = 0; i < 600 && !flashing; ++i) {
    StepLevel(1);
    for (const Handle<Game::GameObject>& object : level->objects) {
      const auto* lightning = dynamic_cast<const Game::Lightning*>(object.Get());
      flashing = flashing || (lightning && lightning->flash >= 0.1f);
    }
  }
  ASSERT_TRUE(flashing) << "the first lightning at 8 s";
  const double lit = PlayAreaBrightness(LevelFrame("night_level_3_flash"));
  EXPECT_GT(lit, dark * 3.0) << "the flash lights the night";
}

// Level 3's only goal, its two keep-wall holes, can be found: the ground shows the keep wall with a
// dark breach where each hole stands, in the day's colours and, by night, in the light of the lit
// camp fire.
TEST_F(NightLevelPixels, TheKeepWallShowsItsTwoHolesOnTheGround) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(3, false));
  StepLevel(2);
  std::vector<Game::KeepWallHole*> holes;
  for (const Handle<Game::GameObject>& object : level->objects) {
    if (auto* hole = dynamic_cast<Game::KeepWallHole*>(object.Get())) holes.push_back(hole);
    if (auto* fire = dynamic_cast<Game::Fire*>(object.Get()); fire && fire->Lightable()) fire->SetBurning(true);
  }
  ASSERT_EQ(holes.size(), 2u);
  // The mean brightness (r + g + b) and greyness (how far green stands from red and blue) of a
  // patch of the frame.
  struct Patch {
    int brightness, greenness;
  };
  const auto patch = [](const std::vector<uint32_t>& px, float x0, float y0, float x1, float y1) {
    int sum = 0, green = 0, n = 0;
    for (float y = y0; y < y1; y += 1.0f) {
      for (float x = x0; x < x1; x += 1.0f, ++n) {
        const Pixel p = PixelAt(px, x, y);
        sum += p.r + p.g + p.b;
        green += p.g - (p.r + p.b) / 2;
      }
    }
    return Patch{sum / n, green / n};
  };
  const auto look = [&](const std::vector<uint32_t>& px, int minContrast) {
    for (const Game::KeepWallHole* hole : holes) {
      SCOPED_TRACE(hole->x);
      const float midX = hole->x + hole->width / 2, midY = hole->y + hole->height / 2;
      const Patch gap = patch(px, midX - 8, midY - 8, midX + 8, midY + 8);
      const Patch wall = patch(px, hole->x - 28, midY - 12, hole->x - 4, midY + 12);
      EXPECT_GT(wall.brightness - gap.brightness, minContrast) << "a dark breach in the stones";
      EXPECT_LT(wall.greenness, 20) << "grey stone beside it, not the meadow";
    }
  };
  ResourceRef<Image> overlay = std::move(level->shadowMap->overlay);
  const std::vector<uint32_t> day = LevelFrame("night_level_3_keep_wall_undarkened");
  level->shadowMap->overlay = std::move(overlay);
  look(day, 150);
  look(LevelFrame("night_level_3_keep_wall"), 20);
}

}  // namespace
