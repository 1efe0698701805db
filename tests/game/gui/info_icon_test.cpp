// Info icons and the tutorial arrow: the delayed fades of Show and Hide, the pointer events
// handed to the target, where and how brightly they draw, the pop and the pulse, and the arrow's
// life from a show request to idle (cut short once the level is won).

#include "game/gui/info_icon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/gui/arrow_icon.h"
#include "runtime/error.h"
#include "tests/game/actors/test_level.h"
#include "tests/game/gui/widget_fixture.h"

namespace {

using widget_test::WidgetTest;

// Time in these tests is counted in steps of this length: a fade of 3 per second gains 0.051 a
// step, so it is full after 20 steps (19 give 0.969). Another value would upset the step counts
// below.
constexpr float kStep = 0.017f;
// The tests rely on this picture being 36 x 36, which puts the centre 18 from the edges.
constexpr const char* kLoadIcon = "data\\images\\gui\\icons\\load";

// A target that keeps what reached it, with the points.
class Target final : public Game::GameObject {
 public:
  void OnPress(const Point& p, int32_t b) override { Note("press", p, b); }
  void OnMove(const Point& p, int32_t b) override { Note("move", p, b); }
  void OnRelease(const Point& p, int32_t b) override { Note("release", p, b); }
  void OnHover(const Point& p) override { Note("hover", p, 0); }
  void OnDoubleClick(const Point& p) override { Note("double", p, 0); }
  void OnMouseEnter() override { seen.push_back("enter"); }
  void OnMouseLeave() override { seen.push_back("leave"); }
  // Writes one line for an event, such as "press 110.5,120 0": %g keeps whole numbers free of
  // decimals, and the last number is the button. Events that carry no button pass 0.
  void Note(const char* what, const Point& p, int32_t b) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %g,%g %d", what, p.x, p.y, b);
    seen.emplace_back(line);
  }
  // In order of arrival, so that comparing the whole vector checks order, count and points
  // together.
  std::vector<std::string> seen;
};

// Adds to the widget fixture a way to put an icon on the screen and a way to step it by hand.
// Stepping calls the object's own Update, so time passes for it without the screen being updated.
class IconTest : public WidgetTest {
 protected:
  // Returns the handle it was given, in its own type, so that a test can create, place and add an
  // icon in one expression and still reach the members of the derived class.
  template <class Icon>
  Handle<Icon> AddIcon(Handle<Icon> icon, Point at) {
    icon->SetPosition(at);
    screen->AddObject(icon);
    return icon;
  }
  // Many short updates and not one long one, since delays and fades are checked at the very step
  // where they change.
  void Steps(Game::GameObject& o, int n) {
    for (int i = 0; i < n; ++i) o.Update(kStep);
  }
};

// One icon goes through its states in sequence, so Alpha, Delay and Shown carry over from one
// block to the next; a step inserted in one place shifts the checks after it.
TEST_F(IconTest, ShowWaitsItsDelayThenFadesInAtThreePerSecondAndANegativeDelayActsAtOnce) {
  const Handle<Game::InfoIcon> icon = Game::InfoIcon::FromImage(kLoadIcon);
  EXPECT_EQ(icon->width, 36.0f);
  EXPECT_EQ(icon->Shown, 0);
  icon->Show(0.5f);
  Steps(*icon, 29);  // 0.493 s
  EXPECT_EQ(icon->Alpha, 0.0f) << "still waiting";
  EXPECT_EQ(icon->Fading, 1);
  Steps(*icon, 1);
  EXPECT_GT(icon->Alpha, 0.0f) << "the delay is over";
  icon->Show(0.2f);
  EXPECT_EQ(icon->Delay, 0.5f) << "Show while shown changes nothing";
  // Step 30 ended the delay and already faded by a whole step: 19 fading steps make 0.969 here,
  // and the twentieth makes 1.02, held at 1. Counting just the time past the delay would give
  // 0.333 x 3 = 0.999, short of the exact 1 expected below.
  Steps(*icon, 18);  // 0.816 s
  EXPECT_LT(icon->Alpha, 1.0f);
  Steps(*icon, 1);  // 0.833 s: 1/3 s after the delay
  EXPECT_EQ(icon->Alpha, 1.0f);
  EXPECT_EQ(icon->Fading, 0);

  // A negative delay puts the alpha straight to its end value and stays in Delay, which is how the
  // ignored Hide(0.3f) below is recognised.
  icon->Hide(-1.0f);
  EXPECT_EQ(icon->Alpha, 0.0f) << "at once";
  icon->Hide(0.3f);
  EXPECT_EQ(icon->Delay, -1.0f) << "Hide while hidden changes nothing";
  // A time other than 0 is put in first, or the check that Show resets it would prove nothing.
  icon->Picture->elapsedTime = 5.0f;
  icon->Show(-1.0f);
  EXPECT_EQ(icon->Alpha, 1.0f) << "at once";
  EXPECT_EQ(icon->Picture->elapsedTime, 0.0f) << "Show restarts the picture";
  Steps(*icon, 3);
  EXPECT_EQ(icon->Alpha, 1.0f) << "nothing fades after a negative delay";
  // The sixth step reaches 0.102 s and is the first to lower the alpha.
  icon->Hide(0.1f);
  Steps(*icon, 5);
  EXPECT_EQ(icon->Alpha, 1.0f) << "0.085 s of a 0.1 s delay";
  Steps(*icon, 1);
  EXPECT_LT(icon->Alpha, 1.0f);

  // A missing picture is an error when it is asked for by name, whereas an icon created without
  // one is allowed: it can be shown, updated and drawn.
  EXPECT_THROW(Game::InfoIcon::FromImage("data\\images\\gui\\icons\\nothing"), GameError);
  const Handle<Game::InfoIcon> bare = Game::InfoIcon::Create();
  bare->Show(-1.0f);
  bare->Update(kStep);
  bare->Draw(*batcher);
  EXPECT_TRUE(Quads().empty()) << "an icon without a picture draws nothing";
}

