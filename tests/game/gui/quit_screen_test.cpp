// The quit screen: six seconds, or a press, then a one-second fade-out and the quit request; its
// background out of the atlas and its footer centred above y 748, both at the screen's opacity;
// and an exit that goes on when its pictures are missing.

#include "game/gui/quit_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/app/app_state.h"
#include "game/app/game_loop.h"
#include "tests/game/gui/widget_fixture.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::GameHarness;
using game_test::SampleKit;

class QuitScreenTest : public widget_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    quit = Create<Game::QuitScreen>();
    screen = quit;
    game->currentScreen = quit;
  }
  void TearDown() override {
    quit = nullptr;
    WidgetTest::TearDown();
  }
  // Steps of 17 ms until the quit request, at most 10 s; the seconds it took.
  float SecondsToQuit() {
    int steps = 0;
    while (!Game::gAppState->quitRequested && steps < 600) {
      quit->Update(0.017f);
      ++steps;
    }
    return static_cast<float>(steps) * 0.017f;
  }

  Handle<Game::QuitScreen> quit;
};

TEST_F(QuitScreenTest, WithoutInputItQuitsAfterSixSecondsAndASecondsFade) {
  EXPECT_EQ(quit->alpha, 1.0f) << "opaque from the start";
  for (int step = 0; step < 350; ++step) quit->Update(0.017f);  // 5.95 s
  EXPECT_EQ(quit->alpha, 1.0f);
  EXPECT_EQ(quit->showing, 1);
  EXPECT_FALSE(Game::gAppState->quitRequested);
  EXPECT_NEAR(5.95f + SecondsToQuit(), 7.0f, 0.04f);
  EXPECT_EQ(quit->alpha, 0.0f);
  sysFakeClockAdvance(17);
  EXPECT_TRUE(Game::GameFrame()) << "the frame routine asks the main loop to end";
}

TEST_F(QuitScreenTest, APressReachesTheObjectsThenStartsTheFadeOut) {
  Add("probe", 0, 0, 1024, 768);
  for (int step = 0; step < 118; ++step) quit->Update(0.017f);  // 2.006 s
  TakeLog();
  Press({500, 400});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"probe Enter", "probe Press 0"}));
  EXPECT_EQ(quit->showing, 0);
  EXPECT_NEAR(SecondsToQuit(), 1.0f, 0.02f) << "so it quits at about 3 s";
}

TEST_F(QuitScreenTest, TheBackgroundAndTheCentredFooterAreDrawnAtTheScreensOpacity) {
  ASSERT_TRUE(quit->background);
  EXPECT_EQ(quit->background->spriteAnimation->useAtlas, 0) << "a page of its own";
  quit->alpha = 0.5f;
  ClearQuads();
  quit->Draw(*batcher);
  // The background, then "copyright" (no text in the table: the key itself), nine 9 x 18 glyphs.
  const std::vector<widget_test::SeenQuad>& q = Quads();
  ASSERT_EQ(q.size(), 10u);
  EXPECT_EQ(q[0].rect.x, -171.0f);
  EXPECT_EQ(q[0].rect.y, 0.0f);
  EXPECT_EQ(q[0].colour, (Color{255, 255, 255, 127}));
  EXPECT_EQ((Point{q[1].rect.x, q[1].rect.y}), (Point{471, 730})) << "((1024 - 81) / 2, 748 - 18)";
  EXPECT_EQ(q[9].rect.x, 471.0f + 8 * 9);
  EXPECT_EQ(q[1].colour, (Color{255, 255, 255, 127}));
}

// Leaving must not depend on the quit screen's own pictures: the small sample tree has neither the
// background nor the footer's font, and the game still ends, with one line for each.
TEST_F(GameHarness, TheQuitScreenQuitsWithoutItsPictures) {
  ASSERT_NO_FATAL_FAILURE(
      Boot(SampleKit::Minimal().Without("data\\fonts\\condara18bold.font").Without("data\\fonts\\condara18bold.png"),
           game_test::BootTo::Screen(Game::ScreenId::QuitScreen)));
  EXPECT_TRUE(Handle<Game::QuitScreen>::DynamicCast(Game::gGame->currentScreen));
  EXPECT_TRUE(RunUntil([] { return Game::gAppState->quitRequested; }, 450, "the quit request"));
  EXPECT_THAT(LogErrors(), testing::ElementsAre(testing::HasSubstr("quit: error: no background"),
                                                testing::HasSubstr("quit: error: no footer")));
}

}  // namespace
