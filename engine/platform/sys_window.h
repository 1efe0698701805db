#pragma once
// The engine's main window on SDL2, seen through the message model its window procedure was
// written for.
//
// SDL's events become window messages with the Windows numbers and parameter packing: key messages
// carry the virtual-key code (sys_keys.h) and a parameter with repeat count, scan code, extended,
// context (Alt), previous-state and transition bits; characters arrive as UTF-16 units; mouse
// messages carry the key-state flags and the client position as two signed 16-bit halves. The
// message loop peeks, waits and dispatches as it would on Windows; the default window procedure
// destroys the window on a close message, and destroying it sends the destroy message.
//
// Like Windows, the window only hears the pointer over its client area, unless it has captured the
// mouse: then moves and releases outside reach it too.
//
// There is one main window. Messages, timers and the cursor belong to the main thread.

#include <cstdint>
#include <string>

// Message numbers.
namespace wm {
inline constexpr uint32_t kNull = 0x0000, kDestroy = 0x0002, kSize = 0x0005, kPaint = 0x000F;
inline constexpr uint32_t kClose = 0x0010, kQuit = 0x0012, kEraseBackground = 0x0014;
inline constexpr uint32_t kActivateApp = 0x001C, kSetCursor = 0x0020, kDisplayChange = 0x007E;
inline constexpr uint32_t kNcMouseMove = 0x00A0;
inline constexpr uint32_t kKeyDown = 0x0100, kKeyUp = 0x0101, kChar = 0x0102;
inline constexpr uint32_t kSysKeyDown = 0x0104, kSysKeyUp = 0x0105;
inline constexpr uint32_t kSysCommand = 0x0112, kTimer = 0x0113;
inline constexpr uint32_t kMouseMove = 0x0200;
inline constexpr uint32_t kLButtonDown = 0x0201, kLButtonUp = 0x0202, kLButtonDoubleClick = 0x0203;
inline constexpr uint32_t kRButtonDown = 0x0204, kRButtonUp = 0x0205, kRButtonDoubleClick = 0x0206;
inline constexpr uint32_t kMButtonDown = 0x0207, kMButtonUp = 0x0208, kMButtonDoubleClick = 0x0209;
inline constexpr uint32_t kMouseWheel = 0x020A, kPowerBroadcast = 0x0218, kImeChar = 0x0286;
inline constexpr uint32_t kFirstRegistered = 0xC000;  // sysRegisterWindowMessage hands these out

// Size message kinds (first parameter).
inline constexpr uint64_t kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2, kSizeMaxHide = 4;
// Key-state flags of mouse messages.
inline constexpr uint64_t kMkLButton = 0x01, kMkRButton = 0x02, kMkShift = 0x04, kMkControl = 0x08,
                          kMkMButton = 0x10;
// Hit-test code of the set-cursor message (low half of its second parameter): the client area.
inline constexpr int64_t kHitClient = 1;
// System-command codes (first parameter, low four bits masked off) and power events.
inline constexpr uint64_t kScSize = 0xF000, kScMove = 0xF010, kScMonitorPower = 0xF170;
inline constexpr uint64_t kPbtSuspend = 0x0004, kPbtResumeAutomatic = 0x0012;
}  // namespace wm