// The target is not added to the screen, so whatever it notes must have come through the icon.
TEST_F(IconTest, OnlyAShownBoundIconIsHitAndItHandsEveryPointerEventToItsTargetUnchanged) {
  const Handle<Game::InfoIcon> icon = AddIcon(Game::InfoIcon::FromImage(kLoadIcon), {100, 100});
  const Handle<Target> target = Create<Target>();
  struct Case {
    bool shown, bound;
  };
  // The last case leaves the icon shown and bound, which the pointer events after the loop need.
  // Its Show finds the icon already shown by the case before and changes nothing; what turns the
  // hit flags on is the new target.
  for (const Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
    c.shown ? icon->Show(-1.0f) : icon->Hide(-1.0f);
    icon->Target = c.bound ? Handle<Game::GameObject>(target) : Handle<Game::GameObject>();
    // The flags are compared after a step has run, so this test does not promise that they are
    // right directly after Show, Hide or a new target.
    icon->Update(kStep);
    const uint8_t hit = c.shown && c.bound;
    EXPECT_EQ(icon->acceptsInput, hit) << c.shown << c.bound;
    EXPECT_EQ(icon->highlightsOnHover, hit);
  }

  // The icon covers 100 to 136 both ways, so these points lie inside it and (400, 400) outside,
  // which brings the leave. The press is preceded by an enter and a hover, as the expected list
  // shows.
  Press({110.5f, 120});
  screen->OnDoubleClick({110.5f, 120}, 0);
  MoveHeld({111, 121});
  Release({112, 122});
  Hover({400, 400});
  EXPECT_EQ(target->seen, (std::vector<std::string>{"enter", "hover 110.5,120 0", "press 110.5,120 0",
                                                    "double 110.5,120 0", "move 111,121 0", "release 112,122 0",
                                                    "leave"}));
  // One that keeps the hover to itself (a quest marker) still hands on the presses.
  target->seen.clear();
  icon->PassesHover = 0;
  Press({110.5f, 120});
  Release({110.5f, 120});
  Hover({400, 400});
  EXPECT_EQ(target->seen, (std::vector<std::string>{"press 110.5,120 0", "release 110.5,120 0"}));
  screen->RemoveObject(icon);
  EXPECT_FALSE(icon->Target) << "taken off its screen, it lets its target go";
  // Bound again so that ReleaseReferences is tested by itself, apart from the removal from the
  // screen.
  icon->Target = target;
  icon->ReleaseReferences();
  EXPECT_FALSE(icon->Target);
}

