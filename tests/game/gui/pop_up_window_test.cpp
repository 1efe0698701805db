// Pop-up windows: measuring and placing by an anchor within the visible width, the eased resize
// with new lines waiting for it, the pop in and out with the lifetime and the immediate close,
// input to the close button and the column of controls, and what the window draws.

#include "game/gui/pop_up_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/templates/object_editor.h"
#include "tests/game/gui/widget_fixture.h"

namespace {

using widget_test::SeenQuad;
using widget_test::WidgetTest;

constexpr float kStep = 0.017f;

// A control of the column that keeps what reached it.
class LoggingControl final : public Game::Control {
 public:
  LoggingControl(float w, float h) {
    width = w;
    height = h;
  }
  void OnPress(const Point&, int32_t) override { seen.push_back("press"); }
  void OnMove(const Point&, int32_t) override { seen.push_back("move"); }
  void OnRelease(const Point&, int32_t) override { seen.push_back("release"); }
  void OnHover(const Point&) override { seen.push_back("hover"); }
  void OnMouseEnter() override {
    isHovered = 1;
    seen.push_back("enter");
  }
  void OnMouseLeave() override {
    isHovered = 0;
    seen.push_back("leave");
  }
  std::vector<std::string> seen;
};

class PopUpTest : public WidgetTest {
 protected:
  // An anchor without template at (x, y), 100 x 80.
  Handle<Game::GameObject> Anchor(float ax, float ay) {
    Handle<Game::GameObject> a = Create<Game::GameObject>();
    a->SetPosition({ax, ay});
    a->width = 100;
    a->height = 80;
    return a;
  }
  Handle<Game::TextInfo> Line(Game::PopUpWindow& w, Point at) {
    Handle<Game::TextInfo> line = Game::TextInfo::CreateWithFont(u"abc", game->defaultFont, at, Color{0, 0, 0, 255});
    w.Rows.Append(Array<Handle<Game::TextInfo>>());
    w.Rows[w.Rows.Count() - 1].Append(line);
    return line;
  }
  static std::vector<float> Targets(const Game::PopUpWindow& w) {
    return {w.AnimX.target, w.AnimY.target, w.AnimWidth.target, w.AnimHeight.target};
  }
};

TEST_F(PopUpTest, AnEmptyWindowSitsOnItsAnchorAndACloseButtonMakesItTwiceItsHeightAndTwentyHigh) {
  const Handle<Game::PopUpWindow> plain = Game::PopUpWindow::CreateDefault();
  EXPECT_EQ(Targets(*plain), (std::vector<float>{-1000, -1000, -1000, -1000})) << "parked";
  plain->PlaceNear(Anchor(300, 400), 7, -3);
  EXPECT_EQ(Targets(*plain), (std::vector<float>{357, 397, 0, 0})) << "0 x 0 at (A.x + hx + dx, A.y + dy)";
  EXPECT_EQ(plain->AnimX.progress, 1.0f) << "the first placement jumps";
  EXPECT_EQ(plain->AnimX.start, 357.0f);

  const Handle<Game::PopUpWindow> tip = Game::PopUpWindow::CreateWithCloseButton();
  tip->PlaceNear(Anchor(300, 400), 0, 0);
  EXPECT_EQ(tip->AnimWidth.target, 0.0f) << "the close button adds no width";
  EXPECT_EQ(tip->AnimHeight.target, 2 * 22.0f + 20) << "twice its height and 20";
  EXPECT_EQ((Point{tip->CloseButton->x, tip->CloseButton->y}), (Point{350 - 16 - 24, 336 + 14}))
      << "inside the top right corner";

  // Near the top of the screen the window goes below the anchor.
  tip->PlaceNear(Anchor(300, 50), 0, -3);
  EXPECT_EQ(tip->AnimY.target, 50.0f + 80 + 3);

  // The anchor's template: its hot spot centres the window, its touch rectangle's vertical part
  // is the anchor.
  Game::ObjectEditor shape;
  shape.HotSpotX = 0.25f;
  shape.TouchX = 999;  // the horizontal part is not used
  shape.TouchY = 10;
  shape.TouchWidth = 20;
  shape.TouchHeight = 30;
  const Handle<Game::GameObject> placed = Anchor(300, 400);
  placed->objectTemplate = &shape;
  plain->PlaceNear(placed, 0, 0);
  EXPECT_EQ(plain->AnimX.target, 325.0f);
  EXPECT_EQ(plain->AnimY.target, 410.0f);
  placed->y = 0;
  plain->PlaceNear(placed, 0, 0);
  EXPECT_EQ(plain->AnimY.target, 40.0f) << "below: touch top 10 + touch height 30";
}

TEST_F(PopUpTest, TheLeftLimitIsTestedBeforeTheRightOne) {
  struct Case {
    int offset;
    float controlWidth, anchorX, x;
  };
  // The width is the control's + 20 + the wider corner (18).
  const Case cases[] = {
      {0, 200, -100, 0},     // too far left
      {0, 200, 900, 786},    // too far right: 1024 - 238
      {0, 200, 400, 331},    // inside
      {171, 200, -300, -171},
      {171, 1500, 0, -171},   // wider than the screen, too far left: the left edge wins
      {171, 1500, 600, -343}, // wider, not too far left: the right edge, so it starts left of -171
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.controlWidth << " " << c.anchorX);
    g_wideOffset = c.offset;
    const Handle<Game::PopUpWindow> w = Game::PopUpWindow::CreateDefault();
    w->Buttons.Append(Create<LoggingControl>(c.controlWidth, 10));
    w->PlaceNear(Anchor(c.anchorX, 400), 0, 0);
    EXPECT_EQ(w->AnimWidth.target, c.controlWidth + 38);
    EXPECT_EQ(w->AnimX.target, c.x);
  }
}

