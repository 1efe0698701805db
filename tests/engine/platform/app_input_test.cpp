// The window procedure driven through SDL: what a user does at the keyboard, mouse and joystick
// reaches the game's input routine as application events.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/app/app_events.h"
#include "engine/app/app_services_testing.h"
#include "engine/app/input_testing.h"
#include "engine/app/window.h"
#include "engine/app/window_state_testing.h"
#include "engine/platform/sys_joystick.h"
#include "engine/platform/sys_window.h"
#include "tests/engine/platform/sdl_inject.h"

namespace {

using Event = std::tuple<int32_t, int32_t, int32_t>;  // message, argument, value

std::vector<Event> g_events;
std::vector<std::string> g_calls;  // graphics and sound entry points the procedure called
// The game view that the fake services report. At 0 x 0, as SetUp leaves it, presses and moves
// still get through; the drag test sets a real size to have an edge to cross.
int g_viewWidth = 0, g_viewHeight = 0;
int g_offsetX = 0;

void Record(int32_t message, int32_t argument, int32_t value) { g_events.emplace_back(message, argument, value); }

// Starts from the services in place and replaces only those the tests steer or watch; the rest
// stay as they are.
AppServices FakeServices() {
  AppServices s = appServices();
  s.grWindowToGameX = [](int x) { return x - g_offsetX; };
  s.grWindowToGameY = [](int y) { return y; };
  s.grGetVideoMode = [](int* w, int* h, int* depth, int* full) {
    *w = g_viewWidth;
    *h = g_viewHeight;
    *depth = 32;
    *full = 0;
  };
  s.grDumpStatistics = [] { g_calls.push_back("grDumpStatistics"); };
  s.grReloadDeviceObjects = [] { g_calls.push_back("grReloadDeviceObjects"); };
  s.grEndFrameNoBars = [] { g_calls.push_back("grEndFrame"); };
  s.sndDBGOut = [] { g_calls.push_back("sndDBGOut"); };
  s.sndPauseAll = [](int resume) { g_calls.push_back(resume ? "sndPauseAll(1)" : "sndPauseAll(0)"); };
  return s;
}

// Each test injects SDL events and calls Pump, which lets appWindowProc handle them and returns
// what Record collected. The application state is global, so SetUp and TearDown both reset it and
// no test builds on what another left behind.
class AppInput : public ::testing::Test {
 protected:
  void SetUp() override {
    appResetState();
    appResetInput();
    appSetServices(FakeServices());
    g_events.clear();
    g_calls.clear();
    g_viewWidth = g_viewHeight = g_offsetX = 0;
    AppState& s = appState();
    s.windowName = "input test";
    s.input = Record;
    // Events are dropped while this flag is off, as the last test shows.
    s.loopRunning = true;
    SysWindowDesc desc;
    desc.title = s.windowName;
    // The drag test counts on this width: its x of 900 lies outside the window.
    desc.clientWidth = 800;
    desc.clientHeight = 600;
    desc.proc = appWindowProc;
    ASSERT_TRUE(sysCreateWindow(desc));
    // Throws away whatever the creation of the window sent, so a test sees only its own events.
    Pump();
  }
  void TearDown() override {
    // The window goes first, while the state and services its procedure uses are still in place.
    sysDestroyWindow();
    appResetInput();
    appResetState();
    appResetServices();
    sysVideoDone();
  }

  // Dispatches every waiting message and returns the events the game received.
  static std::vector<Event> Pump() {
    SysMessage m;
    while (sysPeekMessage(&m)) sysDispatchMessage(m);
    std::vector<Event> out;
    out.swap(g_events);
    return out;
  }

  // The events without the pointer-over-window ones.
  static std::vector<Event> PumpInput() {
    std::vector<Event> out;
    for (const Event& e : Pump()) {
      if (e != Event{appevent::kWindow, appevent::kPointerOver, 1}) out.push_back(e);
    }
    return out;
  }

