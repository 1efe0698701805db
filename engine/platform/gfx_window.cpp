#include "engine/platform/gfx_window.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "engine/platform/gfx_window_testing.h"
#include "engine/platform/sys_window.h"
#include "engine/platform/sys_window_sdl.h"

namespace {

// The shell's main window.
class ShellWindow final : public gfx::Window {
 public:
  void Hide() override { sysShowWindow(false); }

  void ShowAndRaise() override {
    sysShowWindow(true);
    sysRaiseWindow();
  }

  void SetFullScreenStyle(bool fullScreen) override { sysSetWindowFullScreenStyle(fullScreen); }

  void ResizeClient(int width, int height) override {
    sysSetClientSize(width, height);
    if (sysWindowFullScreenStyle()) {
      sysSetWindowPosition(0, 0);
      return;
    }
    int screenWidth = 0, screenHeight = 0;
    if (sysGetScreenSize(&screenWidth, &screenHeight))
      sysSetWindowPosition((screenWidth - width) / 2, (screenHeight - height) / 2);
  }

  void GetClientSize(int* width, int* height) const override { sysGetClientSize(width, height); }
  float GetDpiScale() const override { return sysGetDpiScale(); }
  bool HasKeyboardFocus() const override { return sysWindowHasFocus(); }
  SDL_Window* GetSdlWindow() const override { return sysWindowSdlHandle(); }
};

ShellWindow g_shellWindow;
gfx::Window* g_standIn = nullptr;

}  // namespace

gfx::Window* gfxGetMainWindow() {
  if (g_standIn) return g_standIn;
  return sysWindowExists() ? &g_shellWindow : nullptr;
}

void gfxSetMainWindow(gfx::Window* window) { g_standIn = window; }

void gfxKeepDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "gallium") || std::strstr(name, "libglapi") ||
                     std::strstr(name, "libLLVM") || std::strstr(name, "libEGL_mesa") ||
                     std::strstr(name, "libGLX_mesa")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
