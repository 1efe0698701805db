#pragma once
// The window a graphics device draws into, as the graphics code sees it: shown or hidden, framed
// (windowed) or a borderless window over the desktop (full screen), its client size in pixels,
// its DPI scale and keyboard focus.
//
// The main window is the application shell's (sys_window.h). Tests of the graphics may stand in a
// window of their own, with the sizes, DPI and focus they choose (gfx_window_testing.h).

struct SDL_Window;

namespace gfx {

class Window {
 public:
  virtual ~Window() = default;

  virtual void Hide() = 0;
  // Shows the window, raises it and gives it the focus.
  virtual void ShowAndRaise() = 0;
  // Full screen: a borderless window; windowed: a framed window.
  virtual void SetFullScreenStyle(bool fullScreen) = 0;
  // Gives the client area this size in pixels: windowed centred on the primary screen, full
  // screen at the desktop's top-left corner.
  virtual void ResizeClient(int width, int height) = 0;
  virtual void GetClientSize(int* width, int* height) const = 0;
  // The display's DPI divided by 96 (1.0 when unknown).
  virtual float GetDpiScale() const = 0;
  virtual bool HasKeyboardFocus() const = 0;
  // The SDL window behind it (the OpenGL device makes its context there), or null for a stand-in.
  virtual SDL_Window* GetSdlWindow() const = 0;
};

}  // namespace gfx

// The main window (null while there is none): the shell's window, or the stand-in a test set.
gfx::Window* gfxGetMainWindow();

// Keeps the OpenGL driver's libraries loaded for the rest of the process once SDL has loaded them
// (making a GL window or context). They would otherwise be unloaded with the video system and
// loaded again with the next window; the leak checker can then no longer tell which library
// the driver's lasting allocations came from.
void gfxKeepDriverLoaded();

// Loads the libraries of the desktop's OpenGL driver (the GLX library SDL opens, Mesa's vendor
// library and its DRI driver) on a helper thread, so that opening the display and loading the
// driver, which takes about as long, go on side by side: the window's OpenGL context then finds
// them loaded. Does nothing when SDL is asked for a video driver other than X11, or while the
// helper still runs; a later start (the video system started anew) finds the libraries loaded.
// gfxFinishDriverPreload waits for the helper; the libraries stay loaded.
void gfxStartDriverPreload();
void gfxFinishDriverPreload();

// The OpenGL device of a new window, made ahead on a helper thread, with the window's size, while
// the program goes on loading: its context, the programs a 2D frame starts with and what the
// driver compiles for its first draws. The device made for that window is then this one, reset to
// the parameters asked for. Only on X11 (and the offscreen driver of the tests) and for a window
// made for OpenGL; nothing happens when the helper cannot start, and the device is then made when
// asked. gfxWaitDeviceAhead waits for the helper and leaves what it made; the window waits so
// before it changes. gfxDropDeviceAhead waits and deletes what no device creation has taken; the
// window calls it before it goes.
void gfxStartDeviceAhead(SDL_Window* window);
void gfxWaitDeviceAhead();
void gfxDropDeviceAhead();