  static int32_t At(int x, int y) { return appPackPosition(x, y); }
};

TEST_F(AppInput, KeysMouseWheelAndCharactersArriveAsEventsWithVirtualKeys) {
  sdl_inject::Type(SDL_SCANCODE_A, 'a');
  // One key gives press, character and release, in that order. The value holds a repeat count of 1
  // in the low word and the scan code 0x1E in bits 16 to 23; the release sets bits 30 and 31 as
  // well, which turns 0x001E0001 into 0xC01E0001.
  EXPECT_EQ(Pump(), (std::vector<Event>{{256, 'A', 0x001E0001}, {258, 'a', 0x001E0001}, {257, 'A', static_cast<int32_t>(0xC01E0001)}}));

  sdl_inject::Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);  // Alt+Enter: bit 29 tells the Alt
  std::vector<Event> events = Pump();
  ASSERT_EQ(events.size(), 1u) << "no character while Alt is held";
  EXPECT_EQ(std::get<1>(events[0]), 13);
  EXPECT_EQ(std::get<2>(events[0]) & (1 << 29), 1 << 29);

  g_offsetX = 10;  // a game view that starts 10 pixels into the window
  sdl_inject::Motion(30, 40);
  sdl_inject::Button(true, SDL_BUTTON_LEFT, 5, 41);
  sdl_inject::Button(false, SDL_BUTTON_LEFT, 6, 42);
  sdl_inject::Button(true, SDL_BUTTON_RIGHT, 50, 60);
  sdl_inject::Button(false, SDL_BUTTON_RIGHT, 50, 60);
  sdl_inject::Button(true, SDL_BUTTON_MIDDLE, 50, 60);
  sdl_inject::Button(false, SDL_BUTTON_MIDDLE, 50, 60);
  // Each move and press is preceded by the pointer-over event {0, 3, 1}, a release is not. The
  // buttons count as 1, 2 and 4, and the move carries 0 because none is held.
  EXPECT_EQ(Pump(), (std::vector<Event>{{0, 3, 1},
                                        {512, 0, At(20, 40)},
                                        {0, 3, 1},
                                        {256, 1, At(0, 41)},  // x clamped to 0 from below
                                        {257, 1, At(0, 42)},
                                        {0, 3, 1},
                                        {256, 2, At(40, 60)},
                                        {257, 2, At(40, 60)},
                                        {0, 3, 1},
                                        {256, 4, At(40, 60)},
                                        {257, 4, At(40, 60)}}));

  int wx = 0, wy = 0;
  sysGetWindowPosition(&wx, &wy);
  // One notch down is -120, 0xFF88 in the high word. The place is in screen coordinates, so the
  // window's position is added and the game view offset of 10 plays no part.
  sdl_inject::Wheel(-1.0f, 7, 8);
  EXPECT_EQ(Pump(), (std::vector<Event>{{522, static_cast<int32_t>(0xFF880000), At(wx + 7, wy + 8)}}));
}

TEST_F(AppInput, ADoubleClickArrivesAsASecondPress) {
  sdl_inject::Button(true, SDL_BUTTON_LEFT, 100, 100, 1);
  sdl_inject::Button(false, SDL_BUTTON_LEFT, 100, 100, 1);
  sdl_inject::Button(true, SDL_BUTTON_LEFT, 100, 100, 2);
  sdl_inject::Button(false, SDL_BUTTON_LEFT, 100, 100, 2);
  const int32_t p = At(100, 100);
  EXPECT_EQ(PumpInput(), (std::vector<Event>{{256, 1, p}, {257, 1, p}, {256, 1, p}, {257, 1, p}}));
}

TEST_F(AppInput, DraggingOutOfTheGameViewGivesOneReleaseAndNoMovesUntilThePointerReturns) {
  g_viewWidth = 800;
  g_viewHeight = 600;
  sdl_inject::Button(true, SDL_BUTTON_LEFT, 100, 100);
  sdl_inject::Motion(300, 100);
  sdl_inject::Motion(900, 100);  // out of the window (the capture still brings it)
  sdl_inject::Motion(950, 120);  // further out: the capture is gone, the window hears nothing
  sdl_inject::Motion(1000, 130);
  // The release carries the place outside the view, 900, and no move goes with it. The moves to
  // 950 and 1000 leave no trace.
  EXPECT_EQ(PumpInput(), (std::vector<Event>{{256, 1, At(100, 100)}, {512, 1, At(300, 100)}, {257, 1, At(900, 100)}}));
  EXPECT_FALSE(sysHasCapture());

  sdl_inject::Motion(200, 100);  // back in, the button still held
  EXPECT_EQ(PumpInput(), (std::vector<Event>{{512, 1, At(200, 100)}}));
  sdl_inject::Button(false, SDL_BUTTON_LEFT, 200, 100);
  PumpInput();

  // A game view smaller than the window (black bars around it): leaving the view inside the
  // window lets go once as well.
  g_viewWidth = 640;
  g_viewHeight = 480;
  sdl_inject::Button(true, SDL_BUTTON_RIGHT, 100, 100);
  // 700 is past the 640 wide view but inside the 800 wide window, so these moves do reach the
  // procedure, which must send one release and then keep quiet.
  sdl_inject::Motion(700, 100);
  sdl_inject::Motion(720, 100);
  sdl_inject::Motion(740, 500);
  EXPECT_EQ(PumpInput(), (std::vector<Event>{{256, 2, At(100, 100)}, {257, 2, At(700, 100)}}));
}