TEST_F(PopUpTest, ASecondPlacementEasesAndNewLinesWaitForTheResize) {
  const Handle<Game::PopUpWindow> w = Game::PopUpWindow::CreateDefault();
  const Handle<Game::TextInfo> first = Line(*w, {0, 0});
  const Handle<Game::GameObject> anchor = Anchor(300, 400);
  w->PlaceNear(anchor, 0, 0);
  // "abc", 30 x 20: 30 + 15 wide from x 15, 20 + 2 + 5 high from y 5; the box holds the origin.
  EXPECT_EQ(Targets(*w), (std::vector<float>{320, 368, 60, 32}));
  w->Open = 1;
  w->Update(kStep);
  EXPECT_EQ((std::vector<float>{w->x, w->y, w->width, w->height}), (std::vector<float>{320, 368, 60, 32}));

  const Handle<Game::TextInfo> second = Line(*w, {0, 30});
  second->Alpha.start = second->Alpha.target = 0.0f;  // a new line, to fade in
  w->PlaceNear(anchor, 0, 0);
  EXPECT_EQ(w->AnimHeight.target, 62.0f);
  EXPECT_EQ(w->AnimHeight.start, 32.0f);
  EXPECT_EQ(w->AnimHeight.progress, 0.0f) << "eases from where it is";
  int steps = 0;
  while (w->AnimHeight.progress < 1.0f && steps < 100) {
    w->Update(kStep);
    ++steps;
    EXPECT_EQ(second->Alpha.Current(), 0.0f) << "step " << steps;
  }
  EXPECT_EQ(steps, 15) << "0.25 s";
  EXPECT_EQ(w->height, 62.0f);
  EXPECT_EQ(first->Alpha.Current(), 1.0f);
  w->Update(kStep);
  EXPECT_GT(second->Alpha.Current(), 0.0f) << "the resize done, the line fades in";

  // A hidden line (alpha 0, not shown) takes no room.
  second->Shown = 0;
  second->Alpha.start = second->Alpha.target = 0.0f;
  w->PlaceNear(anchor, 0, 0);
  EXPECT_EQ(w->AnimHeight.target, 32.0f);
}

