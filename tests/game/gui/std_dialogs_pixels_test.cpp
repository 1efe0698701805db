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
#include "game/app/settings_sheet.h"
#include "game/app/tween_curves.h"
#include "game/gui/label.h"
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
    Game::SettingsWorkbook translation("data\\translation.ods");  // the dialogs in their own words
    translation.Open();
    game->stringsInfo.ReadSheet(translation, "");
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
  // The red of the pixel at (x, y) of the 1024 view.
  static int Red(const std::vector<uint32_t>& px, float x, float y) {
    return static_cast<int>((px[static_cast<size_t>(y) * kWideWidth + static_cast<size_t>(x) + kBand] >> 16) & 0xFF);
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
  EXPECT_GT(Red(px, 512, 300), 180) << "the parchment between the crest and the buttons";
  EXPECT_LT(Red(px, 100, 700), Red(px, 512, 300)) << "the dimmed level around it";
}

TEST_F(StdDialogPixels, TheModeAndOptionsDialogsShowTheirControls) {
  if (IsSkipped()) return;
  const Handle<Game::ModeDialog> mode = Game::ModeDialog::Create();
  screen->AddObject(mode);
  mode->Show();
  Settle();
  const std::vector<uint32_t> modes = Frame(screen, "mode_dialog");
  EXPECT_GT(Red(modes, 772, 484), 180) << "the parchment";
  // In the sample's words every description stays on the parchment, clear of the right beam, and
  // the title stands on the top band like the other dialogs' titles.
  const float beam = mode->pieces.sideTop->spriteAnimation->boxWidth;
  for (const Game::Label* label : {mode->RelaxLabel.Get(), mode->NormalLabel.Get(), mode->HardcoreLabel.Get()}) {
    EXPECT_LE(label->x + label->width, mode->width - beam - 5.0f) << static_cast<int>(label->y);
  }
  const auto* title = dynamic_cast<const Game::Label*>(mode->Children.At(mode->Children.Count() - 1).Get());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Text, u"Mode");  // what the menu button that opens it says
  EXPECT_LE(title->y + title->height, mode->pieces.cornerTop->spriteAnimation->boxHeight) << "on the band";
  EXPECT_GT(Red(modes, 212 + title->x + title->width / 2, 234 + title->y + title->height / 2), 150) << "lit letters";
  mode->Hide();
  mode->Appear = 0.0f;

  const Handle<Game::OptionsDialog> options = Game::OptionsDialog::Create();
  screen->AddObject(options);
  options->Show();
  Settle();
  const std::vector<uint32_t> px = Frame(screen, "options_dialog");
  EXPECT_GT(Red(px, 734, 514), 180) << "the parchment";
}

}  // namespace