TEST_F(AppInput, TypedDebugWordsActInsteadOfTheirLastCharacter) {
  struct Case {
    const char* typed;
    const char* call;  // nullptr: nothing is called
  };
  // The leading x shows that a word counts at the end of longer text, the capitals that letter
  // case does not matter. The two ui words and SHOWCURSOR change state instead of calling a
  // service, so their effect is checked after the loop.
  const Case cases[] = {
      {"xgrdbgout", "grDumpStatistics"}, {"GrReload", "grReloadDeviceObjects"}, {"snddbgout", "sndDBGOut"},
      {"filedbgout", nullptr},           {"uibound", nullptr},                   {"uiedit", nullptr},
      {"SHOWCURSOR", nullptr},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    const std::string typed = c.typed;
    for (char ch : typed) {
      const char text[2] = {ch, 0};
      sdl_inject::Text(text);
    }
    std::vector<Event> events = Pump();
    ASSERT_EQ(events.size(), typed.size() - 1) << c.typed << ": all but the last character reach the game";
    for (size_t i = 0; i + 1 < typed.size(); ++i) {
      EXPECT_EQ(events[i], (Event{258, typed[i], 1})) << c.typed;
    }
    if (c.call) {
      EXPECT_EQ(g_calls, std::vector<std::string>{c.call}) << c.typed;
    } else {
      EXPECT_TRUE(g_calls.empty()) << c.typed;
    }
  }
  EXPECT_FALSE(appState().cursorShown) << "showcursor toggled the cursor off";
  EXPECT_FALSE(appDebugUiBound()) << "uibound on, then uiedit toggled it back";
  EXPECT_TRUE(appDebugUiEdit());

  sdl_inject::Text("t");  // the ring moved on: the word does not act a second time
  EXPECT_EQ(Pump().size(), 1u);
}

TEST_F(AppInput, JoystickButtonsAndAxesBecomeKeyEvents) {
  ASSERT_TRUE(sysJoystickInit());
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  // At rest the position is the centre plus one (SDL's 0 is 32768 of 0..65535; the centre is 32767).
  appDetectJoystick();
  ASSERT_TRUE(appJoystickPresent());

  // A value set on the virtual stick becomes an event only through a poll, so each step sets one
  // value and polls once.
  auto poll = [&] {
    appPollJoystick();
    return Pump();
  };
  EXPECT_TRUE(poll().empty()) << "resting: nothing";

  const std::pair<int, int32_t> buttons[] = {{0, 10}, {1, 11}, {2, 14}, {3, 15}};
  for (auto [button, key] : buttons) {
    SDL_JoystickSetVirtualButton(stick, button, SDL_PRESSED);
    EXPECT_EQ(poll(), (std::vector<Event>{{256, key, 15}})) << "button " << button;
    SDL_JoystickSetVirtualButton(stick, button, SDL_RELEASED);
    EXPECT_EQ(poll(), (std::vector<Event>{{257, key, 15}})) << "button " << button;
  }

  // Positions relative to the centre 32767: SDL value v is position v + 32768.
  SDL_JoystickSetVirtualAxis(stick, 0, -1);  // exactly the centre
  EXPECT_TRUE(poll().empty());
  SDL_JoystickSetVirtualAxis(stick, 0, 19);  // 20 above the centre
  EXPECT_TRUE(poll().empty());
  // There is no such tolerance on this side: 20 above stays silent, 1 below is already low.
  SDL_JoystickSetVirtualAxis(stick, 0, -2);  // 1 below the centre: low
  EXPECT_EQ(poll(), (std::vector<Event>{{256, 59, 15}}));
  // One poll has to report both changes, with the old direction's key let go before the new one is
  // pressed.
  SDL_JoystickSetVirtualAxis(stick, 0, 32767);  // from low straight to high
  EXPECT_EQ(poll(), (std::vector<Event>{{257, 59, 0}, {256, 58, 15}}));
  // SDL's 0 is position 32768, 1 above the centre, so the axis counts as centred and only the
  // release comes.
  SDL_JoystickSetVirtualAxis(stick, 0, 0);
  EXPECT_EQ(poll(), (std::vector<Event>{{257, 58, 0}}));
  SDL_JoystickSetVirtualAxis(stick, 1, -32768);
  EXPECT_EQ(poll(), (std::vector<Event>{{256, 60, 15}}));
  SDL_JoystickSetVirtualAxis(stick, 1, 32767);
  EXPECT_EQ(poll(), (std::vector<Event>{{257, 60, 0}, {256, 61, 15}}));

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  appForgetJoystick();
}

