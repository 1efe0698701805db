/*
 * Feeds SDL events, signals and clock steps into the window layer and checks the messages that
 * come out. In the Window fixture an injected event is fetched by sysPeekMessage, handed by
 * sysDispatchMessage to Recorder and collected from g_seen by Pump, so a test injects, pumps and
 * compares. The timer and quit tests peek without dispatching and so look at the queue itself. The
 * plain tests cover parameter packing, registered messages, the DPI scale and the video's start
 * and end; the last of them depend on which libraries the process already holds.
 */
#include "engine/platform/sys_window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/gfx_window.h"

#include "engine/platform/sys_keys.h"
#include "engine/platform/sys_terminate.h"
#include "engine/platform/sys_time_testing.h"
#include "tests/engine/platform/sdl_inject.h"
#include "tests/support/test_support.h"

namespace {

// Holds what Recorder has heard since it was last emptied. Pump swaps it out, and SetUp and
// TearDown clear it, so that one test's messages do not show up in the next.
std::vector<SysMessage> g_seen;

// Notes the message before passing it on, which keeps the list in order when the default procedure
// causes another message: kClose is stored first, then the kDestroy that comes from handling it.
// Without the call to sysDefWindowProc, closing would not destroy the window.
int64_t Recorder(uint32_t message, uint64_t wParam, int64_t lParam) {
  g_seen.push_back({message, wParam, lParam});
  return sysDefWindowProc(message, wParam, lParam);
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    SysWindowDesc desc;
    desc.title = "window test";
    desc.x = 100;
    desc.y = 50;
    desc.clientWidth = 640;
    desc.clientHeight = 480;
    desc.proc = Recorder;
    ASSERT_TRUE(sysCreateWindow(desc));
    // Messages caused by creating the window are dispatched and forgotten here, so that a test can
    // count from zero.
    Pump();
    g_seen.clear();
  }
  void TearDown() override {
    // Some tests have already destroyed the window by now, so this call must also work without
    // one. The video is ended after the window, and the clock is set back for tests that never
    // asked for a fake one.
    sysDestroyWindow();
    sysVideoDone();
    sysFakeClockDisable();
    g_seen.clear();
  }

  // Dispatches everything waiting and returns what the window procedure heard.
  static std::vector<SysMessage> Pump() {
    // Runs until the queue is empty. The swap hands over the recorded list and leaves g_seen
    // empty, so each call returns just what came since the one before.
    SysMessage m;
    while (sysPeekMessage(&m)) sysDispatchMessage(m);
    std::vector<SysMessage> seen;
    seen.swap(g_seen);
    return seen;
  }

  // Only the messages of one number.
  static std::vector<SysMessage> Only(const std::vector<SysMessage>& all, uint32_t message) {
    std::vector<SysMessage> out;
    for (const SysMessage& m : all) {
      if (m.message == message) out.push_back(m);
    }
    return out;
  }
};

