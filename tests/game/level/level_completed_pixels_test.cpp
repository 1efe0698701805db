// The level-completed title and fireworks on the OpenGL device, read back: the letters at rest on
// their line in the middle of the screen, white, and the two bursts on the screen. The frame is left in
// test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/effects/firework.h"
#include "game/level/level.h"
#include "game/level/level_completed_label.h"
#include "game/templates/editor_registry.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using LevelCompletedPixels = game_test::SampleGlGame;

void StepAll(Game::GameScreen& screen, float dt) {
  for (int32_t k = 0; k < screen.objects.Count(); ++k) {
    const Handle<Game::GameObject> object = screen.objects[k];
    if (!object) continue;
    object->Update(dt);
    object->hasBeenUpdated = 1;  // the screen draws only what has been updated
  }
}

TEST_F(LevelCompletedPixels, TheTitleRestsWhiteOnItsLineAmidTheFireworks) {
  if (IsSkipped()) return;
  Game::EditorRegistry registry;
  Game::gEditorRegistry = &registry;
  struct Restore {
    ~Restore() { Game::gEditorRegistry = nullptr; }
  } restore;
  const Handle<Game::Level> level = Create<Game::Level>(-3);
  game->levelScreen = level;
  game->currentScreen = level;
  const Handle<Game::LevelCompletedLabel> label = Game::LevelCompletedLabel::Create();
  level->AddObject(label);
  label->shown = true;
  for (int i = 0; i < 160; ++i) StepAll(*level, 1.0f / 60.0f);
  Game::Firework::Create({200, 200}, 0.0f);
  Game::Firework::Create({800, 560}, 0.1f);
  for (int i = 0; i < 20; ++i) StepAll(*level, 1.0f / 60.0f);
  for (const Game::Particle& letter : label->letters) ASSERT_EQ(letter.landings, 4);

  int bursts = 0;
  for (int32_t k = 0; k < level->objects.Count(); ++k) {
    if (dynamic_cast<const Game::ParticlesObject*>(level->objects[k].Get())) ++bursts;
  }
  EXPECT_EQ(bursts, 2) << "each burst on the screen, the fireworks gone";
  const std::vector<uint32_t> px = Frame(level, "level_completed_title");
  int white = 0;
  for (float x = label->x; x < label->x + label->width; x += 2.0f) {
    const Pixel p = PixelAt(px, x, label->y + label->height / 2.0f);
    if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
  }
  EXPECT_GT(white, 10) << "the letters on their line";
  const Pixel above = PixelAt(px, 512.0f, label->y - 60.0f);
  EXPECT_FALSE(above.r > 200 && above.g > 200 && above.b > 200) << "nothing left in the air";
  game->levelScreen = nullptr;
  game->currentScreen = nullptr;
}

}  // namespace
