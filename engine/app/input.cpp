/*
 * Translates window messages, and a joystick's state, into the application events the game's input
 * routine receives. appWindowProc sorts the messages and appPostEvent delivers the result, but not
 * before the message loop runs. Joystick changes take the same road: appPollJoystick sends them to
 * the window as key messages, so the game sees ordinary presses and releases. The InputState
 * behind In() carries what must be remembered between messages, such as typed characters,
 * simulated touches and the last joystick reading; appDetectJoystick has to succeed before polling
 * does anything.
 */
#include "engine/app/input.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/app/app_events.h"
#include "engine/app/app_services.h"
#include "engine/app/input_testing.h"
#include "engine/app/window.h"
#include "engine/app/window_state.h"
#include "engine/platform/sys_joystick.h"
#include "engine/platform/sys_keys.h"
#include "engine/platform/sys_window.h"
#include "runtime/log.h"
#include "runtime/text.h"

namespace {

constexpr size_t kRingChars = 31;

// The window procedure's own state.
struct InputState {
  // Typed debug words: the typed-character ring and the two flags that words toggle.
  char ring[kRingChars + 1] = {};  // the last characters typed, oldest first
  size_t ringLength = 0;
  bool uiBound = false;
  bool uiEdit = false;

  // Simulated touches: the mouse (mode 1) or a held digit key (mode 2) and its touch id.
  struct Touch {
    int key;
    int32_t id;
  };
  std::vector<Touch> touches;
  // Raised before use, so the first touch has id 1, and an id is not given out again until
  // appResetInput.
  int32_t touchCounter = 0;

  // Buttons already released because the pointer left the game view while they were held.
  uint64_t releasedOutside = 0;

