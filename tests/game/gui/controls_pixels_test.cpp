// The sample's check boxes, slider, bonus button and tab strip on the OpenGL device, read back: the
// pictures exist under the names the controls ask for and land where the layouts put them. The
// frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/gui/button.h"
#include "game/gui/check_box.h"
#include "game/gui/load_button.h"
#include "game/gui/slider.h"
#include "game/gui/tab_control.h"
#include "presentation/resource_caches.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using ControlPixels = game_test::SampleGlGame;

using Rgb = ControlPixels::Pixel;

bool Gold(Rgb c) { return c.r > 150 && c.r > c.b + 60; }


constexpr Color kParchment{236, 224, 196, 255};

// Parchment behind everything, so that the black captions show.
class Backdrop final : public Game::GameObject {
 public:
  Backdrop() { layer = -1; }
  void Draw(QuadBatcher& batcher) override {
    batcher.DrawFullImage({}, {-171, 0, 1366, 768}, kParchment);
  }
};

TEST_F(ControlPixels, TheSampleControlsStandWhereTheirLayoutsPutThem) {
  if (IsSkipped()) return;
  game->defaultFont = GetFont("Data\\Fonts\\font.font");
  const Handle<Game::GameScreen> screen = Create<Game::GameScreen>();

  const Handle<Game::CheckBox> big = Game::CheckBox::Create(1, u"Full screen");
  big->SetPosition({60, 60});
  const Handle<Game::CheckBox> small = Game::CheckBox::MakeSmall();
  small->SetText(u"Disable tips");
  small->SetPosition({60, 120});
  const Handle<Game::Slider> slider = Game::Slider::Create(0.6f);
  slider->SetPosition({60, 180});
  const Handle<Game::LoadButton> bonus = Game::LoadButton::Create(String("speed"), 5.0f, 2.0f);
  bonus->x = 331;
  bonus->Load = 0.6f;

  // The shop's strip: a panel standing in for the dialog, the tab control over all of it.
  const Handle<Game::Control> shop = Create<Game::Control>();
  shop->SetPosition({340, 60});
  shop->width = 620;
  shop->height = 560;
  const Handle<Game::TabControl> tabs = shop->Children.Add(Game::TabControl::Create());
  tabs->width = shop->width;
  tabs->height = shop->height;
  float headerX = 0.0f;
  for (const char* icon : {"houses", "resources", "upgrades"}) {
    const Handle<Game::TabItem> tab = tabs->Children.Add(Game::TabItem::Create());
    if (headerX > 0.0f) tab->headerX = headerX;
    tab->SetIcon(String("data\\images\\gui\\shop\\") + icon);
    headerX = tab->headerX + tab->headerWidth + 10.0f;
  }
  const Handle<Game::Button> buy = Handle<Game::TabItem>::DynamicCast(tabs->Children.At(0))->Children.Add(
      Game::CreateDialogButton());
  buy->SetPosition({235, 250});

  for (const Handle<Game::GameObject>& o : {Handle<Game::GameObject>(Create<Backdrop>()),
                                           Handle<Game::GameObject>(big), Handle<Game::GameObject>(small),
                                          Handle<Game::GameObject>(slider), Handle<Game::GameObject>(bonus),
                                          Handle<Game::GameObject>(shop)}) {
    screen->AddObject(o);
  }
  screen->Update(1.0f);  // every object updated once (only then drawn); the check fades in
  const std::vector<uint32_t> px = Frame(screen, "sample_controls");

  // The check mark, green, in the middle of the big box.
  const Rgb check = ControlPixels::PixelAt(px, big->x + 20, big->y + 20);
  EXPECT_GT(check.g, check.r) << "the green tick";
  // The slider's fill gold up to 60 % of its track, the track beyond it not.
  const float track = slider->x + slider->BeginImage->spriteAnimation->boxWidth;
  const float fillWidth = slider->FullImage->spriteAnimation->boxWidth;
  const float middle = slider->y + slider->height / 2;
  EXPECT_TRUE(Gold(ControlPixels::PixelAt(px, track + fillWidth * 0.3f, middle)));
  EXPECT_FALSE(Gold(ControlPixels::PixelAt(px, track + fillWidth * 0.9f, middle)));
  // The tab page's blue-grey over the parchment, away from its frame and its card.
  const Rgb page = ControlPixels::PixelAt(px, shop->x + 100, shop->y + 450);
  EXPECT_NEAR(page.r, (169 * 230 + kParchment.r * 25) / 255, 3);
  EXPECT_NEAR(page.g, (182 * 230 + kParchment.g * 25) / 255, 3);
  EXPECT_NEAR(page.b, (185 * 230 + kParchment.b * 25) / 255, 3);
  // The bonus button on the bonus bar's line: at 0.6 its ring (about (22, 733) of the button, 15
  // across) lights its right side, swept, and leaves its upper left as an empty ring does.
  bonus->Load = 0.0f;
  const std::vector<uint32_t> empty = Frame(screen, "sample_controls_empty_ring");
  const Point swept{bonus->x + 36, 733}, unswept{bonus->x + 10, 726};
  EXPECT_FALSE(ControlPixels::SamePixel(ControlPixels::PixelAt(px, swept.x, swept.y), ControlPixels::PixelAt(empty, swept.x, swept.y)));
  EXPECT_TRUE(ControlPixels::SamePixel(ControlPixels::PixelAt(px, unswept.x, unswept.y), ControlPixels::PixelAt(empty, unswept.x, unswept.y)));
}

}  // namespace
