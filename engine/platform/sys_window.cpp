#include "engine/platform/sys_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <bitset>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/gfx_content.h"
#include "engine/platform/gfx_window.h"
#include "engine/platform/sys_cursor_file.h"
#include "engine/platform/sys_files.h"
#include "engine/platform/sys_folders.h"
#include "engine/platform/sys_instance.h"
#include "engine/platform/sys_keys.h"
#include "engine/platform/sys_terminate.h"
#include "engine/platform/sys_time.h"
#include "engine/platform/sys_window_sdl.h"
#include "runtime/log.h"

struct SysCursor {
  SDL_Cursor* cursor = nullptr;
};

struct SysIcon {
  SDL_Surface* surface = nullptr;
};

namespace {

constexpr uint32_t kAwakeMs = 60000;     // one keep-awake request holds the screen saver this long
constexpr uint32_t kLongestWaitMs = 100;  // the wait looks at the instance channel this often

struct Timer {
  uint32_t id;
  uint32_t period;
  uint32_t due;
};

struct WindowState {
  bool videoUp = false;
  bool eventsUp = false;  // started alone, before the video (sysVideoInit)
  SDL_Window* window = nullptr;
  uint32_t windowId = 0;
  SysWindowProc proc = nullptr;
  bool fullScreenStyle = false;
  std::deque<SysMessage> queue;
  std::vector<Timer> timers;
  std::vector<std::string> registered;
  bool captured = false;
  uint64_t buttons = 0;  // wm::kMk*Button flags of the buttons held
  std::bitset<256> keys;
  int64_t lastKeyParam = 1;
  bool awake = false;
  uint32_t awakeSince = 0;
  SysCursor arrow;
  SysCursor* cursor = nullptr;
};

WindowState& W() {
  static WindowState state;
  return state;
}

void Post(uint32_t message, uint64_t wParam, int64_t lParam) { W().queue.push_back({message, wParam, lParam}); }

// ---- keys and characters ----

bool AltOnly(uint16_t mod) { return (mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0; }

void OnKey(const SDL_KeyboardEvent& e) {
  WindowState& s = W();
  const bool down = e.type == SDL_KEYDOWN;
  const SysKey key = sysKeyFromSdl(e.keysym.scancode, e.keysym.sym, (e.keysym.mod & KMOD_NUM) != 0);
  if (key.vk == 0) return;
  const bool wasDown = s.keys.test(key.vk);
  s.keys.set(key.vk, down);
  const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
  // Repeat count 1, scan code, extended, context (Alt held), previous state, transition.
  const uint32_t param = 1u | (static_cast<uint32_t>(key.scan) << 16) | (key.extended ? 1u << 24 : 0u) |
                         (alt ? 1u << 29 : 0u) | ((!down || e.repeat || wasDown) ? 1u << 30 : 0u) |
                         (down ? 0u : 1u << 31);
  const bool system = AltOnly(e.keysym.mod) || key.vk == vk::kF10 || key.vk == vk::kMenu;
  const uint32_t message = down ? (system ? wm::kSysKeyDown : wm::kKeyDown) : (system ? wm::kSysKeyUp : wm::kKeyUp);
  Post(message, key.vk, param);
  if (!down) return;
  s.lastKeyParam = param;
  // The keys that type a control character (SDL reports only printable text).
  if ((e.keysym.mod & (KMOD_CTRL | KMOD_ALT)) == 0) {
    switch (key.vk) {
      case vk::kBack:
      case vk::kTab:
      case vk::kReturn:
      case vk::kEscape: Post(wm::kChar, key.vk, param); break;
      default: break;
    }
  }
}

// Each UTF-16 unit of the typed text becomes a character message.
void OnText(const char* utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    uint32_t cp = *p;
    int extra = 0;
    if (cp >= 0xF0 && cp < 0xF8) {
      cp &= 0x07;
      extra = 3;
    } else if (cp >= 0xE0) {
      cp &= 0x0F;
      extra = 2;
    } else if (cp >= 0xC0) {
      cp &= 0x1F;
      extra = 1;
    } else if (cp >= 0x80) {
      ++p;  // a stray continuation byte
      continue;
    }
    ++p;
    for (int i = 0; i < extra; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) return;  // SDL hands over whole characters; a broken one ends the text
      cp = (cp << 6) | (*p & 0x3F);
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      Post(wm::kChar, 0xD800 + (cp >> 10), W().lastKeyParam);
      Post(wm::kChar, 0xDC00 + (cp & 0x3FF), W().lastKeyParam);
    } else {
      Post(wm::kChar, cp, W().lastKeyParam);
    }
  }
}