  // The joystick.
  int8_t joyDevice = -1;
  SysJoyInfo joyPrevious;
  SysJoyCaps joyCaps;
};

InputState& In() {
  static InputState state;
  return state;
}

// ---- typed debug words ----

void PushTyped(char c) {
  InputState& in = In();
  // A full ring loses its oldest character to make room. The ranges overlap, hence memmove.
  if (in.ringLength == kRingChars) {
    std::memmove(in.ring, in.ring + 1, kRingChars - 1);
    --in.ringLength;
  }
  in.ring[in.ringLength++] = c;
  in.ring[in.ringLength] = 0;
}

// Only the typed side is folded to lower case, so `word` must be given in lower case. The length
// test keeps `tail` from pointing before the ring while few characters have been typed.
bool TypedEndsWith(const char* word) {
  const InputState& in = In();
  const size_t n = std::strlen(word);
  if (n > kRingChars || n > in.ringLength) return false;
  const char* tail = in.ring + in.ringLength - n;
  for (size_t i = 0; i < n; ++i) {
    if (strFoldAscii(tail[i]) != word[i]) return false;
  }
  return true;
}

// The first debug word that the typed characters end with acts; true when one did.
bool DebugWord() {
  const AppServices& sv = appServices();
  InputState& in = In();
  if (TypedEndsWith("grdbgout")) {
    sv.grDumpStatistics();
  } else if (TypedEndsWith("grreload")) {
    sv.grReloadDeviceObjects();
  } else if (TypedEndsWith("snddbgout")) {
    sv.sndDBGOut();
  } else if (TypedEndsWith("filedbgout")) {
    // nothing to dump
  } else if (TypedEndsWith("uibound")) {
    in.uiBound = !in.uiBound;
  } else if (TypedEndsWith("uiedit")) {
    // Both flags flip, each from its own state: with uiBound on and uiEdit off, typing the word
    // leaves uiBound off and uiEdit on.
    in.uiEdit = !in.uiEdit;
    in.uiBound = !in.uiBound;
  } else if (TypedEndsWith("showcursor")) {
    appShowCursor(!appState().cursorShown);
  } else {
    return false;
  }
  return true;
}

// ---- positions ----

struct GamePoint {
  int x;
  int y;
};

GamePoint ToGame(int64_t lParam) {
  const AppServices& sv = appServices();
  return {sv.grWindowToGameX(sysParamLow(lParam)), sv.grWindowToGameY(sysParamHigh(lParam))};
}

int32_t Packed(GamePoint p) { return appPackPosition(p.x, p.y); }
// A position left of the view is reported at its edge: (-5, 40) becomes (0, 40). The vertical
// coordinate is passed as it is; touches use Packed and keep a negative x.
int32_t PackedClamped(GamePoint p) { return appPackPosition(std::max(p.x, 0), p.y); }

// ---- touch simulation ----

enum class TouchStep { Begin, Move, End };

// Begins, moves or ends the touches that the current mode ties to the mouse. In mode 2 each digit
// key held down is a touch of its own, so several can run at once, all at the pointer's position.
void SimulateTouch(TouchStep step, int64_t lParam) {
  const int mode = appState().touchMode;
  if (mode != 1 && mode != 2) return;
  InputState& in = In();
  const int32_t position = Packed(ToGame(lParam));
  std::vector<int> keys;
  if (mode == 1) {
    keys.push_back(0);  // the mouse itself
  } else {
    for (int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
      const auto key = static_cast<uint8_t>(vk::k0 + digit);
      if (sysIsKeyDown(key)) keys.push_back(key);
    }
  }
  for (int key : keys) {
    auto touch = std::find_if(in.touches.begin(), in.touches.end(), [key](const InputState::Touch& t) { return t.key == key; });
    const bool has = touch != in.touches.end();
    // A begin for a key that already has a touch, and a move or end for one that has none, match
    // no branch and post nothing; a key thus has at most one touch.
    if (step == TouchStep::Begin && !has) {
      const int32_t id = ++in.touchCounter;
      in.touches.insert(in.touches.begin(), {key, id});
      appPostEvent(appevent::kTouchBegin, id, position);
    } else if (step == TouchStep::Move && has) {
      appPostEvent(appevent::kTouchMove, touch->id, position);
    } else if (step == TouchStep::End && has) {
      // The id is copied first because erasing makes `touch` invalid. The touch is gone from the
      // list before the game hears of its end.
      const int32_t id = touch->id;
      in.touches.erase(touch);
      appPostEvent(appevent::kTouchEnd, id, position);
    }
  }
}

// ---- mouse ----

struct Button {
  uint64_t flag;
  int32_t code;
};
constexpr Button kButtons[] = {{wm::kMkLButton, appevent::kLeftButton},
                               {wm::kMkRButton, appevent::kRightButton},
                               {wm::kMkMButton, appevent::kMiddleButton}};

int32_t ButtonOf(uint32_t message) {
  switch (message) {
    case wm::kLButtonDown:
    case wm::kLButtonUp:
    case wm::kLButtonDoubleClick: return appevent::kLeftButton;
    case wm::kRButtonDown:
    case wm::kRButtonUp:
    case wm::kRButtonDoubleClick: return appevent::kRightButton;
    // Stands for the three middle-button messages; callers pass nothing but button messages.
    default: return appevent::kMiddleButton;
  }
}

uint64_t FlagOf(int32_t button) {
  return button == appevent::kLeftButton ? wm::kMkLButton
                                         : (button == appevent::kRightButton ? wm::kMkRButton : wm::kMkMButton);
}

void OnMouseMove(uint64_t flags, int64_t lParam) {
  SimulateTouch(TouchStep::Move, lParam);
  AppState& s = appState();
  InputState& in = In();
  const GamePoint p = ToGame(lParam);
  // Keeps just the buttons still held. If the left one was let go and is pressed again, leaving
  // the view reports its release anew.
  in.releasedOutside &= flags;  // a button let go since is forgotten
  if (!s.fullScreen) {
    int width = 0, height = 0, depth = 0, full = 0;
    appServices().grGetVideoMode(&width, &height, &depth, &full);
    // Before grInit the mode is 0 by 0 and the test is skipped, so moves are reported unchecked.
    // The edge itself counts as inside: at width 800, x = 800 is reported and 801 is outside.
    if (width > 0 && height > 0 && (p.x < 0 || p.x > width || p.y < 0 || p.y > height)) {
      // Out of the game view: the held buttons are let go, once, and the move is not reported.
      sysReleaseCapture();
      for (const Button& b : kButtons) {
        // The bit in releasedOutside makes this happen once per button, however many moves arrive
        // from outside with the button still held.
        if ((flags & b.flag) && !(in.releasedOutside & b.flag)) {
          in.releasedOutside |= b.flag;
          appPostEvent(appevent::kRelease, b.code, PackedClamped(p));
        }
      }
      return;
    }
  }
  appPostEvent(appevent::kMove, static_cast<int32_t>(flags), PackedClamped(p));
}

void OnButtonDown(uint32_t message, int64_t lParam) {
  const int32_t button = ButtonOf(message);
  if (button == appevent::kLeftButton) SimulateTouch(TouchStep::Begin, lParam);
  // A new press may be released outside again, even if no move came since the last time.
  In().releasedOutside &= ~FlagOf(button);
  // With the capture the window goes on receiving the mouse beyond its border, so OnMouseMove can
  // notice that the pointer left the view.
  sysSetCapture();
  appPostEvent(appevent::kPress, button, PackedClamped(ToGame(lParam)));
}

void OnButtonUp(uint32_t message, int64_t lParam) {
  const int32_t button = ButtonOf(message);
  sysReleaseCapture();
  if (button == appevent::kLeftButton) SimulateTouch(TouchStep::End, lParam);
  appPostEvent(appevent::kRelease, button, PackedClamped(ToGame(lParam)));
}

// ---- activity and the single-instance answer ----

// Sets the active flag and pauses or resumes the sounds; true when the flag changed.
bool UpdateActive(bool active) {
  AppState& s = appState();
  appServices().sndPauseAll(active ? 1 : 0);
  const bool changed = active != s.active;
  s.active = active;
  return changed;
}

void PostActivity(bool active) { appPostEvent(appevent::kWindow, appevent::kActivity, active ? 1 : 0); }

// Another copy of the game was started (and answered on the channel's thread): we come to the
// front, as that copy would have brought us.
int64_t ComeToTheFront() {
  kqLog("app", "another copy of the game was started; this window comes to the front");
  sysRestoreWindow();
  sysRaiseWindow();
  return 0;
}

// ---- joystick ----

void SendKey(bool down, int32_t key, int64_t param) {
  // Going through the window gives joystick keys the same handling in appWindowProc as keys from
  // the keyboard.
  sysSendMessage(down ? wm::kKeyDown : wm::kKeyUp, static_cast<uint64_t>(key), param);
}

enum class AxisZone { Low, Middle, High };

AxisZone Zone(uint32_t position, uint32_t centre) {
  // Signed 64-bit arithmetic, because the unsigned difference would wrap to a huge value for a
  // position below the centre. With centre 100, 99 is Low, 100 to 131 Middle and 132 High.
  const int64_t d = static_cast<int64_t>(position) - static_cast<int64_t>(centre);
  if (d < 0) return AxisZone::Low;
  return d >= 32 ? AxisZone::High : AxisZone::Middle;
}

void Axis(uint32_t before, uint32_t now, uint32_t centre, int32_t lowKey, int32_t highKey) {
  const AxisZone was = Zone(before, centre);
  const AxisZone is = Zone(now, centre);
  if (was == is) return;
  // Releases are sent before presses: a jump from Low to High lets lowKey go and then presses
  // highKey, so the two are not held together. Staying within a zone sends nothing.
  if (was == AxisZone::High) SendKey(false, highKey, 0);
  if (was == AxisZone::Low) SendKey(false, lowKey, 0);
  if (is == AxisZone::Low) SendKey(true, lowKey, 15);
  if (is == AxisZone::High) SendKey(true, highKey, 15);
}

}  // namespace