TEST_F(Window, KeysBecomeKeyMessagesWithVirtualKeysAndTheKeyParameter) {
  struct Case {
    const char* what;
    bool down;
    SDL_Scancode scancode;
    // A Latin keycode decides the virtual key, whatever the position: SDLK_a on the Q position
    // gives 'A'. A keycode outside Latin, such as 0x0430, falls back to the scancode, here 'F'.
    SDL_Keycode keycode;
    Uint16 mod;
    bool repeat;
    uint32_t message;
    uint64_t vk;
    // Packed as in a Windows key message: repeat count in the low 16 bits, scan code in bits 16 to
    // 23, then bit 24 for an extended key, 29 for Alt held, 30 for a key that was already down and
    // 31 for a release. Releasing A gives 0xC01E0001: bits 31 and 30, scan code 0x1E, count 1.
    uint32_t param;
  };
  const Case cases[] = {
      {"A pressed", true, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, false, wm::kKeyDown, 'A', 0x001E0001},
      {"A held (repeat)", true, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true, wm::kKeyDown, 'A', 0x401E0001},
      {"A released", false, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, false, wm::kKeyUp, 'A', 0xC01E0001},
      {"right Ctrl (extended)", true, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, false, wm::kKeyDown, vk::kControl, 0x011D0001},
      {"Alt pressed", true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, false, wm::kSysKeyDown, vk::kMenu, 0x20380001},
      {"Alt+Enter", true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, false, wm::kSysKeyDown, vk::kReturn, 0x201C0001},
      {"F10 is a system key", true, SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, false, wm::kSysKeyDown, vk::kF10, 0x00440001},
      {"arrow up (extended)", true, SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, false, wm::kKeyDown, vk::kUp, 0x01480001},
      {"keypad 7, Num Lock on", true, SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, false, wm::kKeyDown, vk::kNumpad0 + 7, 0x00470001},
      {"keypad 7, Num Lock off", true, SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, false, wm::kKeyDown, vk::kHome, 0x00470001},
      {"keypad Enter (extended)", true, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, false, wm::kKeyDown, vk::kReturn, 0x011C0001},
      {"AZERTY: the Q position types a", true, SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, false, wm::kKeyDown, 'A', 0x00100001},
      {"Cyrillic layout: US position", true, SDL_SCANCODE_F, 0x0430, KMOD_NONE, false, wm::kKeyDown, 'F', 0x00210001},
      {"semicolon key", true, SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_NONE, false, wm::kKeyDown, vk::kOem1, 0x00270001},
  };
  for (const Case& c : cases) {
    sdl_inject::Key(c.down, c.scancode, c.keycode, c.mod, c.repeat);
    const std::vector<SysMessage> seen = Pump();
    // Must stop the test here, since seen[0] is read next. Only the first message is compared
    // because some keys, such as Enter, bring a character message after it.
    ASSERT_FALSE(seen.empty()) << c.what;
    EXPECT_EQ(seen[0].message, c.message) << c.what;
    EXPECT_EQ(seen[0].wParam, c.vk) << c.what;
    // Compared as 32 bits, so it makes no difference how bit 31 of a release is carried into the
    // signed 64-bit parameter.
    EXPECT_EQ(static_cast<uint32_t>(seen[0].lParam), c.param) << c.what;
    sdl_inject::Key(false, c.scancode, c.keycode, KMOD_NONE);  // let go again
    Pump();
  }
}

TEST_F(Window, TypedTextArrivesAsUtf16UnitsAndControlKeysTypeTheirCharacters) {
  sdl_inject::Text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a, e-acute, euro sign, a face beyond 16 bits
  std::vector<SysMessage> chars = Only(Pump(), wm::kChar);
  // Four characters make five messages, as the last one lies beyond 16 bits and needs a surrogate
  // pair. 0x1F600 - 0x10000 is 0xF600; its upper ten bits, 0x3D, are added to 0xD800 and its lower
  // ten, 0x200, to 0xDC00, which gives 0xD83D and 0xDE00.
  ASSERT_EQ(chars.size(), 5u);
  EXPECT_EQ(chars[0].wParam, 0x61u);
  EXPECT_EQ(chars[1].wParam, 0xE9u);
  EXPECT_EQ(chars[2].wParam, 0x20ACu);
  EXPECT_EQ(chars[3].wParam, 0xD83Du);
  EXPECT_EQ(chars[4].wParam, 0xDE00u);

  for (auto [scancode, keycode, expected] : {std::tuple{SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8u},
                                             std::tuple{SDL_SCANCODE_TAB, SDLK_TAB, 9u},
                                             std::tuple{SDL_SCANCODE_RETURN, SDLK_RETURN, 13u},
                                             std::tuple{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27u}}) {
    sdl_inject::Key(true, scancode, keycode);
    sdl_inject::Key(false, scancode, keycode);
    // Press and release were both injected before anything was fetched, so this also shows that
    // the character takes its place right behind its press and not behind the release.
    const std::vector<SysMessage> seen = Pump();
    ASSERT_EQ(seen.size(), 3u) << expected;  // press, character, release
    EXPECT_EQ(seen[1].message, wm::kChar);
    EXPECT_EQ(seen[1].wParam, expected);
    EXPECT_EQ(seen[1].lParam, seen[0].lParam) << "a character carries its key's parameter";
  }
}