// Packs two signed 16-bit halves into a message parameter, and takes them out again.
inline int64_t sysMakeParam(int low, int high) {
  return static_cast<int64_t>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                              (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
inline int sysParamLow(int64_t p) { return static_cast<int16_t>(p & 0xFFFF); }
inline int sysParamHigh(int64_t p) { return static_cast<int16_t>((p >> 16) & 0xFFFF); }

struct SysMessage {
  uint32_t message = wm::kNull;
  uint64_t wParam = 0;
  int64_t lParam = 0;
};

// The window procedure: every message of the window passes through it.
using SysWindowProc = int64_t (*)(uint32_t message, uint64_t wParam, int64_t lParam);

// Video start-up (SDL's video and event subsystems); false with a log line when there is no
// display. The window calls it itself; sysVideoDone ends it once the window is gone.
bool sysVideoInit();
void sysVideoDone();

// The size of the primary display's desktop in pixels; false (and 0 x 0) without video.
bool sysGetScreenSize(int* width, int* height);

struct SysWindowDesc {
  std::string title;  // UTF-8
  int x = 0, y = 0;   // top-left corner of the client area on the desktop
  int clientWidth = 0, clientHeight = 0;
  bool fullScreenStyle = false;  // borderless (full screen is a borderless window over the desktop)
  bool visible = false;          // created hidden; the graphics show it
  SysWindowProc proc = nullptr;
};

// Creates the main window (made for OpenGL drawing). False, with a log line, when there is no
// display or the window cannot be made, or when a main window exists already.
bool sysCreateWindow(const SysWindowDesc& desc);
bool sysWindowExists();
// Sends the destroy message to the window procedure, then destroys the window and its timers.
void sysDestroyWindow();

std::string sysGetWindowTitle();
void sysShowWindow(bool visible);
bool sysWindowVisible();
void sysRestoreWindow();   // out of minimised or maximised state
void sysRaiseWindow();     // to the front, with the keyboard focus
bool sysWindowHasFocus();
bool sysWindowMinimized();
// The window's style: a borderless window (full screen) or a framed one with caption and buttons.
void sysSetWindowFullScreenStyle(bool fullScreen);
bool sysWindowFullScreenStyle();
// The client area's top-left corner on the desktop and its size, in pixels.
void sysGetWindowPosition(int* x, int* y);
void sysSetWindowPosition(int x, int y);
void sysGetClientSize(int* width, int* height);
void sysSetClientSize(int width, int height);
// The desktop's logical scale for the window: its drawable size over its size when the two
// differ (a scaled desktop), else the font DPI the desktop sets (X11's Xft.dpi) divided by 96,
// else 1.0. The display's physical DPI is not used: an ordinary monitor would get 0.96 or 1.06.
float sysGetDpiScale();
// The rule above from its inputs (0 or less: not known).
float sysDpiScaleFrom(int drawableWidth, int windowWidth, float xftDpi);
// The "Xft.dpi" value of an X resource text ("Xft.dpi:\t120\n..."); 0 when it has none.
float sysParseXftDpi(const char* resources);

// Message queue. sysPeekMessage takes the next waiting message (reading SDL's events, due timers
// and single-instance requests first); sysWaitMessage blocks until a message waits (on the fake
// clock it advances the clock instead of sleeping). Posted messages keep their order with the
// window's own.
bool sysPeekMessage(SysMessage* out);
void sysWaitMessage();
void sysPostMessage(uint32_t message, uint64_t wParam, int64_t lParam);
void sysPostQuitMessage(int exitCode);
// Calls the window procedure at once (0 when there is no window procedure).
int64_t sysSendMessage(uint32_t message, uint64_t wParam, int64_t lParam);
int64_t sysDispatchMessage(const SysMessage& message);
// What the window does with a message its procedure leaves alone: a close message destroys the
// window; everything else is ignored (result 0).
int64_t sysDefWindowProc(uint32_t message, uint64_t wParam, int64_t lParam);
// A message number of its own for a name (the same name always gives the same number), from
// wm::kFirstRegistered up; 0 for an empty name.
uint32_t sysRegisterWindowMessage(const char* name);

// Timers: every period the queue receives (timer, id, 0). Setting an id again restarts it.
void sysSetTimer(uint32_t id, uint32_t periodMs);
void sysKillTimer(uint32_t id);

// Mouse capture: while captured, moves and releases outside the client area reach the window.
void sysSetCapture();
void sysReleaseCapture();
bool sysHasCapture();

// Whether a key (virtual-key code) is down, as far as the window's key messages tell.
bool sysIsKeyDown(uint8_t vk);

// Keeps the display and the system awake for about one more minute (the caller repeats it).
void sysKeepDisplayAwake();

// Cursors. The standard arrow is shared and never destroyed. A cursor file is a Windows cursor
// (".cur") or icon (".ico") file; its largest picture is used. A relative file name is found in
// the program folder, '\' and letter case as the engine's names have them.
struct SysCursor;
SysCursor* sysArrowCursor();
SysCursor* sysLoadCursorFromFile(const std::string& path);  // nullptr, with a log line, on failure
void sysDestroyCursor(SysCursor* cursor);
void sysSetCursor(SysCursor* cursor);  // nullptr: the arrow
SysCursor* sysGetCursor();
void sysShowCursor(bool show);

// Window icons, from an icon file (".ico" or ".cur") or from 32-bit RGBA pixels (rows top first).
struct SysIcon;
SysIcon* sysLoadIconFromFile(const std::string& path);
SysIcon* sysCreateIcon(int width, int height, const uint8_t* rgba);
void sysDestroyIcon(SysIcon* icon);
void sysSetWindowIcon(SysIcon* icon);  // nullptr: none
