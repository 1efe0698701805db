// What the map objects' update shows on the sample's first level through the OpenGL device, read
// back: three halls side by side, the first pointed out on the white channel, the second on the
// red one, the third plain under the pointer with its ring yellow (the level's stock cannot pay
// for its work). The frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/actors/map_object.h"
#include "game/app/objects_info.h"
#include "game/level/level.h"
#include "game/templates/object_editor.h"
#include "presentation/animation_player.h"
#include "tests/game/actors/first_level_screen.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using MapObjectUpdatePixels = game_test::SampleGlGame;

constexpr float kStep = 0.017f;

// A map object drawn as the sample's hall.
class Hall final : public Game::MapObject {
 public:
  Hall() : picture(Game::Animation::MakeFromCString("data\\images\\objects\\buildings\\main_building\\main_building")) {}
  void Draw(QuadBatcher& batcher) override { picture->Draw(batcher, {x, y}, Color{255, 255, 255, 255}); }
  Handle<Game::Animation> picture;
};

TEST_F(MapObjectUpdatePixels, PointedOutObjectsGlowWhiteOrRedAndTheHoveredOnesRingTellsItsState) {
  if (IsSkipped()) return;
  Game::ObjectEditor t;  // outlives the level
  t.HotSpotX = 0.5f;
  t.HotSpotY = 0.9375f;
  t.SelectionY = 60;  // the ring about the hall's foot
  t.SelectionSize = 2.0f;
  Game::ObjectInfo costs;
  costs.woodCost = 10;
  {
    game_test::FirstLevelScreen first(*game);  // a stock of nothing
    Game::Level* level = first.level.Get();
    std::vector<Handle<Hall>> halls;
    for (float x : {100.0f, 400.0f, 700.0f}) {
      Handle<Hall> hall = Create<Hall>();
      hall->objectTemplate = &t;
      hall->objectInfo = &costs;
      hall->x = x;
      hall->y = 250.0f;
      hall->width = 160.0f;
      hall->height = 128.0f;
      hall->reachable = 1;
      level->AddObject(hall);
      halls.push_back(hall);
    }
    halls[0]->PointOut(0);
    halls[1]->PointOut(1);
    halls[2]->OnMouseEnter();
    for (int i = 0; i < 12; ++i) {
      for (const Handle<Game::GameObject>& object : level->objects) object->Update(kStep);
    }
    first.MarkUpdated();
    ASSERT_GT(halls[0]->highlight, 0.5f);
    ASSERT_GT(halls[1]->tint, 0.5f);
    EXPECT_EQ(halls[2]->selectionMarker->state, Game::MarkerState::Blocked);

    const std::vector<uint32_t> px = Frame(first.level, "map_objects_pointed_out_and_hovered");
    // The same point of each hall's wall.
    const Pixel white = PixelAt(px, 180, 330), red = PixelAt(px, 480, 330), plain = PixelAt(px, 780, 330);
    EXPECT_GT(white.r + white.g + white.b, plain.r + plain.g + plain.b + 60) << "the white glow adds light";
    EXPECT_GT(red.r - red.g, plain.r - plain.g + 40) << "the red glow reddens";
    // The yellow ring under the hovered hall only.
    const auto yellowBelow = [&px](float left) {
      int n = 0;
      for (int y = 370; y < 420; ++y) {
        for (int x = static_cast<int>(left) - 20; x < static_cast<int>(left) + 180; ++x) {
          const uint32_t c = ArgbAt(px, x, y);
          n += Red(c) > 180 && Green(c) > 150 && Blue(c) < 110 ? 1 : 0;
        }
      }
      return n;
    };
    EXPECT_GT(yellowBelow(700.0f), 40) << "the hovered hall's ring";
    EXPECT_EQ(yellowBelow(100.0f), 0) << "no ring where the pointer is not";
    halls.clear();
  }
}

}  // namespace