TEST_F(Window, ThePointerIsHeardOverTheClientAreaOrWhileCaptured) {
  sdl_inject::Motion(30, 40);
  std::vector<SysMessage> seen = Pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, wm::kSetCursor);
  EXPECT_EQ(sysParamLow(seen[0].lParam), wm::kHitClient);
  EXPECT_EQ(seen[1].message, wm::kMouseMove);
  EXPECT_EQ(sysParamLow(seen[1].lParam), 30);
  EXPECT_EQ(sysParamHigh(seen[1].lParam), 40);

  sdl_inject::Motion(700, 40);  // beyond the right edge, not captured: the window hears nothing
  EXPECT_TRUE(Pump().empty());

  sdl_inject::Button(true, SDL_BUTTON_LEFT, 10, 10);
  // Filtered by number because a set-cursor message may come with the press.
  seen = Only(Pump(), wm::kLButtonDown);
  ASSERT_EQ(seen.size(), 1u);
  // The parameter tells which buttons are held after the event: the left one on the press and
  // during the move, none on the release.
  EXPECT_EQ(seen[0].wParam, wm::kMkLButton);
  sysSetCapture();
  // Left of and below the 640 by 480 client area. Captured coordinates can be negative, so both
  // halves have to be read back as signed numbers.
  sdl_inject::Motion(-5, 500);
  sdl_inject::Button(false, SDL_BUTTON_LEFT, -5, 500);
  seen = Pump();
  ASSERT_EQ(seen.size(), 2u) << "captured: no set-cursor, but the move and the release outside";
  EXPECT_EQ(seen[0].message, wm::kMouseMove);
  EXPECT_EQ(seen[0].wParam, wm::kMkLButton);
  EXPECT_EQ(sysParamLow(seen[0].lParam), -5);
  EXPECT_EQ(sysParamHigh(seen[0].lParam), 500);
  EXPECT_EQ(seen[1].message, wm::kLButtonUp);
  EXPECT_EQ(seen[1].wParam, 0u);

  sysReleaseCapture();
  sdl_inject::Button(true, SDL_BUTTON_RIGHT, 5, 5);
  sdl_inject::Button(false, SDL_BUTTON_RIGHT, 900, 5);  // let go outside, not captured: not heard
  seen = Pump();
  EXPECT_EQ(Only(seen, wm::kRButtonDown).size(), 1u);
  EXPECT_TRUE(Only(seen, wm::kRButtonUp).empty());
}

TEST_F(Window, EverySecondClickOfASeriesIsADoubleClick) {
  for (Uint8 clicks = 1; clicks <= 3; ++clicks) {
    // SDL goes on counting within a series, 1, 2, 3, and the even counts turn the press into a
    // double click. The third press is therefore a plain one again, and the releases are the same
    // throughout.
    sdl_inject::Button(true, SDL_BUTTON_MIDDLE, 8, 9, clicks);
    sdl_inject::Button(false, SDL_BUTTON_MIDDLE, 8, 9, clicks);
  }
  std::vector<uint32_t> messages;
  for (const SysMessage& m : Pump()) {
    if (m.message != wm::kSetCursor) messages.push_back(m.message);
  }
  EXPECT_EQ(messages, (std::vector<uint32_t>{wm::kMButtonDown, wm::kMButtonUp, wm::kMButtonDoubleClick,
                                             wm::kMButtonUp, wm::kMButtonDown, wm::kMButtonUp}));
}

TEST_F(Window, WheelStepsAreMultiplesOf120WithThePointerOnTheDesktop) {
  int wx = 0, wy = 0;
  // Wheel messages carry desktop coordinates, unlike moves and buttons, which are relative to the
  // client area. The expected point is the window's position plus the injected one.
  sysGetWindowPosition(&wx, &wy);
  sdl_inject::Wheel(1.0f, 20, 30);
  sdl_inject::Wheel(-2.0f, 20, 30);
  sdl_inject::Wheel(1.0f, 20, 30, /*flipped=*/true);
  sdl_inject::Wheel(0.5f, 20, 30);
  const std::vector<SysMessage> seen = Pump();
  ASSERT_EQ(seen.size(), 4u);
  const int expected[] = {120, -240, -120, 60};
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].message, wm::kMouseWheel);
    // The step sits in the upper half of the low 32 bits and needs the cast to get its sign back:
    // -240 is stored as 0xFF10. A flipped wheel reverses the sign, so +1 becomes -120, and half a
    // step is 60.
    EXPECT_EQ(static_cast<int16_t>(seen[i].wParam >> 16), expected[i]);
    EXPECT_EQ(sysParamLow(seen[i].lParam), wx + 20);
    EXPECT_EQ(sysParamHigh(seen[i].lParam), wy + 30);
  }
}

