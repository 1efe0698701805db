// The framed windows of the sample on the OpenGL device, read back: a modal message box over the
// main menu's picture (the backdrop darkens the picture, the parchment lies bright inside the
// wooden frame) and a tutorial tip with its close button, a text and a picture line and a small
// green bar, beside the icons and the tutorial arrow. The frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/tween_curves.h"
#include "game/gui/arrow_icon.h"
#include "game/gui/info_icon.h"
#include "game/gui/message_box.h"
#include "game/gui/pop_up_window.h"
#include "game/gui/progress_bar.h"
#include "presentation/resource_caches.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class GuiPixels : public game_test::SampleGlGame {
 protected:
  void SetUp() override {
    SampleGlGame::SetUp();
    if (!game) return;
    InitTweenCurves();
    game->defaultFont = GetFont("Data\\Fonts\\font.font");
  }
  // The pixel at (x, y) of the 1024 view.
};

TEST_F(GuiPixels, AMessageBoxAndATipShowTheirFramesOverTheMenu) {
  if (IsSkipped()) return;
  const Handle<Game::GameScreen> screen = Create<Game::GameScreen>();
  game->currentScreen = screen;
  const Handle<Game::AnimationObject> menu = Create<Game::AnimationObject>(String("data\\images\\mainmenu\\main_menu"));
  menu->layer = -1;  // under everything
  menu->x = -kBand;   // the wide picture from the left edge of the wide view
  screen->AddObject(menu);

  // A tip by a stand-in object in the lower left, with its lines, a bar and the close button.
  const Handle<Game::GameObject> anchor = Create<Game::GameObject>();
  anchor->SetPosition({150, 560});
  anchor->width = anchor->height = 60;
  const Handle<Game::PopUpWindow> tip = Game::PopUpWindow::CreateWithCloseButton();
  tip->Rows.Append(Array<Handle<Game::TextInfo>>());
  tip->Rows[0].Append(Game::TextInfo::CreateWithFont(u"Chop the trees", game->defaultFont, {0, 0}, Color{60, 40, 20, 255}));
  tip->Rows.Append(Array<Handle<Game::TextInfo>>());
  // Pictures keep to their offsets (the texts go below the close button): this one under the text.
  tip->Rows[1].Append(Game::TextInfo::FromImage("data\\images\\gui\\resource_icons\\wood_big", {40, 60}));
  const Handle<Game::ProgressBar> bar = Game::ProgressBar::MakeSmallGreen();
  bar->SetProgress(0.6f);
  tip->Buttons.Append(bar);
  screen->AddObject(tip);
  tip->PlaceNear(anchor, 0, 0);
  tip->Open = 1;

  const Handle<Game::ArrowIcon> arrow = Game::ArrowIcon::Create();
  screen->AddObject(arrow);
  arrow->ShowAt({640, 170}, 0.0f);
  const char* icons[] = {"data\\images\\gui\\yes", "data\\images\\gui\\no", Game::kMeltingIconImage};
  for (int i = 0; i < 3; ++i) {
    const Handle<Game::InfoIcon> icon = Game::InfoIcon::FromImage(icons[i]);
    icon->SetPosition({860.0f + 50.0f * static_cast<float>(i), 600});
    icon->Show(-1.0f);
    screen->AddObject(icon);
  }

  const Handle<Game::MessageBox> box = Game::MessageBox::Create(u"Do you really want to leave the game?");
  screen->AddObject(box);
  box->Show();
  for (int i = 0; i < 30; ++i) screen->Update(0.017f);

  const std::vector<uint32_t> px = Frame(screen, "gui_frames");
  box->Appear = 0.0f;
  const std::vector<uint32_t> without = Frame(screen, "gui_frames_without_box");
  for (const Point p : {Point{-160, 10}, Point{600, 20}, Point{1180, 700}}) {
    const Pixel dark = PixelAt(px, p.x, p.y), light = PixelAt(without, p.x, p.y);
    EXPECT_NEAR(dark.g, light.g / 2, 2) << "the backdrop halves the picture at " << p.x << "," << p.y;
  }
  const Pixel parchment = PixelAt(px, box->x + box->width / 2, box->y + 100);
  EXPECT_GT(parchment.r, 180) << "the parchment in the middle of the box";
  EXPECT_GT(parchment.r, parchment.b);
  const Pixel wood = PixelAt(px, box->x + 4, box->y + box->height / 2);
  EXPECT_LT(wood.r, parchment.r) << "the darker wood of the side";
  const Pixel tipMiddle = PixelAt(without, tip->x + 14, tip->y + tip->height - 16);
  EXPECT_GT(tipMiddle.r, 200) << "the tip's parchment, with the box and its backdrop gone";
}

// A message box with a long text on the sample's pictures and font: the box grows to hold it, its
// parchment under the last line, and stays inside the view with its buttons under the text.
TEST_F(GuiPixels, ALongMessageBoxHoldsItsTextInsideTheView) {
  if (IsSkipped()) return;
  const Handle<Game::GameScreen> screen = Create<Game::GameScreen>();
  game->currentScreen = screen;
  std::u16string text;
  for (int i = 0; i < 14; ++i) text += u"Your progress cannot be saved: the folder cannot be written to. ";
  const Handle<Game::MessageBox> box = Game::MessageBox::Create(WString(text));
  screen->AddObject(box);
  box->Show();
  for (int i = 0; i < 30; ++i) screen->Update(0.017f);
  const std::vector<uint32_t> px = Frame(screen, "gui_long_message_box");
  ASSERT_GT(box->height, 200.0f) << "grown for the text";
  EXPECT_GE(box->y, 0.0f);
  EXPECT_LE(box->y + box->height, 768.0f);
  const Game::Label& label = *box->TextLabel;
  const Pixel underText = PixelAt(px, box->x + box->width / 2, box->y + label.y + label.height + 4);
  EXPECT_GT(underText.r, 180) << "parchment under the last line";
  const Pixel button = PixelAt(px, box->x + box->YesButton->x + box->YesButton->width / 2,
                               box->y + box->YesButton->y + box->YesButton->height / 2);
  EXPECT_FALSE(SamePixel(button, underText)) << "the yes button under the text";
}

}  // namespace
