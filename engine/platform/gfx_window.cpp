#include "engine/platform/gfx_window.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/gfx_window_testing.h"
#include "engine/platform/sys_window.h"
#include "engine/platform/sys_window_sdl.h"
#include "runtime/helper_thread.h"

namespace {

// The shell's main window.
class ShellWindow final : public gfx::Window {
 public:
  // The window changes only once its device made ahead is there.
  void Hide() override {
    gfxWaitDeviceAhead();
    sysShowWindow(false);
  }

  void ShowAndRaise() override {
    gfxWaitDeviceAhead();
    sysShowWindow(true);
    sysRaiseWindow();
  }

  void SetFullScreenStyle(bool fullScreen) override {
    gfxWaitDeviceAhead();
    sysSetWindowFullScreenStyle(fullScreen);
  }

  void ResizeClient(int width, int height) override {
    gfxWaitDeviceAhead();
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

namespace {

// The helper, waited for at the latest when the program ends.
HelperThread& ThePreload() {
  static HelperThread preload;
  return preload;
}

// The folder of Mesa's DRI drivers: the first of LIBGL_DRIVERS_PATH, as Mesa reads it, or "dri"
// beside Mesa's GLX library.
std::string DriDriverFolder(void* mesaGlx) {
  if (const char* path = std::getenv("LIBGL_DRIVERS_PATH"); path && *path) {
    const std::string all(path);
    return all.substr(0, all.find(':'));
  }
  char origin[PATH_MAX] = {};
  if (dlinfo(mesaGlx, RTLD_DI_ORIGIN, origin) != 0) return {};
  return std::string(origin) + "/dri";
}

void LoadDriverLibraries() {
  // With the flags their users open them with, so that their later opening only counts them.
  dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);  // SDL's OpenGL library (the GLX dispatcher)
  void* mesaGlx = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!mesaGlx) return;  // another vendor's driver: it loads when the window is made
  // The software rasteriser drives a display without a GPU; where Mesa's drivers are built as one
  // library (Debian), every other DRI driver name is the same file, which loads only once.
  const std::string folder = DriDriverFolder(mesaGlx);
  if (!folder.empty()) dlopen((folder + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
}

}  // namespace

void gfxStartDriverPreload() {
  HelperThread& preload = ThePreload();
  if (preload.Running()) return;  // still loading
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver && std::strcmp(driver, "x11") != 0) return;
  preload.Start(LoadDriverLibraries);  // without a thread the window loads the driver itself
}

void gfxFinishDriverPreload() { ThePreload().Wait(); }
