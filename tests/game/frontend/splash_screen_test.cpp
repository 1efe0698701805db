// The splash screen in the running game: each logo faded in, held and faded out at its own size,
// the start screen asked for after the last one, and no input cutting it short.

#include "game/frontend/splash_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/screen_id.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/geometry.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::GameHarness;
using game_test::SampleKit;
using game_test::SampleTree;

constexpr const char* kMaker = "data\\logo\\tovalin.jpg";
constexpr const char* kPublisher = "data\\logo\\publisher.jpg";

class SplashTest : public GameHarness {
 protected:
  static Handle<Game::SplashScreen> Splash() {
    return Handle<Game::SplashScreen>::DynamicCast(Game::gGame->currentScreen);
  }
  // The logo quads of the last frame.
  std::vector<game_test::DrawLog::Quad> LogoQuads() const {
    std::vector<game_test::DrawLog::Quad> out;
    for (const game_test::DrawLog::Quad& q : Draws().Quads()) {
      if (q.image.starts_with("data\\logo\\")) out.push_back(q);
    }
    return out;
  }
  static bool NoChangeAsked() {
    return Game::gGame->fade == -1.0f && Game::gGame->pendingScreen == Game::ScreenId::None;
  }
};

TEST_F(SplashTest, TheMakersLogoFadesInForASecondHoldsThreeFadesOutForOneAndIsDroppedOnTheNextStep) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  const Handle<Game::SplashScreen> splash = Splash();
  ASSERT_TRUE(splash);
  ASSERT_EQ(splash->logos.Count(), 2);

  int shownAt = 0, fadingOutAt = 0, goneAt = 0;  // the steps at which each phase was reached
  for (int step = 1; step <= 400 && !goneAt; ++step) {
    Step();
    if (step == 100) {  // presses and keys change nothing
      Click(500, 400);
      Click(500, 400, 2);
      Key(32);
      Key(27);
    }
    ASSERT_TRUE(NoChangeAsked()) << "step " << step;
    if (splash->logos.Count() == 1) {
      goneAt = step;
      break;
    }
    const std::vector<game_test::DrawLog::Quad> logo = LogoQuads();
    ASSERT_EQ(logo.size(), 1u) << "step " << step;
    EXPECT_EQ(logo[0].image, kMaker);
    EXPECT_EQ(logo[0].rect.x, -171.0f);
    EXPECT_EQ(logo[0].rect.y, 0.0f);
    EXPECT_EQ(logo[0].rect.width, 1366.0f) << "its own size";
    EXPECT_EQ(logo[0].rect.height, 768.0f);
    ASSERT_EQ(logo[0].colour, (Color{255, 255, 255, static_cast<uint8_t>(255.0f * SqrtF(splash->logoFade))}))
        << "step " << step;
    if (!shownAt && splash->logoFade == 1.0f) shownAt = step;
    if (!fadingOutAt && shownAt && splash->logoFade < 1.0f) fadingOutAt = step;
  }
  EXPECT_EQ(shownAt, 59) << "1 s at 17 ms a step";
  EXPECT_EQ(fadingOutAt - shownAt, 178) << "3 s held, counted from the step after it was full";
  EXPECT_EQ(goneAt - fadingOutAt, 59) << "1 s out, dropped on the step after";
  EXPECT_NEAR(goneAt * 0.017, 5.0, 0.05);

  // The publisher's logo comes next, from the start; a quarter faded in, its alpha is 127.
  Step();
  ASSERT_EQ(LogoQuads().size(), 1u);
  EXPECT_EQ(LogoQuads()[0].image, kPublisher);
  splash->logoFade = 0.25f - 0.017f;
  Step();
  EXPECT_NEAR(splash->logoFade, 0.25f, 1e-6f);
  EXPECT_EQ(LogoQuads()[0].colour.a, 127);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

// The screen comes with its first logo's picture only: the next is loaded on the black step
// between the two, and shows as the first did.
TEST_F(SplashTest, TheNextLogosPictureIsLoadedWhenItsTurnComes) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  const Handle<Game::SplashScreen> splash = Splash();
  ASSERT_TRUE(splash);
  SecondRef<Image> cached;
  EXPECT_TRUE(gImageCache->FindRef(kMaker, cached));
  EXPECT_FALSE(gImageCache->FindRef(kPublisher, cached)) << "not loaded with the screen";
  ASSERT_TRUE(RunUntil([&] { return splash->logos.Count() == 1; }, 400, "the maker's logo gone"));
  Step();
  ASSERT_EQ(LogoQuads().size(), 1u);
  EXPECT_EQ(LogoQuads()[0].image, kPublisher);
  EXPECT_EQ(LogoQuads()[0].rect.width, 1366.0f);
  EXPECT_TRUE(gImageCache->FindRef(kPublisher, cached));
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(SplashTest, TheStartScreenIsAskedForOnTheStepAfterTheLastLogoAndNothingIsDrawnWithoutLogos) {
  const struct Case {
    std::vector<const char*> missing;
    std::set<std::string> shown;
    double seconds;  // until the start screen is asked for
  } cases[] = {
      {{}, {kMaker, kPublisher}, 10.08},
      {{kMaker}, {kPublisher}, 5.05},
      {{kMaker, kPublisher}, {}, 0.017},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing.size());
    SampleTree tree = SampleKit::FullSample();
    for (const char* file : c.missing) tree.Without(file);
    ASSERT_NO_FATAL_FAILURE(Boot(tree));
    std::set<std::string> shown;
    int steps = 0;
    while (Game::gGame->pendingScreen == Game::ScreenId::None && steps < 700) {
      Step();
      ++steps;
      for (const game_test::DrawLog::Quad& q : LogoQuads()) shown.insert(q.image);
    }
    EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::StartScreen);
    EXPECT_NEAR(steps * 0.017, c.seconds, 0.01);
    EXPECT_EQ(shown, c.shown);
    ASSERT_TRUE(RunUntil([] { return Game::gGame->currentScreen->kind == Game::ScreenKind::Start; }, 60,
                         "the start screen"));
    EXPECT_THAT(LogErrors(), testing::IsEmpty());
    TearDown();  // the next case in a fresh folder
  }
}

}  // namespace
