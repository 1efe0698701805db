// Animated buttons: the delay, the pop-in's timing, its scale and turn about the centre, and the
// presses an invisible one still takes.

#include "game/gui/animated_button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/gui/widget_fixture.h"

namespace {

using widget_test::WidgetTest;

class AnimatedButtonTest : public WidgetTest {
 protected:
  Handle<Game::AnimatedButton> AddAnimated() {
    Handle<Game::AnimatedButton> b = Create<Game::AnimatedButton>(String(Game::kDialogButtonFolder));
    b->SetPosition({100, 100});  // 150 x 46: the centre at (175, 123)
    Bind(*b);
    screen->AddObject(b);
    return b;
  }
};

TEST_F(AnimatedButtonTest, AtProgressZeroNothingIsDrawnYetPressesCount) {
  const Handle<Game::AnimatedButton> b = AddAnimated();
  b->Draw(*batcher);
  EXPECT_TRUE(Quads().empty());
  Click({120, 110});
  EXPECT_EQ(owner->clicks, std::vector<int32_t>{b.Index()});
  EXPECT_EQ(Game::AnimatedButton::Create()->CaptionOffsetY, -5) << "the pause menu's: the large menu button";
}

TEST_F(AnimatedButtonTest, TheDelayHoldsThePopInForDelayOverThreeSecondsThenItTakesAThirdOfASecond) {
  const Handle<Game::AnimatedButton> b = AddAnimated();
  b->Delay = b->DelayCap = 0.2f;
  b->Appearing = 1;
  const float step = 1.0f / 60;
  for (int i = 0; i < 4; ++i) b->Update(step);  // 1/15 s
  EXPECT_NEAR(b->Delay, 0.0f, 1e-6f);
  EXPECT_EQ(b->Progress, 0.0f) << "the step that ends the delay does not move the progress";
  if (b->Delay != 0.0f) b->Update(step);  // a rounding remnant of the delay goes in one more step
  b->Delay = 0.0f;
  for (int i = 0; i < 19; ++i) b->Update(step);
  EXPECT_GT(b->Progress, 0.9f);
  EXPECT_LT(b->Progress, 1.0f);
  b->Update(step);
  EXPECT_EQ(b->Progress, 1.0f) << "1/3 s after the delay";

  b->Delay = 5.0f;
  b->Update(step);
  EXPECT_EQ(b->Delay, 0.2f) << "the delay never keeps more than its cap";
  b->Delay = 0.0f;
  b->Appearing = 0;
  for (int i = 0; i < 20; ++i) b->Update(step);
  EXPECT_EQ(b->Progress, 0.0f) << "and back out";
}

TEST_F(AnimatedButtonTest, ItGrowsAndTurnsAboutItsCentreAndPutsTheTransformBack) {
  const Handle<Game::AnimatedButton> b = AddAnimated();
  struct Case {
    float progress, scale, angle;
  };
  // The angle eases in and out from -0.1 to 0: -0.1 + 0.1 (sin(p pi - pi/2) + 1) / 2.
  const Case cases[] = {
      {1.0f, 1.0f, 0.0f},
      {0.75f, 1.1f, static_cast<float>(-0.1 + 0.1 * (std::sin(0.25 * M_PI) + 1) / 2)},
  };
  const Matrix3 before = batcher->projection;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    b->Progress = c.progress;
    batcher->Flush();
    b->Draw(*batcher);
    ASSERT_EQ(batcher->vertexCount, 6);
    // The top-left corner, 75 left and 23 above the centre, scaled and turned (y down).
    const float dx = -75.0f, dy = -23.0f, cs = std::cos(c.angle), sn = std::sin(c.angle);
    const Point expected{175.0f + c.scale * (dx * cs - dy * sn), 123.0f + c.scale * (dx * sn + dy * cs)};
    EXPECT_NEAR(QueuedPosition(0).x, expected.x, 1e-3f);
    EXPECT_NEAR(QueuedPosition(0).y, expected.y, 1e-3f);
    for (int m = 0; m < 9; ++m) EXPECT_EQ(batcher->projection.m[m], before.m[m]);
    EXPECT_EQ(batcher->projection.identityFlag, before.identityFlag);
  }
}

}  // namespace