// ---- mouse ----

uint64_t MouseFlags() {
  const uint16_t mod = SDL_GetModState();
  return W().buttons | ((mod & KMOD_SHIFT) ? wm::kMkShift : 0) | ((mod & KMOD_CTRL) ? wm::kMkControl : 0);
}

bool InClient(int x, int y) {
  int w = 0, h = 0;
  SDL_GetWindowSize(W().window, &w, &h);
  return x >= 0 && y >= 0 && x < w && y < h;
}

// Windows sends the set-cursor message (hit test: client area) while the pointer moves or clicks
// over the window, unless the mouse is captured.
void PostSetCursor(uint32_t mouseMessage) {
  Post(wm::kSetCursor, 0, sysMakeParam(static_cast<int>(wm::kHitClient), static_cast<int>(mouseMessage)));
}

void OnMotion(const SDL_MouseMotionEvent& e) {
  const bool inside = InClient(e.x, e.y);
  if (!inside && !W().captured) return;
  if (!W().captured) PostSetCursor(wm::kMouseMove);
  Post(wm::kMouseMove, MouseFlags(), sysMakeParam(e.x, e.y));
}

void OnButton(const SDL_MouseButtonEvent& e) {
  uint64_t flag = 0;
  uint32_t base = 0;
  switch (e.button) {
    case SDL_BUTTON_LEFT: flag = wm::kMkLButton, base = wm::kLButtonDown; break;
    case SDL_BUTTON_RIGHT: flag = wm::kMkRButton, base = wm::kRButtonDown; break;
    case SDL_BUTTON_MIDDLE: flag = wm::kMkMButton, base = wm::kMButtonDown; break;
    default: return;
  }
  WindowState& s = W();
  const bool inside = InClient(e.x, e.y);
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    s.buttons |= flag;
    if (!s.captured) PostSetCursor(base);
    // Every second click of a series is a double click (the window asks for them).
    Post(e.clicks >= 2 && e.clicks % 2 == 0 ? base + 2 : base, MouseFlags(), sysMakeParam(e.x, e.y));
  } else {
    s.buttons &= ~flag;
    if (!inside && !s.captured) return;
    Post(base + 1, MouseFlags(), sysMakeParam(e.x, e.y));
  }
}

void OnWheel(const SDL_MouseWheelEvent& e) {
  float steps = e.preciseY;
  if (e.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
  const auto delta = static_cast<int>(std::lround(steps * 120.0f));
  if (delta == 0) return;
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(W().window, &wx, &wy);
  // Wheel messages carry the pointer in desktop coordinates.
  Post(wm::kMouseWheel, (MouseFlags() & 0xFFFF) | (static_cast<uint64_t>(static_cast<uint16_t>(delta)) << 16),
       sysMakeParam(wx + e.mouseX, wy + e.mouseY));
}

// ---- window ----

int64_t ClientSizeParam() {
  int w = 0, h = 0;
  SDL_GetWindowSize(W().window, &w, &h);
  return sysMakeParam(w, h);
}

void OnWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: gfx::NoteContentChange(); break;  // the picture is to be presented again
    case SDL_WINDOWEVENT_CLOSE: Post(wm::kClose, 0, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Post(wm::kActivateApp, 1, 0); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Post(wm::kActivateApp, 0, 0); break;
    case SDL_WINDOWEVENT_MINIMIZED: Post(wm::kSize, wm::kSizeMinimized, 0); break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      gfx::NoteContentChange();
      Post(wm::kSize, wm::kSizeMaximized, ClientSizeParam()); break;
    case SDL_WINDOWEVENT_RESTORED:
      gfx::NoteContentChange();
      Post(wm::kSize, wm::kSizeRestored, ClientSizeParam()); break;
    case SDL_WINDOWEVENT_LEAVE: {
      // The pointer leaves across the frame.
      int x = 0, y = 0;
      SDL_GetGlobalMouseState(&x, &y);
      Post(wm::kNcMouseMove, 0, sysMakeParam(x, y));
      break;
    }
    default: break;
  }
}