TEST_F(PopUpTest, AHiddenControlTakesNoHeightButMovesTheLaterOnesDown) {
  const Handle<Game::PopUpWindow> w = Game::PopUpWindow::CreateDefault();
  const Handle<LoggingControl> a = Create<LoggingControl>(60, 30), hidden = Create<LoggingControl>(80, 40),
                               b = Create<LoggingControl>(40, 20);
  hidden->Shown = 0;
  for (const Handle<LoggingControl>& c : {a, hidden, b}) w->Buttons.Append(c);
  w->PlaceNear(Anchor(300, 400), 0, 0);
  // Height: (30 + 10) + (20 + 10), the hidden one left out; width 60 + 38.
  EXPECT_EQ(w->AnimHeight.target, 70.0f);
  EXPECT_EQ(w->AnimWidth.target, 98.0f);
  const float top = 400 - 70;  // the column starts 10 above the rows' end, plus its gap of 10
  EXPECT_EQ(a->y, top);
  EXPECT_EQ(hidden->y, top + 40);
  EXPECT_EQ(b->y, top + 40 + 50) << "moved down by the hidden one's height + 10";
  EXPECT_EQ(b->x, 350 - 49 + 29.0f) << "centred";
}

TEST_F(PopUpTest, ALifetimeClosesTheWindowAndClosingPopsItOutWithItsLinesFrozen) {
  const Handle<Game::PopUpWindow> timed = Game::PopUpWindow::Create(3.0f);
  timed->Open = 1;
  int steps = 0;
  while (timed->Open && steps < 1000) {
    timed->Update(kStep);
    ++steps;
  }
  EXPECT_NEAR(steps * kStep, 3.0f, kStep) << "open for 3 s of updates";
  EXPECT_EQ(timed->Appear, 1.0f);
  for (int i = 0; i < 3; ++i) timed->Update(kStep);
  EXPECT_EQ(timed->Appear, 0.0f) << "gone 0.05 s later";

  const Handle<Game::PopUpWindow> lasting = Game::PopUpWindow::CreateDefault();
  lasting->Open = 1;
  for (int i = 0; i < 600; ++i) lasting->Update(kStep);
  EXPECT_EQ(lasting->Open, 1) << "no time limit";

  // Closing: pops out with the lines standing still, then both flags clear.
  const Handle<Game::TextInfo> line = Line(*lasting, {0, 0});
  line->OffsetX.AnimateTo(50.0f);
  lasting->Closing = 1;
  lasting->Update(kStep);
  EXPECT_EQ(line->OffsetX.progress, 0.0f) << "frozen while the window closes";
  lasting->Update(kStep);
  lasting->Update(kStep);
  EXPECT_EQ(lasting->Appear, 0.0f);
  EXPECT_EQ(lasting->Open, 0);
  EXPECT_EQ(lasting->Closing, 0);
  lasting->Update(kStep);
  EXPECT_GT(line->OffsetX.progress, 0.0f) << "closed: the lines move again";

  const Handle<Game::PopUpWindow> shut = Game::PopUpWindow::CreateDefault();
  shut->Closing = 1;
  shut->Update(kStep);
  EXPECT_EQ(shut->Closing, 0) << "Appear 0 already: cleared at the next update";
}

TEST_F(PopUpTest, OnlyAWindowThatTakesInputIsPressedTheCloseButtonFirst) {
  EXPECT_EQ(Game::PopUpWindow::Create(3.0f)->acceptsInput, 0);
  EXPECT_EQ(Game::PopUpWindow::CreateDefault()->acceptsInput, 0);
  const Handle<Game::PopUpWindow> w = Game::PopUpWindow::CreateWithCloseButton();
  EXPECT_EQ(w->acceptsInput, 1);
  EXPECT_EQ(w->layer, 502);
  Bind(*w->CloseButton);
  const Handle<LoggingControl> under = Create<LoggingControl>(40, 80);
  w->Buttons.Append(under);
  screen->AddObject(w);
  w->PlaceNear(Anchor(300, 400), 0, 0);
  w->Open = 1;
  w->Update(kStep);
  under->SetPosition({w->CloseButton->x - 10, w->CloseButton->y - 10});  // under the close button
  const Point onClose{w->CloseButton->x + 5, w->CloseButton->y + 5};
  const Point elsewhere{under->x + 2, under->y + 60};

  Press(onClose);
  EXPECT_EQ(w->CloseButton->Pressed, 1);
  EXPECT_EQ(under->seen, (std::vector<std::string>{"enter"})) << "the hover, but not the press";
  MoveHeld(elsewhere);
  EXPECT_EQ(w->CloseButton->Pressed, 0) << "moves reach the pressed control: dragged off, it lets go";
  Release(elsewhere);
  EXPECT_TRUE(owner->clicks.empty()) << "a release counts only over the pressed control";
  Click(onClose);
  EXPECT_EQ(owner->clicks, std::vector<int32_t>{w->CloseButton.Index()});

  under->seen.clear();
  Press(elsewhere);
  Release(elsewhere);
  Hover(elsewhere);
  Hover({w->x - 50, w->y - 50});
  EXPECT_EQ(under->seen, (std::vector<std::string>{"hover", "press", "release", "hover"}));
}

