// The end of a level on the OpenGL device, read back: the sample's time panel with its band and
// marks, the level-completed dialog at rest with the stars the count sent lit in their slots, and
// the level-completed title at rest amid its fireworks. The frames are left in test_output for the
// eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/levels_info.h"
#include "game/app/tween_curves.h"
#include "game/effects/firework.h"
#include "game/hud/time_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_label.h"
#include "game/level/level_completed_manager.h"
#include "game/templates/editor_registry.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using LevelEndPixels = game_test::SampleGlGame;

// The editor registry a level needs, for the length of a test.
struct ScopedRegistry {
  ScopedRegistry() { Game::gEditorRegistry = &registry; }
  ~ScopedRegistry() { Game::gEditorRegistry = nullptr; }
  Game::EditorRegistry registry;
};

// Steps every object of the screen once.
void StepAll(Game::GameScreen& screen, float dt) {
  for (int32_t k = 0; k < screen.objects.Count(); ++k) {
    const Handle<Game::GameObject> object = screen.objects[k];
    if (!object) continue;
    object->Update(dt);
    object->hasBeenUpdated = 1;
  }
}

TEST_F(LevelEndPixels, TheDialogRestsWithTheEarnedStarsLitOverTheTimePanel) {
  if (IsSkipped()) return;
  const ScopedRegistry registry;
  InitTweenCurves();
  Game::LevelInfo row;
  row.starTimes = {60.0f, 90.0f, 120.0f, 45.0f, 70.0f, 100.0f};
  game->levelsInfo.levels.Append(row);
  game->splines.Clear();
  game->LoadSplines();
  const Handle<Game::Level> level = Create<Game::Level>(-3);
  level->levelIndex = 0;
  level->levelTime = 75.0f;  // two stars
  level->timerRunning = true;
  game->levelScreen = level;
  game->currentScreen = level;
  const Handle<Game::TimePanel> panel = Create<Game::TimePanel>(Handle<Game::GameScreen>(level));
  level->AddObject(panel);
  const Handle<Game::LevelCompletedManager> completion = Create<Game::LevelCompletedManager>();
  level->completion = completion;
  for (int i = 0; i < 30; ++i) StepAll(*level, 1.0f / 60.0f);
  // During play: 45 of 120 s left, the band gold over its first 37.5 % (the panel keeps to the right
  // edge of the wide view), dark beyond.
  const std::vector<uint32_t> play = Frame(level, "time_panel_in_play");
  game->currentScreen = level;
  const float band = 658.0f + static_cast<float>(kBand);
  const auto bandGold = [](Pixel p) { return p.r > 160 && p.g > 130 && p.b < 100; };
  const Pixel fill = PixelAt(play, band + 50.0f, 23.0f);
  EXPECT_TRUE(bandGold(fill)) << fill.r << " " << fill.g << " " << fill.b;
  EXPECT_FALSE(bandGold(PixelAt(play, band + 160.0f, 23.0f)));
  completion->dialog = Game::LevelCompletedDialog::Create();
  level->AddObject(completion->dialog);
  completion->dialog->Show();
  for (int i = 0; i < 12 * 60; ++i) {
    StepAll(*level, 1.0f / 60.0f);
    // Without a HUD the dialog cannot start the panel's count: the test does.
    if (completion->dialog->landed && !panel->counting) panel->StartCount(75.0f, 45.0f);
  }
  ASSERT_TRUE(completion->dialog->landed);
  ASSERT_EQ(panel->starsSent, 2);

  const std::vector<uint32_t> px = Frame(level, "level_completed_dialog");
  const Game::LevelCompletedDialog& dialog = *completion->dialog;
  const auto centre = [](const Game::GameObject& o) { return std::pair{o.x + o.width / 2.0f, o.y + o.height / 2.0f}; };
  const auto gold = [](Pixel p) { return p.r > 200 && p.g > 150 && p.b < 120; };
  for (int i = 0; i < 3; ++i) {
    const auto [cx, cy] = centre(*dialog.starSlots[i]);
    EXPECT_EQ(gold(PixelAt(px, cx, cy)), i < 2) << "slot " << i;
  }
  // In the middle of the wide display: as much of the black level shows left of the frame and its
  // glow as right of it.
  const size_t middle = static_cast<size_t>(dialog.y + dialog.height / 2.0f) * kWideWidth;
  const auto lit = [&](int x) {
    const uint32_t argb = px[middle + static_cast<size_t>(x)];
    return Red(argb) + Green(argb) + Blue(argb) > 30;
  };
  int left = 0, right = kWideWidth - 1;
  while (left < right && !lit(left)) ++left;
  while (right > left && !lit(right)) --right;
  EXPECT_NEAR(left, kWideWidth - 1 - right, 2) << "the dialog spans " << left << ".." << right;
}

TEST_F(LevelEndPixels, TheTitleRestsWhiteOnItsLineAmidTheFireworks) {
  if (IsSkipped()) return;
  const game_test::ScopedParticleKit kit;  // the bursts draw
  const ScopedRegistry registry;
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
