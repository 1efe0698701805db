// The start screen in the running game: the eased bar and the pages preloaded by the linear share of
// the five seconds, the layout, presses and keys before and after the bar is full, the screen
// without its picture. The road from the logos to the main menu on the sample is the road test's.

#include "game/frontend/start_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/screen_id.h"
#include "game/app/screen_registry_testing.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "tests/game/harness/game_harness.h"
#include "tools/imagegen/imagegen.h"

namespace {

using game_test::GameHarness;
using game_test::SampleKit;
using game_test::SampleTree;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Pages "<base>_NN.png" of a 4 x 4 picture for each number given.
SampleTree WithPages(SampleTree tree, const std::string& base, const std::vector<int>& numbers) {
  const std::vector<uint8_t> png = imagegen::PngBytes(imagegen::Picture(4, 4));
  for (const int n : numbers) {
    tree.File(base + "_" + (n < 10 ? "0" : "") + std::to_string(n) + ".png", {png.begin(), png.end()});
  }
  return tree;
}

std::vector<int> Numbers(int count) {
  std::vector<int> n;
  for (int i = 0; i < count; ++i) n.push_back(i);
  return n;
}

// An object that counts the presses it gets.
class PressCounter final : public Game::GameObject {
 public:
  PressCounter() {
    acceptsInput = 1;
    width = height = 100.0f;
  }
  void OnPress(const Point&, int32_t) override { ++presses; }
  int presses = 0;
};

class StartScreenTest : public GameHarness {
 protected:
  static Handle<Game::StartScreen> Start() {
    return Handle<Game::StartScreen>::DynamicCast(Game::gGame->currentScreen);
  }
  static int32_t Preloaded() { return Game::gGame->preloadedImages.Count(); }

  // The three objects of the current start screen where they belong: the picture at the wide
  // view's left edge, the crest and the bar centred.
  void LookAtTheStartScreen(float barWidth, float barX, float crestX) {
    const Handle<Game::StartScreen> screen = Start();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->objects.Count(), 3);
    const auto picture = Handle<Game::AnimationObject>::DynamicCast(screen->objects[0]);
    const auto crest = Handle<Game::AnimationObject>::DynamicCast(screen->objects[1]);
    ASSERT_TRUE(picture && crest);
    EXPECT_EQ(picture->animation->spriteAnimation.Get(),
              FindSpriteAnimation(String(Game::kStartScreenBackground)).Get());
    EXPECT_EQ(picture->x, -171.0f);
    EXPECT_EQ(picture->y, 0.0f);
    EXPECT_EQ(picture->layer, 0);
    EXPECT_EQ(picture->animation->spriteAnimation->useAtlas, 0) << "drawn from its own page";
    EXPECT_EQ(crest->x, crestX);
    EXPECT_EQ(crest->y, 0.0f);
    EXPECT_EQ(crest->layer, 1);
    EXPECT_EQ(screen->objects[2], screen->bar);
    EXPECT_EQ(screen->bar->width, barWidth);
    EXPECT_EQ(screen->bar->x, barX);
    EXPECT_EQ(screen->bar->y, 675.0f);
    EXPECT_EQ(screen->bar->layer, 1);
    EXPECT_TRUE(screen->bar->ShowLabel);
    EXPECT_TRUE(screen->bar->WaitForKey);
    EXPECT_EQ(screen->bar->Fade, 1.0f) << "shown from the start";
  }
};

constexpr const char* kTestPages = "data\\images\\test\\page";