bool ForThisWindow(uint32_t windowId) { return windowId == 0 || windowId == W().windowId; }

void Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: Post(wm::kClose, 0, 0); break;  // SDL's own quit request (the signals: sys_terminate.h)
    case SDL_WINDOWEVENT:
      if (ForThisWindow(e.window.windowID)) OnWindowEvent(e.window);
      break;
    case SDL_DISPLAYEVENT: {
      int w = 0, h = 0;
      sysGetScreenSize(&w, &h);
      Post(wm::kDisplayChange, 32, sysMakeParam(w, h));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (ForThisWindow(e.key.windowID)) OnKey(e.key);
      break;
    case SDL_TEXTINPUT:
      if (ForThisWindow(e.text.windowID)) OnText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (ForThisWindow(e.motion.windowID)) OnMotion(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ForThisWindow(e.button.windowID)) OnButton(e.button);
      break;
    case SDL_MOUSEWHEEL:
      if (ForThisWindow(e.wheel.windowID)) OnWheel(e.wheel);
      break;
    default: break;
  }
}

// The next of SDL's waiting events, then (when nothing else waits) due timers and copies asking
// for us. Events are taken one at a time, when the queue is empty: what the window did with the
// messages before (capturing the mouse, say) decides where the next one goes, as with the input
// queue the engine was written for.
void Pump() {
  WindowState& s = W();
  // A termination request closes the window, as the player would.
  if (const int sig = s.window ? sysTakeTerminationRequest() : 0) {
    kqLog("window", "%s asks the game to end: it closes", sig == SIGINT ? "SIGINT" : "SIGTERM");
    Post(wm::kClose, 0, 0);
    return;
  }
  if (s.window) {
    SDL_Event e;
    while (s.queue.empty() && SDL_PollEvent(&e)) Translate(e);
  }
  const uint32_t now = sysGetTickCount();
  if (s.awake && now - s.awakeSince >= kAwakeMs) {
    SDL_EnableScreenSaver();
    s.awake = false;
  }
  if (!s.queue.empty()) return;
  for (Timer& t : s.timers) {
    if (static_cast<int32_t>(now - t.due) >= 0) {
      t.due = now + t.period;
      Post(wm::kTimer, t.id, 0);
    }
  }
  if (s.queue.empty()) sysInstanceServe();
}

// Milliseconds until the next timer is due (capped).
uint32_t UntilNextTimer() {
  uint32_t wait = kLongestWaitMs;
  const uint32_t now = sysGetTickCount();
  for (const Timer& t : W().timers) {
    const auto left = static_cast<int32_t>(t.due - now);
    if (left <= 0) return 0;
    if (static_cast<uint32_t>(left) < wait) wait = static_cast<uint32_t>(left);
  }
  return wait;
}

SDL_Surface* SurfaceFromRgba(int width, int height, const uint8_t* rgba) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  for (int y = 0; y < height; ++y) {
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                rgba + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
  }
  return surface;
}

// A relative name is found in the program folder (the current folder of the game).
bool ReadCursorFile(const std::string& path, SysCursorImage& image) {
  const std::string native = sysNativePath(path);
  std::string full = native;
  if (!native.empty() && native[0] != '/') {
    full = sysGetProgramFolder();
    if (!full.empty() && full.back() != '/') full += '/';
    full += native;
  }
  const std::string resolved = sysResolvePath(full);
  std::vector<uint8_t> bytes;
  if (resolved.empty() || !sysReadFile(resolved, bytes, 1u << 20)) {
    kqLog("window", "cannot read the cursor or icon file %s", path.c_str());
    return false;
  }
  return sysDecodeCursorFile(bytes.data(), bytes.size(), path, image);
}

}  // namespace

// ---- video ----

