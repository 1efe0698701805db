// The scores dialog of the sample on the OpenGL device, read back over the main menu's picture: the
// list field lies bright inside the parchment and the right arrow is the left one mirrored. The
// frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/app/settings_sheet.h"
#include "game/app/tween_curves.h"
#include "game/frontend/scores_dialog.h"
#include "presentation/resource_caches.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

struct Rgb {
  int r, g, b;
};

class ScoresPixels : public game_test::SampleGlGame {
 protected:
  void SetUp() override {
    SampleGlGame::SetUp();
    if (!game) return;
    InitTweenCurves();
    game->defaultFont = GetFont("Data\\Fonts\\font.font");
    Game::SettingsWorkbook translation("data\\translation.ods");
    translation.Open();
    game->stringsInfo.ReadSheet(translation, "");
  }
  // The pixel at (x, y) of the 1024 view.
  static Rgb At(const std::vector<uint32_t>& px, float x, float y) {
    const uint32_t argb = px[static_cast<size_t>(y) * kWideWidth + static_cast<size_t>(static_cast<int>(x) + kBand)];
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
  }
  void AddProfile(const char16_t* name, int32_t relax) {
    const Handle<Game::Player> player = Game::Player::Create();
    player->name = WString(name);
    player->selectedMode = Game::GameMode::Relax;
    player->stats.At(0)->experiencePoints = relax;
    game->players.Append(player);
    if (!game->currentPlayer) game->currentPlayer = player;
  }
};

TEST_F(ScoresPixels, TheListFieldAndTheMirroredArrowStandOverTheMenu) {
  if (IsSkipped()) return;
  const Handle<Game::GameScreen> screen = Create<Game::GameScreen>();
  game->currentScreen = screen;
  const Handle<Game::AnimationObject> menu = Create<Game::AnimationObject>(String("data\\images\\mainmenu\\main_menu"));
  menu->layer = -1;
  menu->x = -kBand;
  screen->AddObject(menu);
  AddProfile(u"Ann", 40);
  AddProfile(u"Bob", 250);
  AddProfile(u"Cara", 40);

  const Handle<Game::ScoresDialog> dialog = Game::ScoresDialog::Create();
  screen->AddObject(dialog);
  dialog->Show();
  for (int i = 0; i < 30; ++i) screen->Update(0.017f);
  ASSERT_EQ(dialog->Appear, 1.0f);
  const std::vector<uint32_t> px = Frame(screen, "scores_dialog");

  // Below the rows, inside the field's background: its cream face.
  const Rgb field = At(px, 229 + 50 + 237, 141 + 135 + 250);
  EXPECT_GT(field.r, 220);
  EXPECT_GT(field.g, 210);
  EXPECT_GT(field.b, 180);
  // The OK button, 9 pixels above the dialog's lower edge, stands on the parchment: beside it, level
  // with its lower part, the parchment shows, not the frame's bottom beam.
  const Game::Button& ok = *dialog->okButton;
  const Rgb besideOk = At(px, dialog->x + ok.x - 20, dialog->y + ok.y + ok.height - 12);
  EXPECT_GT(besideOk.r + besideOk.g + besideOk.b, 480) << besideOk.r << "," << besideOk.g << "," << besideOk.b;
  // Each column of the left arrow is the mirrored column of the right one (enabled both: normal).
  dialog->SetMode(1);
  const std::vector<uint32_t> normal = Frame(screen, "scores_dialog_normal");
  const Game::Button &left = *dialog->previousButton, &right = *dialog->nextButton;
  const float top = dialog->y + left.y;
  int differing = 0;
  for (float dx = 0; dx < left.width; dx += 1.0f) {
    for (float dy = 4; dy < left.height - 4; dy += 3.0f) {
      const Rgb a = At(normal, dialog->x + left.x + dx, top + dy);
      const Rgb b = At(normal, dialog->x + right.x + right.width - 1 - dx, top + dy);
      if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  // The gold arrow in the middle of the left plaque, its point to the left.
  const Rgb arrow = At(normal, dialog->x + left.x + left.width / 2, top + left.height / 2 - 2);
  EXPECT_GT(arrow.r, arrow.b + 60) << "gold, not parchment";
}

}  // namespace