TEST_F(Window, WindowEventsBecomeActivationSizeAndCloseMessages) {
  sdl_inject::Window(SDL_WINDOWEVENT_FOCUS_LOST);
  sdl_inject::Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  sdl_inject::Window(SDL_WINDOWEVENT_MINIMIZED);
  sdl_inject::Window(SDL_WINDOWEVENT_RESTORED);
  sdl_inject::Window(SDL_WINDOWEVENT_MAXIMIZED);
  std::vector<SysMessage> seen = Pump();
  ASSERT_EQ(seen.size(), 5u);
  // Losing and gaining the focus are the same message, told apart by a parameter of 0 or 1. The
  // three size events likewise differ only in their parameter.
  EXPECT_EQ(seen[0].message, wm::kActivateApp);
  EXPECT_EQ(seen[0].wParam, 0u);
  EXPECT_EQ(seen[1].wParam, 1u);
  EXPECT_EQ(seen[2].message, wm::kSize);
  EXPECT_EQ(seen[2].wParam, wm::kSizeMinimized);
  EXPECT_EQ(seen[3].wParam, wm::kSizeRestored);
  EXPECT_EQ(seen[4].wParam, wm::kSizeMaximized);

  // Closing: the default procedure destroys the window, which hears its destroy message first.
  sdl_inject::Window(SDL_WINDOWEVENT_CLOSE);
  seen = Pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, wm::kClose);
  EXPECT_EQ(seen[1].message, wm::kDestroy);
  EXPECT_FALSE(sysWindowExists());
}

// SIGTERM and SIGINT close the window as the player would; a signal the process was started with
// ignored stays ignored. A second request soon after the first (a process and then its group
// signalled) is the same request, in one log line; a later one, or Ctrl+C pressed again in the
// terminal (a SIGINT from the kernel), ends the process at once.
TEST_F(Window, ATerminationRequestClosesTheWindowAndOnlyALaterOneOrAKeyboardOneEndsTheProcess) {
  // Handed to the watcher as the time within which a repeated request counts as the same one. The
  // last death test waits 100 ms longer than this to get past it.
  constexpr int kBurstMs = 300;
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  // The actions found at the start. SIGINT is changed by the test itself, so the test puts it back
  // at the end; for SIGTERM the saved action is there to compare with what the watcher restores.
  struct sigaction before {}, termBefore {};
  ASSERT_EQ(::sigaction(SIGINT, &ignored, &before), 0);
  ::sigaction(SIGTERM, nullptr, &termBefore);
  sysWatchTerminationRequests(kBurstMs);
  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN) << "started with SIGINT ignored (nohup, a background job)";
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  ::sigaction(SIGINT, &byDefault, nullptr);  // as from a terminal
  // The watcher found SIGINT ignored when it started and left it alone. It has to be stopped and
  // started again to take the signal over now that its action is the default.
  sysStopWatchingTerminationRequests();
  sysWatchTerminationRequests(kBurstMs);

  EXPECT_TRUE(Pump().empty());
  testing_support::LogCapture log;
  ::raise(SIGTERM);
  // The signal has only been noted so far. The window hears of it when the next Pump fetches
  // messages, which turns the request into kClose.
  EXPECT_EQ(sysTerminationRequested(), SIGTERM);
  ::raise(SIGTERM);  // the group's copy, at once
  ::raise(SIGINT);   // kill(2) of SIGINT, not the terminal's
  std::vector<SysMessage> seen = Pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, wm::kClose);
  EXPECT_EQ(seen[1].message, wm::kDestroy);
  EXPECT_FALSE(sysWindowExists());
  // Pump has already taken the request, so none is left to take. The signal number is kept apart
  // from that and is reset to 0 only when the watching stops.
  EXPECT_EQ(sysTakeTerminationRequest(), 0) << "taken once";
  EXPECT_EQ(sysTerminationRequested(), SIGTERM) << "and remembered";
  size_t same = 0;
  // Adds one for each line that holds the text, as a true comparison counts as 1.
  for (const std::string& line : log.Lines()) same += line.find("taken as the same request") != std::string::npos;
  EXPECT_EQ(same, 1u) << "one line for the burst: " << testing::PrintToString(log.Lines());

  // In this style the child starts the test program afresh and runs this test again up to the
  // death statement. It therefore has its own first SIGTERM and closed window behind it when the
  // statement runs.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The signal is queued by hand because raise would mark it as sent by a process. Linux lets a
  // process use a code such as SI_KERNEL only towards itself, hence its own pid.
  EXPECT_EXIT(
      {
        siginfo_t info{};  // what the terminal's driver sends on Ctrl+C
        info.si_signo = SIGINT;
        info.si_code = SI_KERNEL;
        ::syscall(SYS_rt_sigqueueinfo, ::getpid(), SIGINT, &info);
      },
      ::testing::KilledBySignal(SIGINT), "");
  // 300 + 100 ms after the first request the burst is over, so this SIGTERM counts as a new one
  // and ends the child by that very signal.
  EXPECT_EXIT(
      {
        std::this_thread::sleep_for(std::chrono::milliseconds(kBurstMs + 100));
        ::raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");

  sysStopWatchingTerminationRequests();
  EXPECT_EQ(sysTerminationRequested(), 0);
  ::sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, termBefore.sa_handler) << "the action from before comes back";
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  ::sigaction(SIGINT, &before, nullptr);
}