TEST_F(IconTest, AnIconDrawsAtTheNearestWholePixelAtItsAlphaAndNotIntoARenderTarget) {
  const Handle<Game::InfoIcon> icon = Game::InfoIcon::FromImage(kLoadIcon);
  icon->Show(-1.0f);
  struct Case {
    Point at, drawn;
    float alpha;
    uint8_t a;
  };
  // A half goes to the lower whole number below zero too, so -3.5 becomes -4. The alpha is cut,
  // not rounded: 0.5 x 255 = 127.5 gives 127.
  const Case cases[] = {
      {{10.5f, 20.51f}, {10, 21}, 1.0f, 255},  // a half goes down
      {{-3.5f, 7.2f}, {-4, 7}, 0.5f, 127},
      {{0.0f, 0.0f}, {0, 0}, 1.0f / 255, 1},
  };
  for (const Case& c : cases) {
    icon->SetPosition(c.at);
    icon->Alpha = c.alpha;
    ClearQuads();
    icon->Draw(*batcher);
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_EQ((Point{Quads()[0].rect.x, Quads()[0].rect.y}), c.drawn);
    EXPECT_EQ(Quads()[0].colour, (Color{255, 255, 255, c.a}));
  }
  // The same icon drew a quad just before, so the empty result comes from the render target alone.
  batcher->renderTarget = FakeImage(64, 64);
  ClearQuads();
  icon->Draw(*batcher);
  EXPECT_TRUE(Quads().empty());
  batcher->renderTarget = nullptr;
}

TEST_F(IconTest, AnAnimatedIconPopsInByTheAppearCurveAndOutByTheDisappearCurveAboutItsCentre) {
  const Handle<Game::AnimatedInfoIcon> icon = Game::AnimatedInfoIcon::FromImage(kLoadIcon);
  icon->SetPosition({100, 100});  // 36 x 36: the centre at (118, 118)
  icon->Show(-1.0f);
  for (int i = 0; i < 10; ++i) icon->Update(0.04f);
  EXPECT_NEAR(icon->Progress, 0.4f, 1e-5f) << "one per second";
  struct Case {
    bool shown;
    float progress, scale, curve;  // the curve's value there
  };
  const Case cases[] = {
      {true, 0.4f, 1.0f, 1.25f},  // appear: 0.25, 1.25 at 0.4, 0.9 at 0.7, 1
      {true, 0.4f, 2.0f, 1.25f},
      {false, 0.3f, 1.0f, 0.9f},  // disappear: 0.25, 0.9 at 0.3, 1.25 at 0.6, 1
      {false, 0.0f, 1.0f, 0.25f},
  };
  const Matrix3 before = batcher->projection;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    icon->Shown = c.shown;
    icon->Progress = c.progress;
    icon->Scale = c.scale;
    // Empties the queue, so that positions 0 and 1 are corners of this draw and not of the one
    // before.
    batcher->Flush();
    icon->Draw(*batcher);
    const float s = c.curve * c.scale;
    EXPECT_NEAR(QueuedPosition(0).x, 118.0f - 18.0f * s, 1e-3f);
    EXPECT_NEAR(QueuedPosition(0).y, 118.0f - 18.0f * s, 1e-3f);
    EXPECT_NEAR(QueuedPosition(1).x, 118.0f + 18.0f * s, 1e-3f) << "the bottom right corner";
    EXPECT_EQ(batcher->projection.identityFlag, before.identityFlag);
  }
  icon->Progress = 0.4f;
  icon->Hide(-1.0f);
  icon->Update(0.25f);
  EXPECT_FLOAT_EQ(icon->Progress, 0.15f) << "back down at one per second";
}

TEST_F(IconTest, AMeltingIconPulsesByItsIntensityAndItsPhaseRestartsWhenItIsInvisible) {
  const Handle<Game::MeltingIcon> icon = Game::MeltingIcon::Create();
  icon->Show(-1.0f);
  struct Case {
    float intensity, phase;
    uint8_t alpha;
  };
  // The values fit 1 - Intensity x 0.375 x (1 + sin Phase), times 255 and cut: at intensity 1 and
  // sin 1 that is 0.25, and 63.75 gives 63; at intensity 0.5 it is 0.625, and 159.375 gives 159.
  const Case cases[] = {
      {0.0f, 1.5707964f, 255},   // no intensity: no pulse
      {1.0f, -1.5707964f, 255},  // sin -1: the full alpha
      {1.0f, 1.5707964f, 63},    // sin 1: a quarter
      {0.5f, 1.5707964f, 159},   // 1 - 0.375
  };
  for (const Case& c : cases) {
    icon->Intensity = c.intensity;
    icon->Phase = c.phase;
    ClearQuads();
    icon->Draw(*batcher);
    ASSERT_EQ(Quads().size(), 1u);
    EXPECT_EQ(Quads()[0].colour.a, c.alpha) << c.intensity << " " << c.phase;
  }
  icon->Intensity = 1.0f;
  icon->Phase = 0.0f;
  icon->Update(0.25f);
  EXPECT_FLOAT_EQ(icon->Phase, 1.0f) << "4 radians per second at full intensity";
  icon->Hide(-1.0f);
  icon->Update(kStep);
  EXPECT_EQ(icon->Phase, 0.0f) << "reset while the alpha is 0";
  ClearQuads();
  icon->Draw(*batcher);
  EXPECT_TRUE(Quads().empty());
}

