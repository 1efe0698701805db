// The game's frame and input routines under the fake clock: fixed steps, drawing, pointer and key
// routing, double clicks, the wheel, window events and typed codes.

#include "game/app/game_loop.h"

#include <gtest/gtest.h>

#include "engine/app/app_events.h"
#include "engine/platform/sys_time_testing.h"
#include "game/app/app_state.h"
#include "game/app/video_mode.h"
#include "tests/game/app/screen_test_support.h"

namespace {

using Game::gAppState;
using Game::OnWindowMessage;
using screen_test::LoopTest;
using screen_test::Probe;
using Strings = std::vector<std::string>;

// Goes into the last argument of a key press, the place where a pointer press has its packed
// position.
constexpr int32_t kAlt = 1 << 29;

// Packs both coordinates into the one integer that pointer messages carry. Either may be negative,
// as the test of the wide mode shows.
int32_t At(int x, int y) { return appPackPosition(x, y); }

// Counts the lines that are exactly the name and " Update". With one probe on the screen this is
// the number of fixed steps that ran.
int UpdatesOf(const Strings& log, const std::string& name) {
  int n = 0;
  for (const std::string& line : log) n += line == name + " Update";
  return n;
}

// ---- Fixed steps.

TEST_F(LoopTest, ElevenDueStepsRunTenAndRestartTheClockExactlyTenKeepItAtTheLastStep) {
  Add("p", 0, 0, 10, 10);
  struct Case {
    uint32_t elapsed;
    int steps;
    uint32_t lastStep;  // after the frame, from the start tick
  };
  // A step is 17 ms. After 187 ms eleven are due: ten run and the clock jumps to now, so the
  // eleventh is dropped. After 175 ms ten run and the clock stands at 170, keeping the 5 ms left
  // over for later. After 67 ms three run, to 51, and 16 ms are kept.
  const Case cases[] = {{17 * 11, 10, 17 * 11}, {17 * 10 + 5, 10, 170}, {16, 0, 0}, {17 * 3 + 16, 3, 51}};
  for (const Case& c : cases) {
    gAppState->lastStepTime = kStartTick;
    sysFakeClockSet(kStartTick + c.elapsed);
    log.clear();
    Game::RunFixedSteps();
    EXPECT_EQ(UpdatesOf(log, "p"), c.steps) << c.elapsed;
    EXPECT_EQ(gAppState->lastStepTime, kStartTick + c.lastStep) << c.elapsed;
  }
}

TEST_F(LoopTest, ATickCrossingTheThirtyTwoBitWrapStepsNormally) {
  Add("p", 0, 0, 10, 10);
  gAppState->lastStepTime = 0xFFFFFFF0u;
  // The next step is due at 0xFFFFFFF0 + 17, which wraps round to 1, while the clock shows
  // 0xFFFFFFFA. Comparing the two numbers directly would call the step due after 10 ms; the time
  // elapsed has to be compared instead.
  sysFakeClockSet(0xFFFFFFF0u + 10u);  // the next step's time lies past the wrap: not due yet
  Game::RunFixedSteps();
  EXPECT_EQ(UpdatesOf(log, "p"), 0);
  EXPECT_EQ(gAppState->lastStepTime, 0xFFFFFFF0u);
  // 40 ms hold two steps of 17 with 6 ms left over, so the last step lies 34 ms after the start,
  // at tick 18 past the wrap.
  sysFakeClockSet(0xFFFFFFF0u + 40u);  // 24 after the wrap
  Game::RunFixedSteps();
  EXPECT_EQ(UpdatesOf(log, "p"), 2);
  EXPECT_EQ(gAppState->lastStepTime, 0xFFFFFFF0u + 34u);
}

TEST_F(LoopTest, NothingIsDrawnBeforeTheFirstStepThenEveryFrameDraws) {
  Add("p", 0, 0, 10, 10);
  sysFakeClockAdvance(10);
  EXPECT_FALSE(Game::GameFrame());
  EXPECT_TRUE(draws.empty()) << "no step yet: no draw";
  // 10 + 7 ms make exactly 17, and a step is due as soon as its full length has passed.
  sysFakeClockAdvance(7);
  Game::GameFrame();
  EXPECT_EQ(UpdatesOf(log, "p"), 1);
  EXPECT_EQ(draws.size(), 1u);
  sysFakeClockAdvance(5);
  Game::GameFrame();
  EXPECT_EQ(UpdatesOf(log, "p"), 1) << "no step due";
  EXPECT_EQ(draws.size(), 2u) << "but the frame draws";
  // The return value tells the caller to stop: false as long as no quit is requested, true
  // afterwards.
  gAppState->quitRequested = true;
  EXPECT_TRUE(Game::GameFrame());
}

// ---- Pointer.

TEST_F(LoopTest, PointerPositionsLoseTheViewOffsetInWideMode) {
  OnWindowMessage(appevent::kMove, 0, At(300, 50));
  g_wideMode = 1;
  // The offset is taken from x alone: 300 - 171 = 129 and 100 - 171 = -71, while y passes through.
  // The first move came before wide mode was on and keeps its 300.
  g_wideOffset = 171;
  OnWindowMessage(appevent::kMove, 0, At(300, 50));
  OnWindowMessage(appevent::kMove, 0, At(100, -20));  // signed halves
  EXPECT_EQ(log, (Strings{"screen Hover 300,50 0", "screen Hover 129,50 0", "screen Hover -71,-20 0"}));
  EXPECT_EQ(gAppState->pointerPosition, (Point{-71, -20}));
}

TEST_F(LoopTest, ADoubleClickIsTheSameButtonAndPointWithin500Milliseconds) {
  struct Press {
    uint32_t after;  // ms after the previous press
    int button, x;
    bool doubleClick;
  };
  // The limit is exclusive: 499 ms make a double click, 500 do not. Later rows break one condition
  // at a time: another point, then another button. The last left press comes 200 ms after a left
  // press at the same place and still does not count, because the press before it was the right
  // button.
  const Press presses[] = {
      {1000, appevent::kLeftButton, 10, false}, {499, appevent::kLeftButton, 10, true},
      {499, appevent::kLeftButton, 10, true},  // a third quick press: compared with the second
      {500, appevent::kLeftButton, 10, false},  {100, appevent::kLeftButton, 11, false},
      {100, appevent::kRightButton, 11, false}, {100, appevent::kLeftButton, 11, false},
  };
  int i = 0;
  int lastX = -1;
  for (const Press& p : presses) {
    sysFakeClockAdvance(p.after);
    log.clear();
    OnWindowMessage(appevent::kPress, p.button, At(p.x, 20));
    OnWindowMessage(appevent::kRelease, p.button, At(p.x, 20));
    // The screen knows the buttons by other numbers than the messages do: 0 for the left one and
    // -1 for the right one.
    const std::string id = p.button == appevent::kLeftButton ? " 0" : " -1";
    const std::string where = std::to_string(p.x) + ",20" + id;
    // A press away from the last hover point is first a hover there (the pointer came unseen).
    Strings expected;
    // lastX starts at -1, which no press uses, so the first press expects its hover too.
    if (p.x != lastX) expected.push_back("screen Hover " + std::to_string(p.x) + ",20 0");
    lastX = p.x;
    expected.push_back("screen Press " + where);
    // The double click comes in addition to the ordinary press and between it and the release, so
    // a receiver gets all three.
    if (p.doubleClick) expected.push_back("screen DoubleClick " + where);
    expected.push_back("screen Release " + where);
    EXPECT_EQ(log, expected) << "press " << i++;
  }
}

TEST_F(LoopTest, MovesGoToEachHeldButtonAndOtherwiseToTheHover) {
  OnWindowMessage(appevent::kPress, appevent::kLeftButton, At(1, 2));
  OnWindowMessage(appevent::kPress, appevent::kRightButton, At(1, 2));
  // With both buttons down, one move message becomes two calls, the left button's first. No hover
  // is sent until the last button is up.
  OnWindowMessage(appevent::kMove, 0, At(3, 4));
  OnWindowMessage(appevent::kRelease, appevent::kLeftButton, At(3, 4));
  OnWindowMessage(appevent::kMove, 0, At(5, 6));
  OnWindowMessage(appevent::kRelease, appevent::kRightButton, At(5, 6));
  OnWindowMessage(appevent::kMove, 0, At(7, 8));
  EXPECT_EQ(log, (Strings{"screen Hover 1,2 0", "screen Press 1,2 0", "screen Press 1,2 -1", "screen Move 3,4 0",
                          "screen Move 3,4 -1", "screen Release 3,4 0", "screen Move 5,6 -1",
                          "screen Release 5,6 -1", "screen Hover 7,8 0"}))
      << "the first press, with no button held, is a hover first; the second, with one held, is not";
  EXPECT_EQ(gAppState->pointerPosition, (Point{7, 8})) << "only a move or a press without buttons held sets it";
}

TEST_F(LoopTest, ALeftPressDuringAFadeIsDroppedButItsMovesComeAfterTheFade) {
  // A fade of 0 or more is running; -1 is the value without one.
  game->fade = 0.3f;
  OnWindowMessage(appevent::kPress, appevent::kLeftButton, At(1, 2));
  OnWindowMessage(appevent::kMove, 0, At(3, 4));
  // The wheel's delta sits in the upper half of the first argument, here 120 for one notch.
  OnWindowMessage(appevent::kWheel, 120 << 16, 0);
  OnWindowMessage(appevent::kPress, 27, 0);
  EXPECT_TRUE(log.empty()) << "nothing reaches the screen during a fade";
  // The button counts as held although the screen was not told of its press. That is why the next
  // move after the fade arrives as a Move for button 0 and not as a Hover.
  EXPECT_TRUE(gAppState->leftHeld);
  game->fade = -1.0f;
  OnWindowMessage(appevent::kMove, 0, At(5, 6));
  EXPECT_EQ(log, (Strings{"screen Move 5,6 0"}));
}

TEST_F(LoopTest, TheWheelPassesWholeNotchesTowardZero) {
  struct Case {
    int delta;
    const char* line;
  };
  // A notch is 120, and the division drops the fraction toward zero: 119 gives 0 and -239 gives
  // -1, not -2. A delta below one notch still reaches the screen, as a wheel call of 0.
  const Case cases[] = {{240, "screen Wheel 2.000000"}, {119, "screen Wheel 0.000000"}, {-120, "screen Wheel -1.000000"},
                        {-239, "screen Wheel -1.000000"}};
  for (const Case& c : cases) {
    log.clear();
    // Shifted as an unsigned number, since a left shift of a negative one is undefined before
    // C++20.
    OnWindowMessage(appevent::kWheel, static_cast<int32_t>(static_cast<uint32_t>(c.delta) << 16), 0);
    EXPECT_EQ(log, Strings{c.line}) << c.delta;
  }
}

// ---- Keys and window events.

TEST_F(LoopTest, AltEnterTogglesFullScreenAndEnterStillReachesTheGame) {
  gAppState->modeApplied = true;  // later changes wait for the next frame
  // Made but not added to the screen: keys reach it through focusedObject alone.
  Handle<Probe> focus = Make("focus", 0, 0, 1, 1);
  game->focusedObject = focus;
  OnWindowMessage(appevent::kPress, 13, kAlt);
  // The wanted mode changes at once; modeChangePending marks that the display still has to follow.
  EXPECT_TRUE(gAppState->fullScreen);
  EXPECT_TRUE(gAppState->modeChangePending);
  OnWindowMessage(appevent::kPress, 13, 0);
  EXPECT_TRUE(gAppState->fullScreen) << "Enter alone changes nothing";
  // The screen is asked first and the focused object gets the key after it. Enter with Alt takes
  // the same way as plain Enter, in addition to the toggle.
  EXPECT_EQ(log, (Strings{"screen GameKey 13", "focus Key 13", "screen GameKey 13", "focus Key 13"}));
  logging->usesKeys = true;  // the screen uses the key up: the focused object does not get it
  log.clear();
  OnWindowMessage(appevent::kPress, 27, 0);
  EXPECT_EQ(log, (Strings{"screen GameKey 27"}));
}

TEST_F(LoopTest, KeyUpsAndCharactersGoToTheFocusedObjectOutsideAFade) {
  Handle<Probe> focus = Make("focus", 0, 0, 1, 1);
  game->focusedObject = focus;
  OnWindowMessage(appevent::kChar, 'x', 0);
  // The middle button reaches the focused object as key 4 and leaves no pointer event behind.
  OnWindowMessage(appevent::kPress, appevent::kMiddleButton, 0);  // a key, not the pointer
  OnWindowMessage(appevent::kRelease, 65, 0);
  game->fade = 0.5f;
  OnWindowMessage(appevent::kChar, 'y', 0);
  OnWindowMessage(appevent::kRelease, 66, 0);
  EXPECT_EQ(Of("focus"), (Strings{"Char 120", "Key 4", "KeyUp 65"}));
}

TEST_F(LoopTest, TheKeyTableHoldsEveryKeyFromPressToReleaseEvenDuringAFade) {
  gAppState->modeApplied = true;
  game->fade = 0.5f;  // no object gets the keys, the table still follows them
  OnWindowMessage(appevent::kPress, 16, 0);
  OnWindowMessage(appevent::kPress, 17, 0);
  // The table has no entry for 300. The press must not write outside it, and asking for that key
  // answers false.
  OnWindowMessage(appevent::kPress, 300, 0);  // no such entry: ignored
  EXPECT_TRUE(Game::IsKeyDown(16));
  EXPECT_TRUE(Game::IsKeyDown(17));
  EXPECT_FALSE(Game::IsKeyDown(300));
  OnWindowMessage(appevent::kRelease, 16, 0);
  EXPECT_FALSE(Game::IsKeyDown(16));
  EXPECT_TRUE(Game::IsKeyDown(17));
  // Key 17 has had no release. The call itself clears the table, although the change of mode still
  // waits for a frame.
  Game::SetFullScreen(true);
  EXPECT_FALSE(Game::IsKeyDown(17)) << "a change of display mode forgets the held keys";
}

TEST_F(LoopTest, MaximisingGoesFullScreenOnlyFromWindowedAndActivityIsKept) {
  gAppState->modeApplied = true;
  OnWindowMessage(appevent::kWindow, appevent::kMaximised, 0);
  EXPECT_TRUE(gAppState->fullScreen);
  EXPECT_TRUE(gAppState->modeChangePending);
  // Cleared by hand, so that a second change would show. The next message has to leave it false.
  gAppState->modeChangePending = false;
  OnWindowMessage(appevent::kWindow, appevent::kMaximised, 0);
  EXPECT_FALSE(gAppState->modeChangePending) << "already full screen";

  // The last argument carries the activity: 0 makes the game inactive, 1 active again.
  OnWindowMessage(appevent::kWindow, appevent::kActivity, 0);
  EXPECT_TRUE(gAppState->inactive);
  OnWindowMessage(appevent::kWindow, appevent::kActivity, 1);
  EXPECT_FALSE(gAppState->inactive);
  EXPECT_EQ(Game::OnWindowActivate(5), 0);
  EXPECT_TRUE(log.empty());
}

// ---- Typed codes.

TEST_F(LoopTest, TypedCodesMatchInAnyCaseAlsoDuringAFadeWithABoundedBuffer) {
  // Codes are stored in lower case and typed characters are matched without regard to case, so
  // either spelling works on both sides.
  Game::RegisterTypedCode("QKBTCOINSX");
  Game::RegisterTypedCode("pldrwyzu");
  ASSERT_EQ(gAppState->typedCodes.Count(), 2);
  EXPECT_EQ(gAppState->typedCodes[0], "qkbtcoinsx");
  const auto type = [](std::u16string_view text) {
    for (char16_t c : text) OnWindowMessage(appevent::kChar, c, 0);
  };
  // The two letters in front do no harm: a code is recognised when the typed text ends with it,
  // and the match is reported in its stored form.
  type(u"xxQKBTCOINSX");
  EXPECT_EQ(log, (Strings{"screen Code qkbtcoinsx"}));
  log.clear();
  game->fade = 0.2f;
  type(u"pldrwyzu");
  EXPECT_EQ(log, (Strings{"screen Code pldrwyzu"})) << "the matcher does not wait for the fade";

  log.clear();
  // The accented letter is left out of the buffer instead of breaking the row, so "pldrw" and
  // "yzu" still join to the code.
  type(u"pldrw\u00e9yzu");  // a unit above 128 never reaches the matcher
  EXPECT_EQ(log, (Strings{"screen Code pldrwyzu"}));
  // The longest code, "qkbtcoinsx", has 10 letters. Of the 26 typed here the buffer keeps the last
  // 10.
  type(u"abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(gAppState->typedBuffer, "qrstuvwxyz") << "as long as the longest code";
}

}  // namespace