TEST_F(StartScreenTest, TheBarFillsEasedOverFiveSecondsWhileThePagesLoadByTheLinearShare) {
  ASSERT_NO_FATAL_FAILURE(Boot(WithPages(SampleKit::Minimal(), kTestPages, Numbers(10))));
  // A screen of the ten test pages (the smallest tree has none of the four sets).
  const auto screenOfTestPages = [] {
    Handle<Game::StartScreen> screen = Create<Game::StartScreen>();
    EXPECT_TRUE(screen->pageNames.IsEmpty());
    screen->CollectPages(String(kTestPages));
    return screen;
  };

  const struct Case {
    float seconds;  // in one update
    float progress;
    int32_t loaded;
  } cases[] = {
      {0.0f, 0.0f, 0},   {1.25f, 0.14644662f, 2}, {1.75f, 0.27300475f, 3},  // 0.35 of 10 pages: 3
      {2.5f, 0.5f, 5},   {5.0f, 1.0f, 10},         {6.0f, 1.0f, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const Handle<Game::StartScreen> screen = screenOfTestPages();
    const int32_t before = Preloaded();
    screen->Update(c.seconds);
    EXPECT_FLOAT_EQ(screen->bar->Progress, c.progress);
    EXPECT_EQ(screen->nextPage, c.loaded);
    EXPECT_EQ(Preloaded() - before, c.loaded);
  }
  EXPECT_EQ(Create<Game::StartScreen>()->bar->Progress, 0.0f);

  // In the game's steps, with and without pages: full after 5 s, every page in by that step, in
  // order, each kept by the game object.
  for (const bool pages : {true, false}) {
    SCOPED_TRACE(pages);
    const Handle<Game::StartScreen> screen = screenOfTestPages();
    if (!pages) screen->pageNames.Clear();
    Game::gGame->currentScreen = screen;
    const int32_t before = Preloaded();
    int steps = 0;
    while (screen->bar->Progress < 1.0f && steps < 400) {
      Step();
      ++steps;
      ASSERT_EQ(screen->nextPage, static_cast<int32_t>(static_cast<float>(screen->pageNames.Count()) *
                                                       screen->loadFraction));
    }
    EXPECT_NEAR(steps * 0.017, 5.0, 0.017);
    EXPECT_EQ(screen->loadFraction, 1.0f);
    ASSERT_EQ(Preloaded() - before, pages ? 10 : 0);
    for (int32_t i = 0; i < screen->pageNames.Count(); ++i) {
      EXPECT_EQ(Game::gGame->preloadedImages[before + i].Get(), GetImage(screen->pageNames[i]).Get());
    }
  }
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(StartScreenTest, PagesAreCollectedUpToTheFirstMissingNumber) {
  SampleTree tree = WithPages(SampleKit::Minimal(), "data\\images\\test\\gap", {0, 1, 2, 3, 5});
  tree = WithPages(tree, "data\\images\\test\\many", Numbers(101));
  tree = WithPages(tree, "data\\images\\test\\late", {1, 2});
  ASSERT_NO_FATAL_FAILURE(Boot(tree));
  const struct Case {
    const char* base;
    int32_t count;
    const char* last;
  } cases[] = {
      {"data\\images\\test\\gap", 4, "data\\images\\test\\gap_03.png"},
      {"data\\images\\test\\many", 101, "data\\images\\test\\many_100.png"},  // after many_99.png
      {"data\\images\\test\\late", 0, nullptr},
      {"data\\images\\test\\none", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    const Handle<Game::StartScreen> screen = Create<Game::StartScreen>();
    screen->CollectPages(String(c.base));
    ASSERT_EQ(screen->pageNames.Count(), c.count);
    if (c.last) {
      EXPECT_EQ(screen->pageNames[c.count - 1], c.last);
    }
  }
}

// A page that exists but is no picture is skipped with one line naming it: the pages around it are
// loaded and the screen goes on.
TEST_F(StartScreenTest, APageThatCannotBeReadIsSkippedWithOneLine) {
  SampleTree tree = WithPages(SampleKit::Minimal(), kTestPages, {0, 2});
  ASSERT_NO_FATAL_FAILURE(Boot(tree.File("data\\images\\test\\page_01.png", "not a picture")));
  const Handle<Game::StartScreen> screen = Create<Game::StartScreen>();
  screen->CollectPages(String(kTestPages));
  ASSERT_EQ(screen->pageNames.Count(), 3);
  const int32_t before = Preloaded();
  EXPECT_NO_THROW(screen->Update(5.0f));
  EXPECT_EQ(screen->nextPage, 3);
  ASSERT_EQ(Preloaded() - before, 2);
  EXPECT_EQ(Game::gGame->preloadedImages[before].Get(), GetImage(screen->pageNames[0]).Get());
  EXPECT_EQ(Game::gGame->preloadedImages[before + 1].Get(), GetImage(screen->pageNames[2]).Get());
  int skipped = 0;
  for (const std::string& line : LogLines()) {
    if (line.find("start screen") != std::string::npos && line.find("page_01.png") != std::string::npos) ++skipped;
  }
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(screen->bar->Progress, 1.0f);
}

// The sample's bar (300 wide) and crest, then pictures of other sizes: a bar of 301 and a crest
// whose box starts 5 pixels in, 581 wide. Positions round to the nearest pixel, an exact half down.
TEST_F(StartScreenTest, TheCrestAndTheBarAreCentredAndThePictureStandsAtTheLeftEdgeOfTheWideView) {
  constexpr const char* kBar301 = R"(<animations>
    <animation name="progress_bar_side_empty"><frame><sprite width="22" height="34"/></frame></animation>
    <animation name="progress_bar_side_full"><frame><sprite left="23" width="22" height="34"/></frame></animation>
    <animation name="progress_bar_empty"><frame><sprite left="46" top="0" width="257" height="34"/></frame></animation>
    <animation name="progress_bar_full"><frame><sprite left="0" top="35" width="257" height="22"/></frame></animation>
    <animation name="progress_bar_shine"><frame><sprite left="0" top="58" width="257" height="8"/></frame></animation>
  </animations>)";
  constexpr const char* kCrest581 = R"(<animations>
    <animation name="gui\logo\main_menu_logo"><frame><sprite width="581" height="236" x="5"/></frame></animation>
  </animations>)";
  const struct Case {
    SampleTree tree;
    float barWidth, barX, crestX;
  } cases[] = {
      {SampleKit::FullSample(), 300.0f, 362.0f, 222.0f},
      {SampleKit::FullSample()
           .File("data\\images\\StartScreen\\start_screen_bar\\start_screen_bar.xml", kBar301)
           .File("data\\images\\gui.xml", kCrest581),
       301.0f, 361.0f, 216.0f},  // 361.5 and 221.5 round down; the crest's box starts 5 in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.barWidth);
    ASSERT_NO_FATAL_FAILURE(Boot(c.tree, game_test::BootTo::Screen(Game::ScreenId::StartScreen)));
    LookAtTheStartScreen(c.barWidth, c.barX, c.crestX);
    EXPECT_THAT(LogErrors(), IsEmpty());
    TearDown();  // the next case in a fresh folder
  }
}

TEST_F(StartScreenTest, UntilTheBarIsFullAPressOnlyReachesTheObjectsThenAPressOrAnyKeyOpensTheMainMenu) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal(), game_test::BootTo::Screen(Game::ScreenId::StartScreen)));
  Game::ScopedScreenMaker plainMenu(Game::ScreenKind::MainMenu, nullptr);  // the small tree has no menu pictures
  const Handle<Game::StartScreen> screen = Start();
  ASSERT_TRUE(screen);
  const Handle<PressCounter> counter = Create<PressCounter>();
  screen->AddObject(counter);
  Move(50, 50);
  Step();  // the hover pass finds the counter under the pointer
  Click(50, 50);
  Click(50, 50, 2);
  Key(32);
  Step();
  EXPECT_EQ(counter->presses, 2) << "the presses reach the screen's objects";
  EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::None);
  EXPECT_EQ(Game::gGame->fade, -1.0f);
  ASSERT_TRUE(RunUntil([&] { return screen->bar->Progress >= 1.0f; }, 300, "a full bar"));

  const struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"a left press", [this] { Click(700, 700); }},
      {"a right press", [this] { Click(700, 700, 2); }},
      {"a key", [this] { Key('A'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game::gGame->fade = -1.0f;  // no change running: only the request is looked at here
    Game::gGame->pendingScreen = Game::ScreenId::None;
    c.act();
    EXPECT_EQ(Game::gGame->pendingScreen, Game::ScreenId::MainMenu);
    EXPECT_EQ(Game::gGame->fade, 0.0f);
  }
  ASSERT_TRUE(RunUntil([] { return Game::gGame->currentScreen->kind == Game::ScreenKind::MainMenu; }, 60,
                       "the main menu"));
}

TEST_F(StartScreenTest, WithoutItsPictureAndCrestTheScreenGoesOnWithTheBarAndSaysSoOnce) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal(), game_test::BootTo::Screen(Game::ScreenId::StartScreen)));
  const Handle<Game::StartScreen> screen = Start();
  ASSERT_TRUE(screen) << "the smallest tree has neither animation";
  ASSERT_EQ(screen->objects.Count(), 1);
  EXPECT_EQ(screen->objects[0], screen->bar);
  std::vector<std::string> lines;
  for (const std::string& line : LogLines()) {
    if (line.find("goes on without it") != std::string::npos) lines.push_back(line);
  }
  EXPECT_THAT(lines, ElementsAre(HasSubstr(Game::kStartScreenBackground), HasSubstr(Game::kStartScreenLogo)));
  EXPECT_THAT(LogErrors(), IsEmpty());
  Step(300);
  EXPECT_EQ(screen->bar->Progress, 1.0f);
}

}  // namespace