TEST_F(IconTest, TheArrowWaitsFadesInStaysThreeSecondsFadesOutAndGoesIdle) {
  const Handle<Game::ArrowIcon> arrow = AddIcon(Game::ArrowIcon::Create(), {0, 0});
  EXPECT_EQ(arrow->layer, 501);
  EXPECT_EQ(arrow->width, 48.0f);
  arrow->ShowAt({300, 200}, 0.1f);
  arrow->ShowAt({500, 500}, 0.0f);
  EXPECT_EQ((Point{arrow->x, arrow->y}), (Point{300, 200})) << "a request while active is ignored";
  EXPECT_EQ(arrow->Delay, 0.1f);

  // Unlike the info icon, the arrow does not fade on the step that uses up its delay: after 0.102
  // s of a 0.1 s delay Alpha and Elapsed are both still 0.
  Steps(*arrow, 6);  // 0.102 s
  EXPECT_EQ(arrow->Alpha, 0.0f);
  EXPECT_EQ(arrow->Elapsed, 0.0f) << "the delay keeps everything else still";
  EXPECT_EQ(arrow->acceptsInput, 0) << "never hit";
  Steps(*arrow, 20);  // 20 steps of fade-in
  EXPECT_EQ(arrow->Alpha, 1.0f);
  EXPECT_LT(arrow->Elapsed, 0.5f);

  // It bobs sin(3 Elapsed) x 10 pixels.
  ClearQuads();
  arrow->Draw(*batcher);
  ASSERT_EQ(Quads().size(), 1u);
  EXPECT_FLOAT_EQ(Quads()[0].rect.y, 200.0f + SinF(3.0f * arrow->Elapsed) * 10.0f);
  EXPECT_EQ(Quads()[0].rect.x, 300.0f);

  // With the 20 steps before, 177 steps make 3.009 s, and the arrow is still full and active. The
  // fade-out then needs 20 steps; the 25 below leave a margin.
  Steps(*arrow, 157);  // Elapsed about 3.00
  EXPECT_EQ(arrow->Alpha, 1.0f);
  EXPECT_EQ(arrow->Active, 1);
  Steps(*arrow, 25);
  EXPECT_EQ(arrow->Alpha, 0.0f) << "faded out at 3 per second";
  EXPECT_EQ(arrow->Active, 0);
  arrow->ShowAt({500, 500}, 0.0f);
  EXPECT_EQ((Point{arrow->x, arrow->y}), (Point{500, 500})) << "idle again: a new point is taken";
}

TEST_F(IconTest, OnAWonLevelTheArrowGoesIdleAndFadesAtFourPerSecond) {
  const Handle<level_test::TestLevel> level = Create<level_test::TestLevel>();
  game->levelScreen = level;
  const Handle<Game::ArrowIcon> arrow = AddIcon(Game::ArrowIcon::Create(), {0, 0});
  arrow->ShowAt({300, 200}, 0.0f);
  // With a delay of 0 the first step already fades, so 20 steps are enough for the full alpha.
  Steps(*arrow, 20);
  ASSERT_EQ(arrow->Alpha, 1.0f);
  // Switched while the arrow stands at full alpha, so that the two updates below separate the step
  // that clears Active from the first idle one, which takes 4 x 0.125 = 0.5 off.
  level->won = true;
  arrow->Update(kStep);
  EXPECT_EQ(arrow->Active, 0);
  EXPECT_EQ(arrow->Alpha, 1.0f) << "the step that found the level won was still an active one";
  arrow->Update(0.125f);
  EXPECT_FLOAT_EQ(arrow->Alpha, 0.5f) << "idle: 4 per second";
  arrow->ShowAt({10, 10}, 0.0f);
  arrow->Update(kStep);
  EXPECT_EQ(arrow->Active, 0) << "no lasting show while the level is won";
  game->levelScreen = nullptr;
}

}  // namespace