TEST_F(Window, QueuedMessagesGoWithTheWindowButTheQuitMessageStays) {
  sysPostMessage(wm::kChar, 'x', 0);
  sysPostQuitMessage(3);
  // The waiting character belongs to the window and goes with it. The quit message, posted before
  // the window was destroyed, is still delivered with its exit code 3.
  sysDestroyWindow();
  SysMessage m;
  ASSERT_TRUE(sysPeekMessage(&m));
  EXPECT_EQ(m.message, wm::kQuit);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_FALSE(sysPeekMessage(&m));
  EXPECT_EQ(sysSendMessage(wm::kChar, 'y', 0), 0) << "no window, no procedure";
}

TEST_F(Window, TimersFireOnTheEngineClockAndWaitingMovesTheFakeClock) {
  sysFakeClockEnable(1000);
  // Set at 1000 with a period of 500, so it is due at 1500: nothing at 1499, one message at 1500,
  // and no second one until 2000.
  sysSetTimer(7, 500);
  SysMessage m;
  EXPECT_FALSE(sysPeekMessage(&m));
  sysFakeClockAdvance(499);
  EXPECT_FALSE(sysPeekMessage(&m));
  sysFakeClockAdvance(1);
  ASSERT_TRUE(sysPeekMessage(&m));
  EXPECT_EQ(m.message, wm::kTimer);
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_FALSE(sysPeekMessage(&m)) << "once per period";

  sysWaitMessage();  // nothing but the timer will come: the wait moves the fake clock to it
  EXPECT_EQ(sysGetTickCount(), 2000u);
  ASSERT_TRUE(sysPeekMessage(&m));
  EXPECT_EQ(m.message, wm::kTimer);
  sysKillTimer(7);
  // Ten periods pass without a message, so killing the timer also stops the firings still to come.
  sysFakeClockAdvance(5000);
  EXPECT_FALSE(sysPeekMessage(&m));
}

TEST(WindowMessages, RegisteredNumbersAreStablePerName) {
  const uint32_t a = sysRegisterWindowMessage("first name");
  const uint32_t b = sysRegisterWindowMessage("second name");
  EXPECT_GE(a, wm::kFirstRegistered);
  EXPECT_NE(a, b);
  // Asking again for a known name returns its first number instead of using up a new one, while an
  // empty name gets 0, which lies outside the registered range.
  EXPECT_EQ(sysRegisterWindowMessage("first name"), a);
  EXPECT_EQ(sysRegisterWindowMessage(""), 0u);
}

TEST(WindowParams, SignedHalvesRoundTrip) {
  // A negative low half is the hard case: -3 widened to 32 bits is 0xFFFFFFFD, and unless it is
  // cut to 16 bits before the halves are joined it overwrites the high one.
  const int64_t p = sysMakeParam(-3, -32768);
  EXPECT_EQ(sysParamLow(p), -3);
  EXPECT_EQ(sysParamHigh(p), -32768);
  EXPECT_EQ(sysParamLow(sysMakeParam(1023, 767)), 1023);
  EXPECT_EQ(sysParamHigh(sysMakeParam(1023, 767)), 767);
}

}  // namespace