void appPostEvent(int32_t message, int32_t argument, int32_t value) {
  const AppState& s = appState();
  // Events that arrive while the window is being made or after the loop has ended are dropped, as
  // are those without an input routine.
  if (s.loopRunning && s.input) s.input(message, argument, value);
}

// Cases that return have dealt with the message themselves; those that break let the system's
// default handling follow.
int64_t appWindowProc(uint32_t message, uint64_t wParam, int64_t lParam) {
  AppState& s = appState();
  const AppServices& sv = appServices();
  // The number is held in a variable, so it cannot be a case label. Zero means that none is set
  // and must not match a real message 0.
  if (s.instanceMessage != 0 && message == s.instanceMessage) return ComeToTheFront();
  switch (message) {
    case wm::kDestroy:
      // The position has to be read here, while the window still exists; the quit message then
      // ends the loop.
      if (!s.fullScreen) sysGetWindowPosition(&s.x, &s.y);
      sysPostQuitMessage(0);
      return 0;
    case wm::kSize: {
      const bool active = wParam != wm::kSizeMinimized && wParam != wm::kSizeMaxHide;
      if (UpdateActive(active)) PostActivity(active);
      if (wParam == wm::kSizeMaximized) appPostEvent(appevent::kWindow, appevent::kMaximised, 0);
      break;
    }
    case wm::kPaint:
    case wm::kEraseBackground: return 0;
    case wm::kActivateApp: {
      const bool active = wParam == 1 || wParam == 2;
      const bool changed = UpdateActive(active);
      if (!active) sv.grEndFrameNoBars();
      if (changed) PostActivity(active);
      return 0;
    }
    case wm::kDisplayChange:
      if (!s.cursorFile.empty()) appSetCursorFromFile(s.cursorFile.c_str());
      break;
    case wm::kSetCursor:
      // This message comes with nearly every pointer movement, so the file is loaded again only
      // when some other cursor has taken over.
      if (!s.cursorFile.empty() && sysGetCursor() != s.cursor) appSetCursorFromFile(s.cursorFile.c_str());
      appPostEvent(appevent::kWindow, appevent::kPointerOver, 1);
      break;
    case wm::kNcMouseMove: appPostEvent(appevent::kWindow, appevent::kPointerOver, 0); break;
    case wm::kKeyDown:
    case wm::kSysKeyDown:
      appPostEvent(appevent::kPress, static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
      // The default handling of the Alt key would activate the window menu and take the keyboard
      // from the game. The press has been posted already.
      if (message == wm::kSysKeyDown && wParam == vk::kMenu) return 0;
      break;
    case wm::kKeyUp:
    case wm::kSysKeyUp:
      appPostEvent(appevent::kRelease, static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
      break;
    case wm::kChar:
      PushTyped(static_cast<char>(wParam & 0xFF));
      // The character that completes a debug word is kept from the game; the ones before it were
      // delivered as they were typed.
      if (!DebugWord()) appPostEvent(appevent::kChar, static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
      return 0;
    case wm::kImeChar:
      appPostEvent(appevent::kChar, static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
      return 0;
    case wm::kSysCommand: {
      // The system uses the low four bits of the command for itself, so they are masked off before
      // comparing. Returning here suppresses sizing, moving and the monitor's power saving.
      const uint64_t command = wParam & 0xFFF0;
      if (command == wm::kScSize || command == wm::kScMove || command == wm::kScMonitorPower) return 1;
      break;
    }
    case wm::kTimer:
      if (wParam == kAppKeepAwakeTimer && s.fullScreen && s.active) sysKeepDisplayAwake();
      return 0;
    case wm::kMouseMove: OnMouseMove(wParam, lParam); return 0;
    case wm::kLButtonDown:
    case wm::kRButtonDown:
    case wm::kMButtonDown: OnButtonDown(message, lParam); return 0;
    case wm::kLButtonDoubleClick:
    case wm::kRButtonDoubleClick:
    case wm::kMButtonDoubleClick:
      // The second press of a quick pair arrives as a double click in place of a button-down
      // message. It is passed on as a press so that the game counts both.
      appPostEvent(appevent::kPress, ButtonOf(message), PackedClamped(ToGame(lParam)));
      return 0;
    case wm::kLButtonUp:
    case wm::kRButtonUp:
    case wm::kMButtonUp: OnButtonUp(message, lParam); return 0;
    case wm::kMouseWheel:
      appPostEvent(appevent::kWheel, static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
      return 0;
    case wm::kPowerBroadcast:
      if (wParam == wm::kPbtSuspend) appPostEvent(appevent::kWindow, appevent::kSuspend, 0);
      if (wParam == wm::kPbtResumeAutomatic) appPostEvent(appevent::kWindow, appevent::kResume, 0);
      break;
    default: break;
  }
  return sysDefWindowProc(message, wParam, lParam);
}

void appDetectJoystick() {
  InputState& in = In();
  // Cleared first, so each early return leaves polling switched off.
  in.joyDevice = -1;
  if (!sysJoystickInit() || sysJoyGetNumDevs() == 0) return;
  SysJoyInfo info;
  if (sysJoyGetPos(0, &info)) {
    in.joyDevice = 0;
  } else if (sysJoyGetPos(1, &info)) {
    in.joyDevice = 1;
  } else {
    return;
  }
  // The current reading is the starting point: a button already held now sends no press until it
  // is released and pushed again.
  in.joyPrevious = info;
  sysJoyGetDevCaps(in.joyDevice, &in.joyCaps);
  kqLog("app", "joystick %d in use", in.joyDevice);
}

bool appJoystickPresent() { return In().joyDevice >= 0; }

void appPollJoystick() {
  InputState& in = In();
  SysJoyInfo now;
  // A failed reading leaves joyPrevious alone, so the next good one is compared with the last
  // known state and no change is lost.
  if (in.joyDevice < 0 || !sysJoyGetPos(in.joyDevice, &now)) return;
  static constexpr struct {
    uint32_t bit;
    int32_t key;
  } kJoyButtons[] = {{1, appevent::kJoyButton1}, {2, appevent::kJoyButton2}, {4, appevent::kJoyButton3},
                     {8, appevent::kJoyButton4}};
  for (const auto& b : kJoyButtons) {
    // The exclusive or picks out the changed buttons: from 0101 to 0110 it gives 0011, so button 1
    // is released, button 2 pressed, and button 3, held throughout, sends nothing.
    if ((now.buttons ^ in.joyPrevious.buttons) & b.bit) SendKey((now.buttons & b.bit) != 0, b.key, 15);
  }
  const uint32_t centre = (in.joyCaps.xMax - in.joyCaps.xMin) / 2;
  Axis(in.joyPrevious.x, now.x, centre, appevent::kJoyLeft, appevent::kJoyRight);
  Axis(in.joyPrevious.y, now.y, centre, appevent::kJoyUp, appevent::kJoyDown);
  // Stored last, since the buttons and both axes are compared with the old reading.
  in.joyPrevious = now;
}

void appForgetJoystick() {
  In().joyDevice = -1;
  sysJoystickDone();
}

bool appDebugUiBound() { return In().uiBound; }
bool appDebugUiEdit() { return In().uiEdit; }

void appResetInput() {
  // The joystick is closed before the state is replaced. Touches still open are dropped without an
  // end event, and their ids start again from 1.
  appForgetJoystick();
  In() = InputState{};
}
