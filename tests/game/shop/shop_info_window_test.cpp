// The shop's info windows: the fade in and out at 8 a second with the window leaving the screen
// once faded out, the problem bar's countdown from its fade-in and its translucent strip, and the
// description bubble's size round its wrapped text and its frame.

#include "game/shop/shop_info_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/game/gui/widget_fixture.h"

namespace {

using widget_test::Piece;
using widget_test::SeenQuad;

constexpr float kStep = 1.0f / 64.0f;  // exact in binary, so eight steps make 1/8 s
constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;

// The bubble's pieces, each of its own size: corner 12 x 12, border 24 x 12, arrow 20 x 9.
const std::vector<Piece> kHelpPieces = {
    {"help_corner", 12, 12}, {"help_border", 24, 12}, {"help_background", 16, 16}, {"help_arrow", 20, 9}};
constexpr float kMinWidth = 2 * (24 + 12) + 20;  // two corners, two border pieces and the arrow
constexpr float kMinHeight = 2 * 12 + 24;        // two corners and a border piece's width

class ShopInfoWindowTest : public widget_test::WidgetTest {
 protected:
  void SetUp() override {
    WritePieces("data\\images\\gui\\shop", kHelpPieces);
    WidgetTest::SetUp();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) screen->Update(kStep);
  }
  bool OnScreen(const Handle<Game::ShopInfoWindow>& w) const { return screen->objects.IndexOf(w) >= 0; }
  void DrawAll() {
    ClearQuads();
    screen->Draw(*batcher);
  }
};

TEST_F(ShopInfoWindowTest, FadesInAndOutAtEightASecondAndLeavesTheScreenOnceFadedOut) {
  Handle<Game::ShopInfoWindow> w = Create<Game::ShopInfoWindow>();
  EXPECT_EQ(w->appear, -1.0f);
  EXPECT_EQ(w->layer, 511);
  Game::ShopInfoWindow::ShowAt(w, {40, 50});
  Game::ShopInfoWindow::ShowAt(w, {60, 70});  // moved, not added twice
  EXPECT_EQ(screen->objects.Count(), 1);
  EXPECT_EQ(w->x, 60.0f);
  EXPECT_EQ(w->y, 70.0f);

  Steps(4);  // inactive: the factor waits for its start
  EXPECT_EQ(w->appear, -1.0f);
  w->shown = 1;
  w->appear = 0.0f;
  Steps(4);
  EXPECT_FLOAT_EQ(w->appear, 0.5f);
  Steps(8);
  EXPECT_EQ(w->appear, 1.0f);

  w->shown = 0;
  Steps(7);
  EXPECT_FLOAT_EQ(w->appear, 1.0f / 8.0f);
  EXPECT_TRUE(OnScreen(w));
  Steps(1);
  EXPECT_EQ(w->appear, -1.0f);
  EXPECT_FALSE(OnScreen(w));

  // Shown again later, it joins the screen again and stays.
  Game::ShopInfoWindow::ShowAt(w, {0, 0});
  w->shown = 1;
  w->appear = 0.0f;
  Steps(2);
  EXPECT_TRUE(OnScreen(w));
}

TEST_F(ShopInfoWindowTest, ProblemBarCountsItsTimeFromItsFadeInThenFadesOutInAnEighth) {
  Handle<Game::ShopProblemBar> bar = Game::ShopProblemBar::Create({}, {100, 200, 120, 40}, 3.0f);
  EXPECT_EQ(bar->layer, 512);
  EXPECT_EQ(bar->remainingTime, 3.0f);
  Game::ShopInfoWindow::ShowAt(bar, {bar->x, bar->y});
  Steps(64);  // waiting, not shown yet: no time passes
  EXPECT_EQ(bar->remainingTime, 3.0f);

  bar->shown = 1;
  bar->appear = 0.0f;
  Steps(3 * 64 - 1);
  EXPECT_EQ(bar->shown, 1);
  EXPECT_EQ(bar->appear, 1.0f);
  Steps(1);
  EXPECT_EQ(bar->shown, 0);
  EXPECT_EQ(bar->remainingTime, -1.0f);
  Steps(7);
  EXPECT_GT(bar->appear, 0.0f);
  Steps(1);
  EXPECT_EQ(bar->appear, -1.0f);
  EXPECT_FALSE(OnScreen(bar));

  // A restarted time keeps the bar up for its whole duration again.
  Handle<Game::ShopProblemBar> again = Game::ShopProblemBar::Create({}, {0, 0, 10, 10}, 3.0f);
  Game::ShopInfoWindow::ShowAt(again, {0, 0});
  again->shown = 1;
  again->appear = 0.0f;
  Steps(2 * 64);
  again->remainingTime = again->duration;
  Steps(3 * 64 - 1);
  EXPECT_EQ(again->shown, 1);
}

