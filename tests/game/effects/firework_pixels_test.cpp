// The won level's fireworks on the OpenGL device, read back, with the particle kit loaded as the
// game loads it: each burst lights the sky round its point with its flash and sparks, and burns out.
// The frames are left in test_output for the eye.

#include <gtest/gtest.h>

#include <vector>

#include "game/effects/firework.h"
#include "game/effects/particles_object.h"
#include "game/level/level.h"
#include "game/templates/editor_registry.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class FireworkPixels : public game_test::SampleGlGame {
 protected:
  void TearDown() override {
    if (game) {
      game->levelScreen = nullptr;
      game->currentScreen = nullptr;
    }
    SampleGlGame::TearDown();
  }
  // Steps every object of the screen once; those asking to leave leave.
  static void StepAll(Game::GameScreen& screen, float dt) {
    for (int32_t k = 0; k < screen.objects.Count(); ++k) {
      const Handle<Game::GameObject> object = screen.objects[k];
      if (!object) continue;
      object->Update(dt);
      object->hasBeenUpdated = 1;
    }
    for (int32_t k = screen.objects.Count() - 1; k >= 0; --k) {
      if (screen.objects[k] && screen.objects[k]->removeRequested) screen.objects.RemoveAt(k);
    }
  }
  // The bright pixels within `radius` of a point of the game view, every other pixel looked at.
  static int BrightAround(const std::vector<uint32_t>& px, int cx, int cy, int radius) {
    int bright = 0;
    for (int y = cy - radius; y <= cy + radius; y += 2) {
      for (int x = cx - radius; x <= cx + radius; x += 2) {
        const Pixel p = PixelAt(px, static_cast<float>(x), static_cast<float>(y));
        if (p.r > 150 && p.g > 60) ++bright;
      }
    }
    return bright;
  }

  Game::EditorRegistry registry;
};

TEST_F(FireworkPixels, EachBurstLightsTheSkyRoundItsPoint) {
  if (IsSkipped()) return;
  const game_test::ScopedParticleKit kit;
  Game::gEditorRegistry = &registry;
  const Handle<Game::Level> level = Create<Game::Level>(-3);
  game->levelScreen = level;
  game->currentScreen = level;
  Game::Firework::Create({250, 250}, 0.0f);
  Game::Firework::Create({750, 500}, 0.1f);
  for (int i = 0; i < 20; ++i) StepAll(*level, 1.0f / 60.0f);
  const std::vector<uint32_t> px = Frame(level, "firework_bursts");
  EXPECT_GT(BrightAround(px, 250, 250, 60), 20) << "the first burst";
  EXPECT_GT(BrightAround(px, 750, 500, 60), 20) << "the second burst";
  EXPECT_EQ(BrightAround(px, 500, 100, 40), 0) << "nothing between them";
  // Three seconds on, every spark has burnt out and no burst comes again.
  for (int i = 0; i < 180; ++i) StepAll(*level, 1.0f / 60.0f);
  const std::vector<uint32_t> later = Frame(level, "firework_bursts_gone");
  EXPECT_EQ(BrightAround(later, 250, 250, 60) + BrightAround(later, 750, 500, 60), 0);
  for (const Handle<Game::GameObject>& object : level->objects) {
    EXPECT_EQ(dynamic_cast<Game::ParticlesObject*>(object.Get()), nullptr) << "a burnt-out burst left on the level";
  }
  game->levelScreen = nullptr;
  game->currentScreen = nullptr;
  Game::gEditorRegistry = nullptr;
}

}  // namespace
