// The harness itself: steps on the fake clock, input through the game's input routine, the draw
// log, the error lines and the survivors check.

#include "tests/game/harness/game_harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sys_time.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/screen_registry_testing.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/log.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::ElementsAre;

// A screen that writes down what reaches it.
class InputScreen final : public Game::GameScreen {
 public:
  // Each handler appends one line as it is called, so the test's single list checks the order of
  // events as well as their points and ids.
  void OnPress(const Point& p, int32_t touchId) override { Note("press", p, touchId); }
  void OnRelease(const Point& p, int32_t touchId) override { Note("release", p, touchId); }
  void OnMove(const Point& p, int32_t touchId) override { Note("move", p, touchId); }
  void OnDoubleClick(const Point& p, int32_t touchId) override { Note("double", p, touchId); }
  // The cast drops any fraction of a notch, towards zero. The test's Wheel(-240) has to arrive
  // here as -2.0 to read "wheel -2".
  void OnWheel(float notches) override { seen.push_back("wheel " + std::to_string(static_cast<int>(notches))); }
  void OnCodeTyped(const String& code) override { seen.push_back("code " + std::string(code.View())); }

  std::vector<std::string> seen;

 private:
  // Coordinates are cut to whole numbers, so a point at 100.0 reads "100" rather than the
  // "100.000000" std::to_string gives for a float.
  void Note(const char* what, const Point& p, int32_t touchId) {
    seen.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y)) + " " + std::to_string(touchId));
  }
};

// A screen that draws the default font's page.
class PictureScreen final : public Game::GameScreen {
 public:
  void Draw(QuadBatcher& batcher) override {
    batcher.DrawImage(GetImage("Data\\Fonts\\font.png"), QuadRect{10, 20, 30, 40}, TextureRect{0, 0, 1, 1},
                      Color{255, 255, 255, 128});
  }
};

using HarnessTest = GameHarness;

TEST_F(HarnessTest, EachStepIsSeventeenMillisecondsAndInputReachesTheScreen) {
  // A fatal failure inside Boot only returns from Boot. The wrapper ends the test too, before it
  // goes on to use Game::gGame.
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal()));
  const Handle<InputScreen> screen = Create<InputScreen>();
  Game::gGame->currentScreen = screen;  // in place of the splash, which would leave at once
  // Read after Boot, so the steps that starting up took stay out of the sum.
  const uint32_t booted = sysGetTickCount();
  Step(4);
  EXPECT_EQ(sysGetTickCount(), booted + 4 * kStepMs);
  EXPECT_TRUE(Game::gAppState->hasStepped);

  Click(100, 200);
  Click(100, 200);  // the same point at once: a double click
  Press(300, 40, 2);
  Move(310, 45);
  Release(310, 45, 2);
  Wheel(-240);
  Type(u"xQkBtCoInSx");  // the first code word, in any letter case
  // ElementsAre compares the whole list in order, so an extra event fails as well. The second
  // click's "double" comes between its press and release and replaces neither. The press made with
  // 2 arrives with id -1, where a Click arrives with 0, and the typed word arrives once, whole and
  // in lower case.
  EXPECT_THAT(screen->seen, ElementsAre("press 100,200 0", "release 100,200 0", "press 100,200 0", "double 100,200 0",
                                        "release 100,200 0", "press 300,40 -1", "move 310,45 -1", "release 310,45 -1",
                                        "wheel -2", "code qkbtcoinsx"));
}

TEST_F(HarnessTest, TheDrawLogHoldsTheLastFramesQuadsAndAScreenIsReachedThroughTheFade) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal()));
  Game::gGame->currentScreen = Create<Game::GameScreen>();
  Step();
  EXPECT_TRUE(Draws().Quads().empty()) << "a plain screen draws nothing";
  // The guard lives to the end of the test, so it covers the whole fade, whichever step of it
  // makes the menu screen.
  Game::ScopedScreenMaker plainMenu(Game::ScreenKind::MainMenu, nullptr);  // the small tree has no menu pictures
  Game::gGame->RequestScreen(Game::ScreenId::MainMenu);
  Step(5);
  ASSERT_EQ(Draws().Quads().size(), 1u) << "the fade's overlay only";
  const game_test::DrawLog::Quad& overlay = Draws().Quads()[0];
  EXPECT_EQ(overlay.picture, nullptr);
  // The 1024 game view lies 171 pixels inside the wide one, so an overlay over all of it starts at
  // -171 and spans 171 + 1024 + 171 = 1366.
  EXPECT_EQ(overlay.rect.x, -171.0f);
  EXPECT_EQ(overlay.rect.width, 1366.0f);
  EXPECT_EQ(overlay.rect.height, 768.0f);
  EXPECT_EQ(overlay.colour.r, 0);
  EXPECT_GT(overlay.colour.a, 0);
  // A fade below zero means that none is running. The wait is limited to 60 steps, so a switch
  // that never ends fails here instead of hanging.
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f; }, 60, "the end of the fade"));
  EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::MainMenu);

  Game::gGame->currentScreen = Create<PictureScreen>();
  Step();
  ASSERT_EQ(Draws().Quads().size(), 1u);
  // The log gives the picture's name in lower case, though the screen asked for it with capitals.
  EXPECT_EQ(Draws().Quads()[0].image, "data\\fonts\\font.png");
  EXPECT_EQ(Draws().Quads()[0].rect.y, 20.0f);
  EXPECT_EQ(Draws().Quads()[0].colour.a, 128);
  EXPECT_EQ(Draws().Quads()[0].material, nullptr);
}

TEST_F(HarnessTest, BootCanEndOnAScreenAskedFor) {
  // Set up before Boot, because Boot itself goes on to the map and would otherwise make the real
  // screen.
  Game::ScopedScreenMaker plainMap(Game::ScreenKind::Map, nullptr);  // the smallest tree has no map pictures
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal(), BootTo::Screen(Game::ScreenId::Map)));
  EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::Map);
  EXPECT_LT(Game::gGame->fade, 0.0f);
}

TEST_F(HarnessTest, ErrorLinesAreThoseWithTheMarkAndAWaitThatRunsOutSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal()));
  kqLog("test", "a line of information");
  kqLogError("test", "a line of the error path");
  EXPECT_THAT(LogErrors(), ElementsAre("test: error: a line of the error path"));
  // The macro passes only if the statement raises exactly one non-fatal failure containing this
  // text, so the wait must both give up after 3 steps and name the screen it was on.
  EXPECT_NONFATAL_FAILURE(RunUntil([] { return false; }, 3, "nothing at all"),
                          "gave up waiting for nothing at all after 3 steps; screen splash");
}

TEST_F(HarnessTest, AnObjectThatOutlivesTheGameIsNamed) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal()));
  Handle<Game::GameObject> kept = Create<Game::GameObject>();
  // Stop is called by hand so that its complaint can be caught as the expected failure. The text
  // is matched as a part of the message, so whatever stands before the colon is left open.
  EXPECT_NONFATAL_FAILURE(Stop(), ": Game::GameObject, count 1");
  kept = nullptr;
}

}  // namespace
