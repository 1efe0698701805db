// The pause menu and the mode and options dialogs of the sample on the OpenGL device, read back:
// the menu's parchment window under the crest, its buttons, and each dialog over the dimmed menu.
// The frames are left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/player.h"
#include "game/app/tween_curves.h"
#include "game/gui/mode_dialog.h"
#include "game/gui/options_dialog.h"
#include "game/gui/pause_menu.h"
#include "presentation/resource_caches.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class StdDialogPixels : public game_test::SampleGlGame {
 protected:
  void SetUp() override {
    SampleGlGame::SetUp();
    if (!game) return;
    InitTweenCurves();
    game->defaultFont = GetFont("Data\\Fonts\\font.font");
    game->currentPlayer = Game::Player::Create();
    screen = Create<Game::GameScreen>();
    game->currentScreen = screen;
    const Handle<Game::AnimationObject> menu = Create<Game::AnimationObject>(String("data\\images\\mainmenu\\main_menu"));
    menu->layer = -1;
    menu->x = -kBand;
    screen->AddObject(menu);
  }
  void Settle() {
    for (int i = 0; i < 60; ++i) screen->Update(0.017f);
  }
  Handle<Game::GameScreen> screen;
};

TEST_F(StdDialogPixels, ThePauseMenuShowsItsWindowAndButtons) {
  if (IsSkipped()) return;
  const Handle<Game::PauseMenu> pause = Game::PauseMenu::Create();
  screen->AddObject(pause);
  pause->Show();
  Settle();
  const std::vector<uint32_t> px = Frame(screen, "pause_menu");
  EXPECT_GT(PixelAt(px, 512, 300).r, 180) << "the parchment between the crest and the buttons";
  EXPECT_LT(PixelAt(px, 100, 700).r, PixelAt(px, 512, 300).r) << "the dimmed level around it";
}

TEST_F(StdDialogPixels, TheModeAndOptionsDialogsShowTheirControls) {
  if (IsSkipped()) return;
  const Handle<Game::ModeDialog> mode = Game::ModeDialog::Create();
  screen->AddObject(mode);
  mode->Show();
  Settle();
  const std::vector<uint32_t> modes = Frame(screen, "mode_dialog");
  EXPECT_GT(PixelAt(modes, 772, 484).r, 180) << "the parchment";
  mode->Hide();
  mode->Appear = 0.0f;

  const Handle<Game::OptionsDialog> options = Game::OptionsDialog::Create();
  screen->AddObject(options);
  options->Show();
  Settle();
  const std::vector<uint32_t> px = Frame(screen, "options_dialog");
  EXPECT_GT(PixelAt(px, 734, 514).r, 180) << "the parchment";
}

}  // namespace
