// The sample's druid's bear at play on the sample's first level, through the OpenGL device, read
// back: the brown bear sitting up and the yellow butterfly over its head. The frame is left in
// test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/actors/druid_bear.h"
#include "game/level/level.h"
#include "game/templates/editor_registry.h"
#include "presentation/animation_player.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using DruidBearPixels = game_test::SampleGlGame;

TEST_F(DruidBearPixels, ABearAtPlayUnderItsButterfly) {
  if (IsSkipped()) return;
  Game::EditorRegistry registry;
  Game::gEditorRegistry = &registry;
  registry.LoadFile("Data\\settings\\objects.bin");  // the bear's feet
  {
    Handle<Game::Level> level = Create<Game::Level>(-3);
    level->ground = Game::Animation::MakeFromCString("data\\images\\levels\\level_-3\\ground");
    game->currentScreen = level;
    game->levelScreen = level;

    // A bear at play, its feet at (420, 450), at the first frame of the play and the butterfly.
    Handle<Game::DruidBear> bear = Game::DruidBear::Make();
    bear->SetPosition({420.0f - 64.0f, 450.0f - 96.0f});
    bear->currentAnimation = bear->funAnimation;
    level->AddObject(bear);
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;

    const std::vector<uint32_t> px = Frame(level, "druid_bear_at_play");
    int fur = 0;
    for (int y = 400; y < 445; y += 2) {
      for (int x = 405; x < 435; x += 2) {
        const uint32_t c = ArgbAt(px, x, y);
        fur += !Meadow(c) && Red(c) > Green(c) && Green(c) > Blue(c) ? 1 : 0;
      }
    }
    EXPECT_GT(fur, 150) << "the bear's brown fur";

    // The butterfly: above and to the right of the head, yellow where the frame without it is not.
    bear->currentAnimation = bear->idleAnimation;
    const std::vector<uint32_t> idle = Frame(level, "druid_bear_idle");
    int wings = 0;
    for (int y = 380; y < 415; ++y) {
      for (int x = 415; x < 455; ++x) {
        const uint32_t with = ArgbAt(px, x, y), without = ArgbAt(idle, x, y);
        wings += with != without && Red(with) > 200 && Green(with) > 140 && Blue(with) < 120 ? 1 : 0;
      }
    }
    EXPECT_GT(wings, 20) << "the butterfly's wings";
    game->currentScreen = nullptr;
    game->levelScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
}

}  // namespace