TEST_F(ShopInfoWindowTest, ProblemBarDrawsItsStripAndItsVisiblePiecesAtItsAppearFactor) {
  Handle<Game::TextInfo> seen = Game::TextInfo::CreateWithFont(u"ab", game->defaultFont, {30, 6}, {255, 0, 0, 255});
  Handle<Game::TextInfo> hidden = Game::TextInfo::CreateWithFont(u"cd", game->defaultFont, {60, 6}, {255, 0, 0, 255});
  hidden->Shown = 0;
  Array<Array<Handle<Game::TextInfo>>> rows;
  rows.Append(Array<Handle<Game::TextInfo>>());
  rows[0].Append(seen);
  rows[0].Append(hidden);
  Handle<Game::ShopProblemBar> bar = Game::ShopProblemBar::Create(rows, {100.4f, 200.6f, 120, 40}, 3.0f);
  rows[0].Clear();  // the bar keeps its own copy of the rows, sharing the pieces
  ASSERT_EQ(bar->rows[0].Count(), 2);
  EXPECT_EQ(bar->rows[0][0], seen);
  Game::ShopInfoWindow::ShowAt(bar, {bar->x, bar->y});

  Steps(1);
  DrawAll();
  EXPECT_TRUE(Quads().empty()) << "an inactive bar draws nothing";

  bar->shown = 1;
  bar->appear = 0.0f;
  Steps(4);  // half faded in
  DrawAll();
  ASSERT_FALSE(Quads().empty());
  const SeenQuad& strip = Quads()[0];
  EXPECT_EQ(strip.image, nullptr);
  EXPECT_EQ(strip.rect.x, 100.4f);
  EXPECT_EQ(strip.rect.width, 120.0f);
  EXPECT_EQ(strip.rect.height, 40.0f);
  EXPECT_EQ(strip.colour, (Color{0, 0, 0, 25}));
  EXPECT_EQ(strip.tint.a, 127);
  // Only the shown piece's glyphs follow, at the bar's whole-pixel position plus its offset.
  ASSERT_EQ(Quads().size(), 3u);
  EXPECT_EQ(Quads()[1].rect.x, 100.0f + 30.0f);
  EXPECT_EQ(Quads()[1].rect.y, 201.0f + 6.0f);
  EXPECT_EQ(Quads()[1].colour.r, 255);
}

TEST_F(ShopInfoWindowTest, DescriptionWrapsAtTwoHundredFiftyAndKeepsItsMinimumSize) {
  struct Case {
    const char16_t* text;
    float width, height;  // 0: the text's size plus 20
    int lines;
  };
  // The default font here: 10 x 20 glyphs, blanks 6 wide.
  const Case cases[] = {
      {u"a", kMinWidth, kMinHeight, 1},
      {u"abcdefghij", 10 * 10 + 20, kMinHeight, 1},  // one line is 40 high
      {u"abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij abcdefghij", 0, 0, 3},
  };
  for (const Case& c : cases) {
    Handle<Game::ShopItemDescriptionWindow> w = Game::ShopItemDescriptionWindow::Make(c.text);
    SCOPED_TRACE(std::u16string(c.text).size());
    EXPECT_EQ(w->layer, 513);
    EXPECT_EQ(w->appear, -1.0f);
    EXPECT_LE(w->text->Width, 250);
    EXPECT_EQ(w->text->Height, 20 * c.lines);
    if (c.width) {
      EXPECT_EQ(w->width, c.width);
    } else {  // as wide as the justified lines, which reach the wrap width less a blank
      EXPECT_GE(w->width, static_cast<float>(w->text->Width) + 20.0f);
      EXPECT_EQ(w->width, 250.0f - 6.0f + 20.0f);
    }
    EXPECT_EQ(w->height, c.height ? c.height : static_cast<float>(w->text->Height) + 20.0f);
  }
}