bool sysVideoInit() {
  WindowState& s = W();
  if (s.videoUp) return true;
  // The engine decides when the screen saver may run, and captures the mouse itself.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The first subsystem SDL starts looks for the desktop's message bus: it loads the bus library
  // and, where no bus answers, unloads it again. Both take the program loader's lock, which the
  // driver's preload below holds for some tens of milliseconds while it loads the compiler
  // library; the video's start would wait that long for it. So the events start first, alone.
  if (!s.eventsUp) s.eventsUp = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  gfxStartDriverPreload();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    kqLog("window", "no display: %s", SDL_GetError());
    if (s.eventsUp) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    s.eventsUp = false;
    return false;
  }
  s.videoUp = true;
  return true;
}

void sysVideoDone() {
  WindowState& s = W();
  if (!s.videoUp || s.window) return;
  gfxFinishDriverPreload();
  if (s.arrow.cursor) SDL_FreeCursor(s.arrow.cursor);
  s.arrow.cursor = nullptr;
  s.cursor = nullptr;
  if (s.awake) SDL_EnableScreenSaver();
  s.awake = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  s.videoUp = false;
  if (s.eventsUp) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  s.eventsUp = false;
}

bool sysGetScreenSize(int* width, int* height) {
  *width = *height = 0;
  if (!W().videoUp) return false;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  *width = mode.w;
  *height = mode.h;
  return true;
}

// ---- the window ----

bool sysCreateWindow(const SysWindowDesc& desc) {
  WindowState& s = W();
  if (s.window) {
    kqLog("window", "a main window exists already");
    return false;
  }
  if (!sysVideoInit()) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // No depth buffer: the graphics device keeps its own depth surfaces, and a window without one is
  // drawn into faster (gfx_gl.cpp).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // A framed window can be maximised (the game then switches to full screen); the graphics keep
  // its size otherwise.
  Uint32 flags = SDL_WINDOW_OPENGL | (desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  flags |= desc.fullScreenStyle ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE;
  const int w = desc.clientWidth > 0 ? desc.clientWidth : 1;
  const int h = desc.clientHeight > 0 ? desc.clientHeight : 1;
  gfxFinishDriverPreload();  // the window's GL library is loaded before it is used, never beside it
  s.window = SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, w, h, flags);
  if (!s.window) {
    kqLog("window", "cannot create the window: %s", SDL_GetError());
    return false;
  }
  gfxKeepDriverLoaded();
  gfxStartDeviceAhead(s.window);
  s.windowId = SDL_GetWindowID(s.window);
  s.proc = desc.proc;
  s.fullScreenStyle = desc.fullScreenStyle;
  s.queue.clear();
  s.buttons = 0;
  s.keys.reset();
  s.lastKeyParam = 1;
  s.captured = false;
  return true;
}

bool sysWindowExists() { return W().window != nullptr; }

SDL_Window* sysWindowSdlHandle() { return W().window; }

void sysDestroyWindow() {
  WindowState& s = W();
  if (!s.window) return;
  if (s.proc) s.proc(wm::kDestroy, 0, 0);  // the window still exists while it hears this
  sysReleaseCapture();
  gfxDropDeviceAhead();
  SDL_DestroyWindow(s.window);
  s.window = nullptr;
  s.windowId = 0;
  s.proc = nullptr;
  s.timers.clear();
  // Messages for the window go with it; a quit message stays for the loop.
  std::deque<SysMessage> kept;
  for (const SysMessage& m : s.queue) {
    if (m.message == wm::kQuit) kept.push_back(m);
  }
  s.queue.swap(kept);
}

std::string sysGetWindowTitle() { return W().window ? SDL_GetWindowTitle(W().window) : std::string(); }

void sysShowWindow(bool visible) {
  if (!W().window) return;
  if (visible) {
    SDL_ShowWindow(W().window);
  } else {
    SDL_HideWindow(W().window);
  }
}

bool sysWindowVisible() { return W().window && (SDL_GetWindowFlags(W().window) & SDL_WINDOW_SHOWN) != 0; }

void sysRestoreWindow() {
  if (W().window) SDL_RestoreWindow(W().window);
}

void sysRaiseWindow() {
  if (W().window) SDL_RaiseWindow(W().window);
}