namespace {

// The desktop's logical scale: a drawable larger than the window (a scaled desktop), else the
// font DPI the desktop sets (X11's Xft.dpi) over 96, else 1.
TEST(WindowDpi, TheScaleIsTheDrawableOverTheWindowElseTheDesktopsFontDpi) {
  const struct {
    int drawable, window;
    // Zero or less means that the desktop sets no DPI. The drawable wins where it is larger than
    // the window, so 2048 over 1024 is 2 even with 96 DPI set; a window size of 0 gives 1 and not
    // a division by zero. A DPI under 96 gives a scale under 1.
    float xftDpi;
    float scale;
  } cases[] = {
      {2048, 1024, 0.0f, 2.0f},  {2048, 1024, 96.0f, 2.0f}, {1024, 1024, 144.0f, 1.5f},
      {1024, 1024, 92.0f, 92.0f / 96}, {1024, 1024, 0.0f, 1.0f}, {0, 0, 0.0f, 1.0f},
      {1024, 1024, -5.0f, 1.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(sysDpiScaleFrom(c.drawable, c.window, c.xftDpi), c.scale)
        << c.drawable << "/" << c.window << " " << c.xftDpi;
  }
  EXPECT_EQ(sysParseXftDpi("Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n"), 120.0f);
  EXPECT_EQ(sysParseXftDpi("Xft.dpi: 96.5"), 96.5f);
  EXPECT_EQ(sysParseXftDpi("*.Xft.dpi:\t120\nXcursor.size:\t24\n"), 0.0f) << "only the plain key";
  // A value that is no number gives 0, the same as a missing key or a null string, and
  // sysDpiScaleFrom treats 0 as no DPI set.
  EXPECT_EQ(sysParseXftDpi("Xft.dpi:\tlots\n"), 0.0f);
  EXPECT_EQ(sysParseXftDpi(nullptr), 0.0f);
}

}  // namespace

// The driver's libraries are loaded beside the display's opening only for X11. Nothing else of the
// test program loads the GLX libraries, so the other driver's case comes first.
bool Loaded(const char* library) {
  // RTLD_NOLOAD yields a handle only for a library that is already in the process, so asking does
  // not load it. The handle still counts as a reference and has to be closed.
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// The events are started alone before the video (the desktop bus is looked for then, before the
// driver's preload holds the loader's lock); the video's end, or its failed start, ends them too.
TEST(VideoStart, TheEventsStartedBeforeTheVideoEndWithIt) {
  // Needs a process in which no SDL subsystem is running, which is why the Window fixture ends the
  // video after each test.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
  ASSERT_TRUE(sysVideoInit());
  EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
  ASSERT_TRUE(sysVideoInit());  // up already: nothing more is started
  // One call ends the video although it was started twice: the starts are not counted.
  sysVideoDone();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);

  // Copied into a string, since setenv may invalidate the pointer that getenv returned.
  const std::string was = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(sysVideoInit());
  ::setenv("SDL_VIDEODRIVER", was.c_str(), 1);
  // The failed start must take down the events that were started ahead of the video as well.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
  ASSERT_TRUE(sysVideoInit());  // a later start still works
  sysVideoDone();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

TEST(DriverPreload, AnotherVideoDriverLoadsNothing) {
  ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
  ASSERT_TRUE(sysVideoInit());
  // Waiting comes before the check, as a preload still under way would pass it without proving
  // anything.
  gfxFinishDriverPreload();
  EXPECT_FALSE(Loaded("libGLX_mesa.so.0"));
  sysVideoDone();
}

TEST(DriverPreload, ForX11TheGlxLibrariesAreLoadedOnAHelperThread) {
  const std::string was = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  // Without this the checks at the end would hold even if the preload did nothing.
  ASSERT_FALSE(Loaded("libGLX_mesa.so.0"));
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  gfxStartDriverPreload();
  gfxStartDriverPreload();  // while it loads: nothing more
  // Returns once the helper thread is done, so the libraries can be looked for right after it. The
  // old driver name is put back only then, when the preload no longer needs it.
  gfxFinishDriverPreload();
  ::setenv("SDL_VIDEODRIVER", was.c_str(), 1);
  EXPECT_TRUE(Loaded("libGL.so.1"));
  EXPECT_TRUE(Loaded("libGLX_mesa.so.0"));
  gfxFinishDriverPreload();  // again: nothing to wait for
}