TEST_F(ShopInfoWindowTest, DescriptionFrameClosesRoundTheTextWithTheArrowUnderTheMiddle) {
  Handle<Game::ShopItemDescriptionWindow> w =
      Game::ShopItemDescriptionWindow::Make(u"abcdefghij abcdefghij abcdefghij abcdefghij");
  Game::ShopInfoWindow::ShowAt(w, {300, 100});
  w->shown = 1;
  w->appear = 0.0f;
  Steps(8);
  DrawAll();
  const float W = w->width, H = w->height;
  ASSERT_EQ(H, 2 * 20.0f + 20.0f);

  // Quads of the frame by the rectangle they cover once turned: corners, edges, the arrow, the inside.
  struct Cover {
    float x0, y0, x1, y1;
  };
  std::vector<Cover> frame;
  int corners = 0;
  float arrowX = -1.0f, arrowY = -1.0f;
  std::vector<float> cornerAngles;
  for (const SeenQuad& q : Quads()) {
    if (q.colour == Color{0, 0, 0, 255}) {  // the text: inside the frame's inner edge
      EXPECT_GE(q.rect.x, 300.0f + 10.0f);
      EXPECT_LE(q.rect.x + q.rect.width, 300.0f + W - 10.0f);
      EXPECT_GE(q.rect.y, 100.0f + 10.0f);
      EXPECT_LE(q.rect.y + q.rect.height, 100.0f + H - 10.0f);
      continue;
    }
    const bool upright = std::fabs(std::fabs(std::remainder(q.angle, 2 * kQuarter)) - kQuarter) < 1e-3f;
    const float cx = q.rect.x + q.rect.width * 0.5f, cy = q.rect.y + q.rect.height * 0.5f;
    const float w2 = (upright ? q.rect.height : q.rect.width) * 0.5f;
    const float h2 = (upright ? q.rect.width : q.rect.height) * 0.5f;
    if (q.rect.width == 12.0f && q.rect.height == 12.0f) {
      ++corners;
      cornerAngles.push_back(q.angle);
    }
    if (q.rect.width == 20.0f && q.rect.height == 9.0f) {
      arrowX = q.rect.x;
      arrowY = q.rect.y;
      continue;
    }
    frame.push_back({cx - w2, cy - h2, cx + w2, cy + h2});
  }
  EXPECT_EQ(corners, 4);
  EXPECT_EQ(cornerAngles, (std::vector<float>{0.0f, kQuarter, 2 * kQuarter, 3 * kQuarter}));
  EXPECT_EQ(arrowX, 300.0f + std::floor((W - 20.0f) / 2.0f));
  EXPECT_EQ(arrowY, 100.0f + H);
  // Every whole pixel of the window is covered by a frame piece or the inside: no hole, no gap.
  for (int py = 0; py < static_cast<int>(H); ++py) {
    for (int px = 0; px < static_cast<int>(W); ++px) {
      const float sx = 300.0f + px + 0.5f, sy = 100.0f + py + 0.5f;
      bool covered = false;
      for (const Cover& c : frame) covered = covered || (sx > c.x0 && sx < c.x1 && sy > c.y0 && sy < c.y1);
      ASSERT_TRUE(covered) << "pixel " << px << ", " << py << " of the bubble is left open";
    }
  }
}

}  // namespace