bool sysWindowHasFocus() { return W().window && (SDL_GetWindowFlags(W().window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool sysWindowMinimized() { return W().window && (SDL_GetWindowFlags(W().window) & SDL_WINDOW_MINIMIZED) != 0; }

void sysSetWindowFullScreenStyle(bool fullScreen) {
  WindowState& s = W();
  s.fullScreenStyle = fullScreen;
  if (!s.window) return;
  SDL_SetWindowBordered(s.window, fullScreen ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(s.window, fullScreen ? SDL_FALSE : SDL_TRUE);
}

bool sysWindowFullScreenStyle() { return W().fullScreenStyle; }

void sysGetWindowPosition(int* x, int* y) {
  *x = *y = 0;
  if (W().window) SDL_GetWindowPosition(W().window, x, y);
}

void sysSetWindowPosition(int x, int y) {
  if (W().window) SDL_SetWindowPosition(W().window, x, y);
}

void sysGetClientSize(int* width, int* height) {
  *width = *height = 0;
  if (W().window) SDL_GetWindowSize(W().window, width, height);
}

void sysSetClientSize(int width, int height) {
  if (W().window && width > 0 && height > 0) SDL_SetWindowSize(W().window, width, height);
}

float sysDpiScaleFrom(int drawableWidth, int windowWidth, float xftDpi) {
  if (drawableWidth > 0 && windowWidth > 0 && drawableWidth != windowWidth) {
    return static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
  }
  return xftDpi > 0.0f && std::isfinite(xftDpi) ? xftDpi / 96.0f : 1.0f;
}

float sysParseXftDpi(const char* resources) {
  if (!resources) return 0.0f;
  constexpr std::string_view kKey = "Xft.dpi:";
  const std::string_view text(resources);
  for (size_t line = 0; line < text.size();) {
    size_t end = text.find('\n', line);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = text.substr(line, end - line);
    if (entry.substr(0, kKey.size()) == kKey) {
      const std::string value(entry.substr(kKey.size()));
      char* stop = nullptr;
      const float dpi = std::strtof(value.c_str(), &stop);
      return stop != value.c_str() && dpi > 0.0f && std::isfinite(dpi) ? dpi : 0.0f;
    }
    line = end + 1;
  }
  return 0.0f;
}

namespace {

// The desktop's Xft.dpi on X11, read from the resource text of SDL's display connection through
// the X library SDL has loaded; 0 on any other video driver or when it is not set.
float XftDpi(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0.0f;
  void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return 0.0f;
  using ResourceString = char* (*)(Display*);
  const auto resources = reinterpret_cast<ResourceString>(::dlsym(x11, "XResourceManagerString"));
  const float dpi = resources ? sysParseXftDpi(resources(info.info.x11.display)) : 0.0f;
  ::dlclose(x11);
  return dpi;
}

}  // namespace

float sysGetDpiScale() {
  WindowState& s = W();
  if (!s.videoUp || !s.window) return 1.0f;
  int drawableWidth = 0, drawableHeight = 0, windowWidth = 0, windowHeight = 0;
  SDL_GL_GetDrawableSize(s.window, &drawableWidth, &drawableHeight);
  SDL_GetWindowSize(s.window, &windowWidth, &windowHeight);
  return sysDpiScaleFrom(drawableWidth, windowWidth, XftDpi(s.window));
}

// ---- messages ----

bool sysPeekMessage(SysMessage* out) {
  WindowState& s = W();
  if (s.queue.empty()) Pump();
  if (s.queue.empty()) return false;
  *out = s.queue.front();
  s.queue.pop_front();
  return true;
}

void sysWaitMessage() {
  WindowState& s = W();
  for (;;) {
    Pump();
    if (!s.queue.empty()) return;
    const uint32_t wait = UntilNextTimer();
    if (wait == 0) continue;
    if (sysFakeClockActive()) {
      sysSleep(wait);  // moves the fake clock on
      SDL_PumpEvents();
    } else if (s.window) {
      SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    } else {
      sysSleep(wait);
    }
  }
}

void sysPostMessage(uint32_t message, uint64_t wParam, int64_t lParam) { Post(message, wParam, lParam); }

void sysPostQuitMessage(int exitCode) { Post(wm::kQuit, static_cast<uint64_t>(static_cast<int64_t>(exitCode)), 0); }

int64_t sysSendMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  WindowState& s = W();
  return s.window && s.proc ? s.proc(message, wParam, lParam) : 0;
}

int64_t sysDispatchMessage(const SysMessage& message) {
  if (message.message == wm::kQuit) return 0;
  return sysSendMessage(message.message, message.wParam, message.lParam);
}

int64_t sysDefWindowProc(uint32_t message, uint64_t /*wParam*/, int64_t /*lParam*/) {
  if (message == wm::kClose) sysDestroyWindow();
  return 0;
}

uint32_t sysRegisterWindowMessage(const char* name) {
  if (!name || !*name) return 0;
  std::vector<std::string>& names = W().registered;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return wm::kFirstRegistered + static_cast<uint32_t>(i);
  }
  names.emplace_back(name);
  return wm::kFirstRegistered + static_cast<uint32_t>(names.size() - 1);
}

// ---- timers, capture, keys, screen saver ----

void sysSetTimer(uint32_t id, uint32_t periodMs) {
  sysKillTimer(id);
  W().timers.push_back({id, periodMs, sysGetTickCount() + periodMs});
}

void sysKillTimer(uint32_t id) {
  std::vector<Timer>& timers = W().timers;
  for (size_t i = 0; i < timers.size(); ++i) {
    if (timers[i].id == id) {
      timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void sysSetCapture() {
  WindowState& s = W();
  if (!s.window || s.captured) return;
  s.captured = true;
  SDL_CaptureMouse(SDL_TRUE);  // may be unsupported (offscreen); the window still hears the mouse
}

void sysReleaseCapture() {
  WindowState& s = W();
  if (!s.captured) return;
  s.captured = false;
  SDL_CaptureMouse(SDL_FALSE);
}

bool sysHasCapture() { return W().captured; }

bool sysIsKeyDown(uint8_t vk) { return W().keys.test(vk); }

void sysKeepDisplayAwake() {
  WindowState& s = W();
  if (!s.videoUp) return;
  if (!s.awake) SDL_DisableScreenSaver();
  s.awake = true;
  s.awakeSince = sysGetTickCount();
}

// ---- cursors ----

SysCursor* sysArrowCursor() {
  WindowState& s = W();
  if (!s.arrow.cursor && s.videoUp) s.arrow.cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  return &s.arrow;
}

SysCursor* sysLoadCursorFromFile(const std::string& path) {
  SysCursorImage image;
  if (!W().videoUp || !ReadCursorFile(path, image)) return nullptr;
  SDL_Surface* surface = SurfaceFromRgba(image.width, image.height, image.rgba.data());
  SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, image.hotX, image.hotY) : nullptr;
  SDL_FreeSurface(surface);
  if (!cursor) {
    // A display without cursors of its own (the headless one): the cursor exists but shows nothing.
    kqLog("window", "the cursor of %s cannot be shown: %s", path.c_str(), SDL_GetError());
  }
  return new SysCursor{cursor};
}

void sysDestroyCursor(SysCursor* cursor) {
  WindowState& s = W();
  if (!cursor || cursor == &s.arrow) return;
  if (s.cursor == cursor) sysSetCursor(nullptr);
  if (cursor->cursor) SDL_FreeCursor(cursor->cursor);
  delete cursor;
}

void sysSetCursor(SysCursor* cursor) {
  WindowState& s = W();
  s.cursor = cursor ? cursor : sysArrowCursor();
  if (s.cursor->cursor) SDL_SetCursor(s.cursor->cursor);
}

SysCursor* sysGetCursor() { return W().cursor; }

void sysShowCursor(bool show) {
  if (W().videoUp) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// ---- icons ----

SysIcon* sysLoadIconFromFile(const std::string& path) {
  SysCursorImage image;
  if (!ReadCursorFile(path, image)) return nullptr;
  return sysCreateIcon(image.width, image.height, image.rgba.data());
}

SysIcon* sysCreateIcon(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  SDL_Surface* surface = SurfaceFromRgba(width, height, rgba);
  return surface ? new SysIcon{surface} : nullptr;
}

void sysDestroyIcon(SysIcon* icon) {
  if (!icon) return;
  SDL_FreeSurface(icon->surface);
  delete icon;
}

void sysSetWindowIcon(SysIcon* icon) {
  if (W().window && icon) SDL_SetWindowIcon(W().window, icon->surface);
}