TEST_F(PopUpTest, TheHoverPassGivesTheControlsEnterHoverAndLeave) {
  const Handle<Game::PopUpWindow> w = Game::PopUpWindow::CreateDefault();
  const Handle<LoggingControl> c = Create<LoggingControl>(50, 20);
  c->SetPosition({100, 100});
  w->Buttons.Append(c);
  w->OnHover({110, 110});
  w->OnHover({111, 110});
  w->OnHover({300, 300});
  w->OnHover({301, 300});
  EXPECT_EQ(c->seen, (std::vector<std::string>{"enter", "hover", "leave"}));
}

TEST_F(PopUpTest, ItDrawsItsFrameItsLinesAndItsControlsInItsOwnColourAndScale) {
  const Handle<Game::PopUpWindow> w = Game::PopUpWindow::CreateWithCloseButton();
  const Handle<Game::TextInfo> text = Line(*w, {3.6f, 7.5f});
  text->Margin.left = 1;
  const Handle<Game::TextInfo> picture = Game::TextInfo::FromImage("data\\images\\gui\\icons\\load", {2, 4});
  w->Rows[0].Append(picture);
  w->PlaceNear(Anchor(300, 400), 0.5f, 0);
  w->Update(kStep);
  w->Draw(*batcher);
  EXPECT_TRUE(Quads().empty()) << "not open: Appear 0";

  w->Open = 1;
  w->Update(0.025f);  // Appear 0.5
  batcher->projection = Matrix3::Translation({1000, 1000});
  w->Draw(*batcher);
  // The background, four corners, two borders, two sides; three glyphs, the picture; the close button.
  ASSERT_EQ(Quads().size(), 9u + 3 + 1 + 1);
  const Point centre{w->x + w->width / 2, w->y + w->height / 2};
  const float s = TweenCurve(TweenCurves::PopUpScale).Evaluate(0.5f);
  EXPECT_FLOAT_EQ(Quads()[0].projection.m[0], s);
  EXPECT_NEAR(centre.x * s + Quads()[0].projection.m[6], centre.x, 1e-3f) << "about its centre, not moved by 1000";
  EXPECT_EQ(Quads()[0].colour, (Color{255, 255, 255, 127})) << "the eased alpha";
  EXPECT_EQ((std::vector<float>{Quads()[0].rect.x, Quads()[0].rect.y}), (std::vector<float>{w->x + 4, w->y + 4}));
  EXPECT_LT(Quads()[1].rect.width, 0.0f) << "the left top corner is the stored right one, mirrored";

  // Text on whole pixels, below the close button: x: trunc(x) + 15 + [3.6 + 1]; y: trunc(y) +
  // [22 + 14] + [5] + [7.5] (the half goes down).
  const SeenQuad& glyph = Quads()[9];
  EXPECT_EQ(glyph.rect.x, static_cast<float>(TruncToInt32(w->x) + 15 + 5));
  EXPECT_EQ(glyph.rect.y, static_cast<float>(TruncToInt32(w->y) + 36 + 5 + 7));
  EXPECT_EQ(glyph.colour, (Color{0, 0, 0, 127}));
  // The picture where its offsets say, not rounded, not below the close button.
  EXPECT_FLOAT_EQ(Quads()[12].rect.x, w->x + 15 + 2);
  EXPECT_FLOAT_EQ(Quads()[12].rect.y, w->y + 5 + 4);
  EXPECT_EQ(Quads()[13].tint, (Color{255, 255, 255, 127})) << "the controls in the window's colour";
  EXPECT_EQ(batcher->tint, (Color{255, 255, 255, 255}));
  EXPECT_EQ(batcher->projection.m[6], 1000.0f) << "the caller's transform back";
  batcher->projection = Matrix3::Identity;
}

}  // namespace