TEST_F(AppInput, SimulatedTouchesFollowTheMouseOrTheHeldDigitKeys) {
  appState().touchMode = 1;
  sdl_inject::Button(true, SDL_BUTTON_LEFT, 10, 20);
  sdl_inject::Motion(11, 21);
  sdl_inject::Button(false, SDL_BUTTON_LEFT, 12, 22);
  sdl_inject::Motion(13, 23);  // no touch without the button
  // Each touch event (769 begin, 770 move, 771 end) comes just before the mouse event of the same
  // action.
  EXPECT_EQ(PumpInput(), (std::vector<Event>{{769, 1, At(10, 20)},
                                             {256, 1, At(10, 20)},
                                             {770, 1, At(11, 21)},
                                             {512, 1, At(11, 21)},
                                             {771, 1, At(12, 22)},
                                             {257, 1, At(12, 22)},
                                             {512, 0, At(13, 23)}}));

  appState().touchMode = 2;
  sdl_inject::Key(true, SDL_SCANCODE_1, SDLK_1);
  // The digits are held before the button goes down, since the press begins one touch for each
  // held key.
  sdl_inject::Key(true, SDL_SCANCODE_2, SDLK_2);
  sdl_inject::Button(true, SDL_BUTTON_LEFT, 30, 30);
  // Touch 2 gets no end event of its own when its key is let go; it just falls silent.
  sdl_inject::Key(false, SDL_SCANCODE_1, SDLK_1);
  sdl_inject::Motion(31, 31);
  sdl_inject::Button(false, SDL_BUTTON_LEFT, 32, 32);
  std::vector<Event> touches;
  for (const Event& e : PumpInput()) {
    if (std::get<0>(e) >= 769) touches.push_back(e);
  }
  // Keys 1 and 2 begin touches 2 and 3; after key 1 is let go only key 2's touch moves and ends.
  EXPECT_EQ(touches, (std::vector<Event>{{769, 2, At(30, 30)}, {769, 3, At(30, 30)}, {770, 3, At(31, 31)},
                                         {771, 3, At(32, 32)}}));
}

TEST_F(AppInput, ActivityAndWindowChangesReachTheGameAndTheSound) {
  sdl_inject::Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(Pump(), (std::vector<Event>{{0, 4, 0}}));
  // The sound is paused before the frame is ended, and the order of the calls is part of the
  // check.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"sndPauseAll(0)", "grEndFrame"}));
  EXPECT_FALSE(appIsActive());
  sdl_inject::Window(SDL_WINDOWEVENT_FOCUS_LOST);  // no change: no event
  EXPECT_TRUE(Pump().empty());
  sdl_inject::Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  sdl_inject::Window(SDL_WINDOWEVENT_MINIMIZED);
  sdl_inject::Window(SDL_WINDOWEVENT_MAXIMIZED);
  sdl_inject::Window(SDL_WINDOWEVENT_LEAVE);
  // Minimizing counts as inactive and maximizing as active. Maximizing also sends {0, 6, 0}, and
  // the pointer leaving gives the pointer event with value 0.
  EXPECT_EQ(Pump(), (std::vector<Event>{{0, 4, 1}, {0, 4, 0}, {0, 4, 1}, {0, 6, 0}, {0, 3, 0}}));
}

TEST_F(AppInput, EventsBeforeTheLoopRunsAreDropped) {
  appState().loopRunning = false;
  sdl_inject::Type(SDL_SCANCODE_B, 'b');
  sdl_inject::Button(true, SDL_BUTTON_LEFT, 1, 1);
  // Posted straight to the application and not through the window, so the flag has to stop this
  // way in too.
  appPostEvent(0, appevent::kGraphicsReset, 0);
  EXPECT_TRUE(Pump().empty());
}

}  // namespace
