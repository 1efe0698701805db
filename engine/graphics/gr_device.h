#pragma once
// The engine's graphics device and frame: choosing the back buffer for windowed and full-screen
// play, creating and destroying the device, the pixel formats textures may use, the frame (begin,
// end, present), surviving a lost device, the mapping between window pixels and the game's logical
// screen, the clip rectangle and viewport, and the current render target.
//
// The picture is drawn on a logical game screen (1024 x 768, say) scaled by one factor into the
// window and centred with letterbox offsets; full screen is a borderless window over the desktop.

#include <cstdint>

namespace gfx {
class Device;
class Window;
}  // namespace gfx
class CBaseSprite;
class CRenderTarget;

// A texture pixel format: the device format code, bit counts and shifts of red, green, blue and
// alpha, bytes per pixel.
struct GrPixelFormat {
  int32_t format;
  uint8_t redBits, greenBits, blueBits, alphaBits;
  uint8_t redShift, greenShift, blueShift, alphaShift;
  int32_t bytesPerPixel;
};

// Results of grInit.
enum GrInitResult {
  kGrInitOk = 0,
  kGrInitNoDirect3D = 1,
  kGrInitNoCapsUnfocused = 2,
  kGrInitNoCaps = 3,
  kGrInitNoDevice = 4,
};

// Starts (or restarts with new parameters) the graphics. `window` null means the main window.
// Without any window, or when the device cannot be made, the program ends with status 1 after the
// error box. After a device reset the game receives the application event (0, 788, 0).
int grInit(int width, int height, int depth, int fullScreen, int sync, gfx::Window* window);
// Ends any open frame and releases the device objects; without keepObjects also deletes the
// back-buffer target, every sprite and every texture. Releases the device.
void grDone(bool keepObjects);
bool grIsInited();

void grBeginFrame();
// Draws the side bars (either sprite may be null), ends the scene and presents.
void grEndFrame(CBaseSprite* leftBar, CBaseSprite* rightBar);
void grEndScene();
void grFlush();

void grGetVideoMode(int* width, int* height, int* depth, int* fullScreen);
void grGetDesktopMode(int* width, int* height);
// The window's logical DPI scale (sys_window.h), 1.0 without a window. A scale within about 5 %
// of 1.0 (five DPI either side of 96: 91 to 101 DPI) counts as 1.0.
inline constexpr float kGrDpiSnap = 5.0f / 96.0f;
float grGetDpiScale(gfx::Window* window);
void grSetGameSize(int width, int height);
void grResizeWindow(int width, int height);
int grWindowToGameX(int v);
int grWindowToGameY(int v);

// 0 and nothing done when right < left or bottom < top; else the clamped clip and viewport.
int grSetClipRect(int left, int top, int right, int bottom);
void grGetClipRect(int* left, int* top, int* right, int* bottom);
int grSetViewport(int left, int top, int right, int bottom, bool clamp);
// Clears the whole target (null: the back buffer), colour and depth.
void grClear(CRenderTarget* target, const uint32_t& argb);
// Makes a target current (null: the back buffer); returns the previous one.
CRenderTarget* grSetRenderTarget(CRenderTarget* target);
CRenderTarget* grGetRenderTarget();
const GrPixelFormat* grGetPixelFormat(bool withAlpha, bool withOneBitMask);

void grReleaseDeviceObjects();
void grRestoreDeviceObjects(bool reloadSprites);

// ---- For the engine's texture, sprite and diagnostic code.
gfx::Device* grGetDevice();  // null outside grInit .. grDone
bool grInFrame();            // between grBeginFrame and the end of the scene
int grGetTextureSizeLimit();     // the device's maximum texture width, at most 512
int grGetTextureSizeLimitLog();  // log2 of that limit, minus 6
int grGetSpriteQuality();
void grGetScale(float* scale, int* offsetX, int* offsetY);

// The sprite and texture libraries live above the device: they hand it the steps it runs on them
// when device objects are released and restored and at grDone.
struct GrLibraryHooks {
  void (*unloadSprites)();   // every sprite of the sprite library unloads
  void (*reloadSprites)();   // every sprite is loaded again
  void (*deleteSprites)();   // every sprite deleted, the library emptied
  void (*releaseTextures)(); // every texture left in the texture library deleted, the library emptied
};
void grSetLibraryHooks(const GrLibraryHooks& hooks);
