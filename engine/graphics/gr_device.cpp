#include "engine/graphics/gr_device.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/app/app_events.h"
#include "engine/app/ini.h"
#include "engine/app/message_box.h"
#include "engine/app/settings.h"
#include "engine/app/window.h"
#include "engine/graphics/base_texture.h"
#include "engine/graphics/diagnostics.h"
#include "engine/graphics/frame_probe.h"
#include "engine/graphics/managed_resource.h"
#include "engine/graphics/render_batch.h"
#include "engine/platform/gfx.h"
#include "engine/platform/gfx_content.h"
#include "engine/platform/gfx_window.h"
#include "runtime/log.h"

namespace {

struct GrState {
  gfx::System* d3d = nullptr;
  gfx::Device* device = nullptr;
  gfx::Window* window = nullptr;  // the device window
  gfx::PresentParameters params;
  gfx::Caps caps;
  int windowWidth = 0, windowHeight = 0;
  int gameWidth = 0, gameHeight = 0;
  float scale = 1.0f;
  int offsetX = 0, offsetY = 0;
  int initWidth = 0, initHeight = 0;  // the size asked of the last grInit
  int fullScreen = 0, depth = 0;
  int frameState = -1;
  int spriteQuality = 0;
  int textureLimit = 0, textureLimitLog = 0;
  GrPixelFormat formats[3] = {};  // opaque, one-bit alpha, full alpha
  int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
  CBackBuffer* backBuffer = nullptr;
  CRenderTarget* current = nullptr;  // null: the back buffer
  bool partRedraw = true;  // grSetPartRedraw
  bool partial = false;    // the frame changed only in `damage`, and presents only that
  bool part = false;       // and draws only that: the device kept the picture presented last
  std::vector<gfx::Rect> damage;
  gfx::Rect damageBox{0, 0, 0, 0};  // around all of it
};

GrState g;

// The frame being probed (frame_probe.h) and the fingerprints of the frames presented.
struct ProbeState {
  bool on = false;
  uint64_t hash = 0;
  int frameState = -1;
  CRenderTarget* current = nullptr;
  int clip[4] = {0, 0, 0, 0};
  bool pendingValid = false, presentedValid = false;
  uint64_t pending = 0, presented = 0;
  // The draw lists: of the frame being probed, of the one to be presented next, of the one
  // presented last; and the changes no draw tells, with the window's size, of each.
  GrDrawList list, pendingList, presentedList;
  uint64_t header = 0, pendingHeader = 0, presentedHeader = 0;
  bool pendingWhole = true;  // the next present shows a frame drawn whole, or only pendingDamage
  std::vector<gfx::Rect> pendingDamage;
};
ProbeState g_probe;

constexpr uint64_t kFoldStart = 0xCBF29CE484222325ull;

uint64_t Fold(uint64_t h, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (; bytes >= 8; bytes -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  for (; bytes > 0; --bytes, ++p) h = (h ^ *p) * 0x100000001B3ull;
  return h;
}

// The clip in pixels of the current target: the viewport the device is given for it.
gfx::Viewport ClipViewport() {
  gfx::Viewport vp;
  if (!g.current) {
    vp.x = static_cast<uint32_t>(static_cast<int>(static_cast<float>(g.clipX) * g.scale + static_cast<float>(g.offsetX)));
    vp.y = static_cast<uint32_t>(static_cast<int>(static_cast<float>(g.clipY) * g.scale + static_cast<float>(g.offsetY)));
    vp.width = static_cast<uint32_t>(static_cast<int>(static_cast<float>(g.clipWidth) * g.scale));
    vp.height = static_cast<uint32_t>(static_cast<int>(static_cast<float>(g.clipHeight) * g.scale));
  } else {
    vp.x = static_cast<uint32_t>(g.clipX);
    vp.y = static_cast<uint32_t>(g.clipY);
    vp.width = static_cast<uint32_t>(g.clipWidth);
    vp.height = static_cast<uint32_t>(g.clipHeight);
  }
  return vp;
}

gfx::Rect RectOf(const gfx::Viewport& vp) {
  return gfx::Rect{static_cast<int32_t>(vp.x), static_cast<int32_t>(vp.y), static_cast<int32_t>(vp.x + vp.width),
                   static_cast<int32_t>(vp.y + vp.height)};
}

bool Empty(const gfx::Rect& r) { return r.x2 <= r.x1 || r.y2 <= r.y1; }

gfx::Rect Cut(const gfx::Rect& a, const gfx::Rect& b) {
  const gfx::Rect c{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
  return Empty(c) ? gfx::Rect{0, 0, 0, 0} : c;
}

void Unite(gfx::Rect* into, const gfx::Rect& r) {
  if (Empty(r)) return;
  if (Empty(*into)) {
    *into = r;
    return;
  }
  *into = gfx::Rect{std::min(into->x1, r.x1), std::min(into->y1, r.y1), std::max(into->x2, r.x2),
                    std::max(into->y2, r.y2)};
}

bool SameRect(const gfx::Rect& a, const gfx::Rect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

int64_t Area(const gfx::Rect& r) { return Empty(r) ? 0 : int64_t{r.x2 - r.x1} * (r.y2 - r.y1); }

gfx::Rect Union(gfx::Rect a, const gfx::Rect& b) {
  Unite(&a, b);
  return a;
}

bool Overlap(const gfx::Rect& a, const gfx::Rect& b) {
  return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// Joins rectangles that overlap, then, while more than kGrMostDamageRects are left or two cost no
// more pixels drawn as one, the two whose union adds the fewest pixels. Many rectangles (a frame of
// particles) are first joined by the tile of 128 x 128 pixels their centres fall in, which bounds
// the work by the screen's size.
void JoinRects(std::vector<gfx::Rect>* rects, int width, int height) {
  std::vector<gfx::Rect>& r = *rects;
  constexpr size_t kMany = 64;
  constexpr int kTile = 128;
  if (r.size() > kMany) {
    const int columns = (std::max(width, 1) + kTile - 1) / kTile, rows = (std::max(height, 1) + kTile - 1) / kTile;
    std::vector<gfx::Rect> tiles(static_cast<size_t>(columns) * static_cast<size_t>(rows), gfx::Rect{0, 0, 0, 0});
    for (const gfx::Rect& each : r) {
      const int cx = std::clamp((each.x1 + each.x2) / 2 / kTile, 0, columns - 1);
      const int cy = std::clamp((each.y1 + each.y2) / 2 / kTile, 0, rows - 1);
      Unite(&tiles[static_cast<size_t>(cy) * static_cast<size_t>(columns) + static_cast<size_t>(cx)], each);
    }
    r.clear();
    for (const gfx::Rect& t : tiles)
      if (!Empty(t)) r.push_back(t);
  }
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < r.size(); ++i)
      for (size_t j = i + 1; j < r.size(); ++j)
        if (Overlap(r[i], r[j])) {
          r[i] = Union(r[i], r[j]);
          r.erase(r.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
          j = i;  // r[i] grew: look at the others again
        }
  }
  while (r.size() > 1) {
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < r.size(); ++i)
      for (size_t j = i + 1; j < r.size(); ++j) {
        const int64_t added = Area(Union(r[i], r[j])) - Area(r[i]) - Area(r[j]);
        if (added < best) best = added, bi = i, bj = j;
      }
    if (best > 0 && r.size() <= static_cast<size_t>(kGrMostDamageRects)) break;
    r[bi] = Union(r[bi], r[bj]);
    r.erase(r.begin() + static_cast<std::ptrdiff_t>(bj));
    // The union may now overlap others: they join it.
    for (size_t k = 0; k < r.size(); ++k)
      if (k != bi && Overlap(r[bi], r[k])) {
        r[bi] = Union(r[bi], r[k]);
        r.erase(r.begin() + static_cast<std::ptrdiff_t>(k));
        if (k < bi) --bi;
        k = static_cast<size_t>(-1);
      }
  }
}

// The scissor of a frame that draws only its damage: on the back buffer only, around the damage
// (the batch draws in each of its rectangles); a render target is drawn whole (the device takes
// the scissor off with the target).
void ScissorToDamage(bool backBuffer) {
  if (!g.part) return;
  if (backBuffer) g.device->SetScissorRect(g.damageBox);
  g.device->SetRenderState(gfx::RS_SCISSORTESTENABLE, backBuffer ? 1 : 0);
}

// The pixels a box of the clip's coordinates can change on the back buffer, within `view`: the box
// taken to pixels as the projection takes it (texels meet pixels half a unit up and left), then a
// pixel more each way for what filtering reaches.
gfx::Rect PixelsOf(double bx1, double by1, double bx2, double by2, const gfx::Viewport& vp, const gfx::Rect& view) {
  const double sx = static_cast<double>(vp.width) / g.clipWidth, sy = static_cast<double>(vp.height) / g.clipHeight;
  const auto pixel = [](double v) { return std::isfinite(v) ? std::clamp(v, -1e9, 1e9) : (v < 0 ? -1e9 : 1e9); };
  const double x1 = pixel(vp.x + (bx1 - 0.5 - g.clipX) * sx), y1 = pixel(vp.y + (by1 - 0.5 - g.clipY) * sy);
  const double x2 = pixel(vp.x + (bx2 - 0.5 - g.clipX) * sx), y2 = pixel(vp.y + (by2 - 0.5 - g.clipY) * sy);
  if (!(x1 <= x2 && y1 <= y2)) return view;
  return Cut(view, gfx::Rect{static_cast<int32_t>(std::floor(x1)) - 1, static_cast<int32_t>(std::floor(y1)) - 1,
                             static_cast<int32_t>(std::ceil(x2)) + 1, static_cast<int32_t>(std::ceil(y2)) + 1});
}

GrLibraryHooks g_hooks = {nullptr, nullptr, nullptr, nullptr};

enum { kOpaque = 0, kOneBit = 1, kAlpha = 2 };

// A failure the program cannot go on from: the box, then the end with a failure status.
[[noreturn]] void Fatal(const char* text) {
  appMessageBox(text, "Error", kMbOk);
  std::exit(1);
}

void FillPixelFormats(gfx::Format backBufferFormat) {
  struct Candidate {
    gfx::Format format;
    int bytes;
    uint8_t bits[4], shifts[4];
    bool slots[3];  // opaque, one-bit, alpha
  };
  static const Candidate k32[] = {
      {gfx::FMT_A8R8G8B8, 4, {8, 8, 8, 8}, {16, 8, 0, 24}, {true, true, true}},
      {gfx::FMT_X8R8G8B8, 4, {8, 8, 8, 0}, {16, 8, 0, 0}, {true, false, false}},
      {gfx::FMT_R8G8B8, 3, {8, 8, 8, 0}, {16, 8, 0, 0}, {true, false, false}},
  };
  static const Candidate k16[] = {
      {gfx::FMT_A4R4G4B4, 2, {4, 4, 4, 4}, {8, 4, 0, 12}, {true, true, true}},
      {gfx::FMT_A1R5G5B5, 2, {5, 5, 5, 1}, {10, 5, 0, 15}, {false, true, false}},
      {gfx::FMT_X1R5G5B5, 2, {5, 5, 5, 0}, {10, 5, 0, 0}, {true, false, false}},
      {gfx::FMT_R5G6B5, 2, {5, 6, 5, 0}, {11, 5, 0, 0}, {true, false, false}},
  };
  const bool wide = backBufferFormat == gfx::FMT_X8R8G8B8 || backBufferFormat == gfx::FMT_R8G8B8;
  const Candidate* list = wide ? k32 : k16;
  const int count = wide ? 3 : 4;
  for (int i = 0; i < count; ++i) {
    const Candidate& c = list[i];
    if (gfx::Failed(g.d3d->CheckDeviceFormat(0, gfx::DEVTYPE_HAL, backBufferFormat, 0, gfx::RTYPE_TEXTURE,
                                             c.format)))
      continue;
    const GrPixelFormat f{c.format,    c.bits[0],   c.bits[1],   c.bits[2], c.bits[3],
                          c.shifts[0], c.shifts[1], c.shifts[2], c.shifts[3], c.bytes};
    for (int s = 0; s < 3; ++s)
      if (c.slots[s]) g.formats[s] = f;
  }
}

gfx::Matrix OrthoWithHalfPixel(float left, float right, float bottom, float top) {
  gfx::Matrix o{};
  o.m[0][0] = 2.0f / (right - left);
  o.m[1][1] = 2.0f / (top - bottom);
  o.m[2][2] = 1.0f;  // near 0, far 1
  o.m[3][0] = -(left + right) / (right - left);
  o.m[3][1] = -(top + bottom) / (top - bottom);
  o.m[3][2] = 0.0f;
  o.m[3][3] = 1.0f;
  gfx::Matrix t = gfx::Matrix::Identity();
  t.m[3][0] = -0.5f;  // texels meet pixels
  t.m[3][1] = -0.5f;
  return t * o;
}

}  // namespace

// ---- device life

int grInit(int width, int height, int depth, int fullScreen, int sync, gfx::Window* window) {
  if (sync < 0) sync = iniGetInt("game.ini", "main", "sync", 0);
  (void)sync;  // neither value reaches the device: it presents at the default interval
  if (width == g.initWidth && height == g.initHeight && fullScreen == g.fullScreen && depth == g.depth &&
      g.frameState != -1 && g.device)
    return kGrInitOk;
  gfx::Window* main = gfxGetMainWindow();
  if (main) main->Hide();
  gfx::Window* w = window ? window : main;
  if (!w) Fatal("Window not created");
  if (fullScreen != g.fullScreen && w == main) w->SetFullScreenStyle(fullScreen != 0);

  grDone(true);
  g.fullScreen = fullScreen;
  g.depth = depth;
  g.initWidth = width;
  g.initHeight = height;
  g.window = w;
  if (!g.d3d) g.d3d = gfx::CreateSystem();
  if (!g.d3d) return kGrInitNoDirect3D;

  g.d3d->GetDeviceCaps(0, gfx::DEVTYPE_HAL, &g.caps);
  g.textureLimit = static_cast<int>(std::min<uint32_t>(g.caps.maxTextureWidth, 512));
  g.textureLimitLog = 0;
  while ((1 << (g.textureLimitLog + 1)) <= g.textureLimit) ++g.textureLimitLog;
  g.textureLimitLog -= 6;
  if (!(g.caps.textureCaps & gfx::kTextureCapsAlpha) || !(g.caps.textureOpCaps & gfx::kTexOpCapsModulate) ||
      !(g.caps.textureOpCaps & gfx::kTexOpCapsAdd)) {
    if (main && main->HasKeyboardFocus()) {
      kqLog("gr", "ERROR: Video card compatible with DirectX 8.0 or higher version not found");
      appMessageBox("Video card compatible with DirectX 8.0 or higher version not found", "Error", kMbOk);
      return kGrInitNoCaps;
    }
    g.d3d->Release();
    g.d3d = nullptr;
    return kGrInitNoCapsUnfocused;
  }

  gfx::DisplayMode mode;
  g.d3d->GetAdapterDisplayMode(0, &mode);
  int bbWidth, bbHeight;
  if (fullScreen) {
    bbWidth = static_cast<int>(mode.width);
    bbHeight = static_cast<int>(mode.height);
  } else {
    const float dpi = grGetDpiScale(w);
    bbWidth = static_cast<int>(static_cast<float>(width) * dpi);
    bbHeight = static_cast<int>(static_cast<float>(height) * dpi);
  }
  g.windowWidth = bbWidth;
  g.windowHeight = bbHeight;

  g.params = gfx::PresentParameters{};
  g.params.backBufferWidth = static_cast<uint32_t>(bbWidth);
  g.params.backBufferHeight = static_cast<uint32_t>(bbHeight);
  g.params.backBufferFormat = mode.format;
  g.params.swapEffect = gfx::SWAPEFFECT_FLIP;
  g.params.deviceWindow = w;
  g.params.windowed = true;  // full screen is a borderless window over the desktop
  g.params.enableAutoDepthStencil = true;
  g.params.autoDepthStencilFormat = gfx::FMT_D16;
  grSetGameSize(width, height);

  const uint32_t behaviours[] = {gfx::CREATE_HARDWARE_VERTEXPROCESSING | gfx::CREATE_FPU_PRESERVE,
                                 gfx::CREATE_MIXED_VERTEXPROCESSING | gfx::CREATE_FPU_PRESERVE,
                                 gfx::CREATE_SOFTWARE_VERTEXPROCESSING | gfx::CREATE_FPU_PRESERVE};
  bool created = false;
  for (int round = 0; round < 2 && !created; ++round)
    for (uint32_t flags : behaviours) {
      gfx::PresentParameters pp = g.params;
      if (!gfx::Failed(g.d3d->CreateDevice(0, gfx::DEVTYPE_HAL, w, flags, &pp, &g.device))) {
        created = true;
        break;
      }
    }
  if (!created) Fatal("The program needs video hardware supported DirectX 8.0 or higher version");
  if (!g.device) return kGrInitNoDevice;

  FillPixelFormats(mode.format);
  grResizeWindow(bbWidth, bbHeight);
  g.spriteQuality = cfgGetInt("main", "SpriteQuality", 0);
  grRestoreDeviceObjects(true);
  grSetClipRect(0, 0, width, height);
  w->ShowAndRaise();
  return kGrInitOk;
}

void grDone(bool keepObjects) {
  if (g.frameState > 0) grEndScene();
  grReleaseDeviceObjects();
  if (g_hooks.unloadSprites) g_hooks.unloadSprites();
  if (!keepObjects) {
    delete g.backBuffer;
    g.backBuffer = nullptr;
    g.current = nullptr;
    if (g_hooks.deleteSprites) g_hooks.deleteSprites();
    if (g_hooks.releaseTextures) g_hooks.releaseTextures();
    g.window = nullptr;
  }
  if (g.device) g.device->Release();
  g.device = nullptr;
  if (g.d3d) g.d3d->Release();
  g.d3d = nullptr;
}

bool grIsInited() { return g.d3d != nullptr; }

void grReleaseDeviceObjects() {
  grBatchResetPending();
  gResman::UnloadAllResources(false);
  if (g.backBuffer) g.backBuffer->Unload();
  if (g_hooks.unloadSprites) g_hooks.unloadSprites();
  if (g_hooks.releaseTextures) g_hooks.releaseTextures();
  grBatchReleaseBuffers();
}

void grRestoreDeviceObjects(bool reloadSprites) {
  if (!g.device) return;
  if (!g.backBuffer) g.backBuffer = new CBackBuffer(g.windowWidth, g.windowHeight);
  g.backBuffer->width = g.windowWidth;  // a new device may have a new back-buffer size
  g.backBuffer->height = g.windowHeight;
  g.backBuffer->EnsureCreated();
  grSetRenderTarget(nullptr);
  gResman::ReloadAll();
  if (reloadSprites && g_hooks.reloadSprites) g_hooks.reloadSprites();
  grBatchCreateBuffers();
}

// ---- frame

void grBeginFrame() {
  if (g_probe.on || g.frameState > 0 || !g.device) return;
  const gfx::Result coop = g.device->TestCooperativeLevel();
  if (coop == gfx::kErrDeviceLost) return;
  if (coop == gfx::kErrDeviceNotReset) {
    grReleaseDeviceObjects();
    gfx::PresentParameters pp = g.params;
    if (gfx::Failed(g.device->Reset(pp))) return;  // tried again next frame
    grRestoreDeviceObjects(true);
    appPostEvent(appevent::kWindow, appevent::kGraphicsReset, 0);
  }
  if (gfx::Failed(g.device->BeginScene())) return;
  g.frameState = 1;
  grBatchStartFrame();
  grBatchResetPending();
  g.device->SetViewport(gfx::Viewport{0, 0, static_cast<uint32_t>(g.windowWidth),
                                      static_cast<uint32_t>(g.windowHeight), 0.0f, 1.0f});
  // After a probe that found only some draws changed, over a back buffer that still shows the
  // frame presented last, only their damage is drawn: scissored, cleared and drawn in there.
  g.partial = g.partRedraw && g_probe.pendingValid && !g_probe.pendingWhole;
  g.part = g.partial && g.device->KeepsBackBuffer();
  g.damage.clear();
  g.damageBox = gfx::Rect{0, 0, 0, 0};
  if (g.partial) {
    g.damage = g_probe.pendingDamage;
    for (const gfx::Rect& r : g.damage) Unite(&g.damageBox, r);
  }
  ScissorToDamage(true);
  if (g.part) {
    if (!g.damage.empty())
      g.device->Clear(static_cast<uint32_t>(g.damage.size()), g.damage.data(), gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER,
                      0xFF000000u, 1.0f, 0);
  } else
    g.device->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  grSetClipRect(g.clipX, g.clipY, g.clipX + g.clipWidth, g.clipY + g.clipHeight);
}

void grEndFrame(CBaseSprite* leftBar, CBaseSprite* rightBar) {
  if (g_probe.on || !g.window || !g.device) return;
  if (appShowFps()) grDrawFrameRate();
  const bool usable = !gfx::Failed(g.device->TestCooperativeLevel());
  if (usable && g.offsetX != 0) {
    const int barX = static_cast<int>(static_cast<float>(g.offsetX) / g.scale);
    const int barY = static_cast<int>(static_cast<float>(g.offsetY) / g.scale);
    grFlush();  // what the game drew goes out with its own viewport, not the bars'
    grSetViewport(-barX, -barY, barX + g.gameWidth, barY + g.gameHeight, false);
    const auto gw = static_cast<float>(g.gameWidth), gh = static_cast<float>(g.gameHeight);
    int leftWidth = 0, spriteWidth = 0, spriteHeight = 0;
    // The left bar: the sprite right-aligned to the picture, black where it does not reach.
    if (leftBar && grSpriteSize(leftBar, &spriteWidth, &spriteHeight)) {
      leftWidth = static_cast<int>(static_cast<float>(spriteWidth) / g.scale);
      grDrawSpriteStretched(static_cast<float>(-leftWidth), 0, static_cast<float>(leftWidth), gh, leftBar, 0, 0,
                            static_cast<float>(spriteWidth), static_cast<float>(spriteHeight), 0);
    }
    if (leftWidth < barX) grFillRect(static_cast<float>(-barX), 0, static_cast<float>(-leftWidth), gh, 0xFF000000u);
    // The right bar: its own sprite, or the left one mirrored.
    CBaseSprite* right = rightBar ? rightBar : leftBar;
    int rightWidth = 0;
    if (right && grSpriteSize(right, &spriteWidth, &spriteHeight)) {
      rightWidth = static_cast<int>(static_cast<float>(spriteWidth) / g.scale);
      const bool mirrored = !rightBar;
      grDrawSpriteStretched(gw, 0, mirrored ? -static_cast<float>(rightWidth) : static_cast<float>(rightWidth), gh, right,
                            0, 0, static_cast<float>(spriteWidth), static_cast<float>(spriteHeight), 0);
    }
    if (rightWidth < barX)
      grFillRect(gw + static_cast<float>(rightWidth), 0, gw + static_cast<float>(barX), gh, 0xFF000000u);
  }
  grEndScene();
  if (usable) {
    int cw = 0, ch = 0;
    g.window->GetClientSize(&cw, &ch);
    if (cw != g.windowWidth || ch != g.windowHeight) grResizeWindow(g.windowWidth, g.windowHeight);
    if (g.partial)  // drawn whole or not, only the damage differs from what the window shows
      g.device->PresentPart(static_cast<uint32_t>(g.damage.size()), g.damage.data());
    else
      g.device->Present();
    // What was just presented is what the probe before it saw, or, drawn without one, unknown.
    g_probe.presentedValid = g_probe.pendingValid;
    g_probe.presented = g_probe.pending;
    std::swap(g_probe.presentedList, g_probe.pendingList);
    g_probe.presentedHeader = g_probe.pendingHeader;
    g_probe.pendingValid = false;
  }
  if (g.part) g.device->SetRenderState(gfx::RS_SCISSORTESTENABLE, 0);
  g.part = g.partial = false;
  grResetStatistics();
}

void grEndScene() {
  if (g.frameState != 1) return;
  grBatchFlush();
  g.device->EndScene();
  g.frameState = 0;
}

void grFlush() {
  if (g.frameState == 1) grBatchFlush();
}

// ---- modes and coordinates

void grGetVideoMode(int* width, int* height, int* depth, int* fullScreen) {
  if (width) *width = g.gameWidth;
  if (height) *height = g.gameHeight;
  if (depth) *depth = g.depth;
  if (fullScreen) *fullScreen = g.fullScreen;
}

void grGetDesktopMode(int* width, int* height) {
  *width = *height = 0;
  if (!g.d3d) g.d3d = gfx::CreateSystem();
  gfx::DisplayMode mode;
  if (!g.d3d || gfx::Failed(g.d3d->GetAdapterDisplayMode(0, &mode))) return;
  *width = static_cast<int>(mode.width);
  *height = static_cast<int>(mode.height);
}

float grGetDpiScale(gfx::Window* window) {
  const float scale = window ? window->GetDpiScale() : 1.0f;
  // A desktop within five DPI of 96 is drawn 1:1: a back buffer a few percent off the game size
  // would only blur the picture.
  if (!std::isfinite(scale) || scale <= 0.0f || std::fabs(scale - 1.0f) <= kGrDpiSnap + 1e-6f) return 1.0f;
  return scale;
}

void grSetGameSize(int width, int height) {
  if (!g.d3d || width <= 0 || height <= 0) return;
  g.gameWidth = width;
  g.gameHeight = height;
  const float scaleY = static_cast<float>(g.windowHeight) / static_cast<float>(height);
  g.scale = static_cast<float>(width) * scaleY > static_cast<float>(g.windowWidth)
                ? static_cast<float>(g.windowWidth) / static_cast<float>(width)
                : scaleY;
  g.offsetX = static_cast<int>(std::lround(static_cast<float>(g.windowWidth) - static_cast<float>(width) * g.scale)) / 2;
  g.offsetY = static_cast<int>(std::lround(static_cast<float>(g.windowHeight) - static_cast<float>(height) * g.scale)) / 2;
}

void grResizeWindow(int width, int height) {
  if (!g.window || g.window != gfxGetMainWindow()) return;
  g.window->ResizeClient(width, height);
}

int grWindowToGameX(int v) { return static_cast<int>(std::lround(static_cast<float>(v - g.offsetX) / g.scale)); }
int grWindowToGameY(int v) { return static_cast<int>(std::lround(static_cast<float>(v - g.offsetY) / g.scale)); }

void grGetScale(float* scale, int* offsetX, int* offsetY) {
  if (scale) *scale = g.scale;
  if (offsetX) *offsetX = g.offsetX;
  if (offsetY) *offsetY = g.offsetY;
}

// ---- clip, viewport, targets

int grSetClipRect(int left, int top, int right, int bottom) {
  if (right < left || bottom < top) return 0;
  grFlush();
  grSetViewport(left, top, right, bottom, true);
  return 1;
}

void grGetClipRect(int* left, int* top, int* right, int* bottom) {
  *left = g.clipX;
  *top = g.clipY;
  *right = g.clipX + g.clipWidth;
  *bottom = g.clipY + g.clipHeight;
}

int grSetViewport(int left, int top, int right, int bottom, bool clamp) {
  const bool backBuffer = !g.current;
  if (clamp) {
    const int w = backBuffer ? g.gameWidth : g.current->width;
    const int h = backBuffer ? g.gameHeight : g.current->height;
    auto fit = [](int v, int max) { return v < 0 ? 0 : v > max ? max : v; };
    left = fit(left, w);
    right = fit(right, w);
    top = fit(top, h);
    bottom = fit(bottom, h);
  }
  g.clipX = left;
  g.clipY = top;
  g.clipWidth = right - left;
  g.clipHeight = bottom - top;
  if (g_probe.on) {
    const int clip[5] = {g.clipX, g.clipY, g.clipWidth, g.clipHeight, 0x11};
    grProbeMix(clip, sizeof clip);
    return 0;
  }
  if (!g.device) return 0;
  const gfx::Result coop = g.device->TestCooperativeLevel();
  if (gfx::Failed(coop)) return coop;
  g.device->SetViewport(ClipViewport());
  if (g.clipWidth > 0 && g.clipHeight > 0)  // an empty clip has no projection
    g.device->SetTransform(gfx::TS_PROJECTION,
                           OrthoWithHalfPixel(static_cast<float>(g.clipX), static_cast<float>(g.clipX + g.clipWidth),
                                              static_cast<float>(g.clipY + g.clipHeight), static_cast<float>(g.clipY)));
  return 0;
}

void grClear(CRenderTarget* target, const uint32_t& argb) {
  if (!g.device) return;
  CRenderTarget* t = target ? target : g.backBuffer;
  if (!t) return;
  if (g_probe.on) {
    const uintptr_t clear[3] = {reinterpret_cast<uintptr_t>(t), argb, 0x12};
    grProbeMix(clear, sizeof clear);
    // The device clears the target in use, cut to its clip.
    const uint64_t h = Fold(kFoldStart, clear, sizeof clear);
    g_probe.list.entries.push_back({h, h, RectOf(ClipViewport()), !g.current});
    return;
  }
  const gfx::Rect r{0, 0, t->width, t->height};
  g.device->Clear(1, &r, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, argb, 1.0f, 0);
}

CRenderTarget* grSetRenderTarget(CRenderTarget* target) {
  CRenderTarget* previous = g.current;
  grFlush();
  CRenderTarget* t = target ? target : g.backBuffer;
  if (g_probe.on) {
    const uintptr_t selected[2] = {reinterpret_cast<uintptr_t>(t), 0x13};
    grProbeMix(selected, sizeof selected);
    const uint64_t h = Fold(kFoldStart, selected, sizeof selected);
    g_probe.list.entries.push_back({h, h, gfx::Rect{0, 0, 0, 0}, false});
  } else if (g.device && t) {
    t->EnsureCreated();
    if (t->ColourSurface()) {
      g.device->SetRenderTarget(0, t->ColourSurface());
      g.device->SetDepthStencilSurface(t->DepthSurface());
      ScissorToDamage(t == g.backBuffer);
    } else {
      kqLog("gr", "render target %dx%d has no surfaces", t->width, t->height);
    }
  }
  g.current = target == g.backBuffer ? nullptr : target;
  if (g.current)
    grSetClipRect(0, 0, g.current->width, g.current->height);
  else
    grSetClipRect(0, 0, g.gameWidth, g.gameHeight);
  if (!g_probe.on) grBatchCreateBuffers();
  return previous;
}

CRenderTarget* grGetRenderTarget() { return g.current; }

const GrPixelFormat* grGetPixelFormat(bool withAlpha, bool withOneBitMask) {
  if (withAlpha) return &g.formats[kAlpha];
  if (withOneBitMask) return &g.formats[kOneBit];
  return &g.formats[kOpaque];
}

// ---- accessors

gfx::Device* grGetDevice() { return g.device; }
bool grInFrame() { return g.frameState == 1; }

// ---- probes

void grBeginProbe() {
  if (g_probe.on) return;
  g_probe.on = true;
  g_probe.hash = kFoldStart;
  g_probe.list.Clear();
  g_probe.frameState = g.frameState;
  g_probe.current = g.current;
  g_probe.clip[0] = g.clipX;
  g_probe.clip[1] = g.clipY;
  g_probe.clip[2] = g.clipWidth;
  g_probe.clip[3] = g.clipHeight;
  g.frameState = 1;
  grBatchBeginProbe();
  const uint64_t changes = gfx::ContentChanges();
  grProbeMix(&changes, sizeof changes);
  const float window[7] = {static_cast<float>(g.windowWidth), static_cast<float>(g.windowHeight),
                           static_cast<float>(g.gameWidth),   static_cast<float>(g.gameHeight),
                           g.scale, static_cast<float>(g.offsetX), static_cast<float>(g.offsetY)};
  grProbeMix(window, sizeof window);
  g_probe.header = Fold(Fold(kFoldStart, &changes, sizeof changes), window, sizeof window);
}

uint64_t grEndProbe() {
  if (!g_probe.on) return 0;
  grBatchEndProbe();
  g.frameState = g_probe.frameState;
  g.current = g_probe.current;
  g.clipX = g_probe.clip[0];
  g.clipY = g_probe.clip[1];
  g.clipWidth = g_probe.clip[2];
  g.clipHeight = g_probe.clip[3];
  g_probe.on = false;
  return g_probe.hash;
}

bool grProbing() { return g_probe.on; }

void grProbeMix(const void* data, size_t bytes) { g_probe.hash = Fold(g_probe.hash, data, bytes); }

void grProbeDraw(const void* key, size_t keyBytes, const sVertexXYZDST2* vertices, int n, int piece) {
  const size_t vertexBytes = static_cast<size_t>(n) * sizeof(sVertexXYZDST2);
  grProbeMix(key, keyBytes);
  grProbeMix(vertices, vertexBytes);
  // The entry's setting takes in what places the vertices: the world matrix, the clip and the target.
  float m[16];
  grGetWorldMatrix(m);
  const uintptr_t where[5] = {static_cast<uintptr_t>(g.clipX), static_cast<uintptr_t>(g.clipY),
                              static_cast<uintptr_t>(g.clipWidth), static_cast<uintptr_t>(g.clipHeight),
                              reinterpret_cast<uintptr_t>(g.current)};
  uint64_t setting = Fold(kFoldStart, key, keyBytes);
  setting = Fold(setting, m, sizeof m);
  setting = Fold(setting, where, sizeof where);
  GrDrawList& list = g_probe.list;
  GrDrawEntry entry{Fold(setting, vertices, vertexBytes), setting, gfx::Rect{0, 0, 0, 0}, !g.current};
  if (g.current) {
    list.entries.push_back(entry);
    return;
  }
  const gfx::Viewport vp = ClipViewport();
  const gfx::Rect view = RectOf(vp);
  // A world matrix that is no flat 2D one (its projective column or depth row not the identity's)
  // can put the vertices anywhere in the clip.
  const bool flat = m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f && m[8] == 0.0f && m[9] == 0.0f;
  if (!flat || g.clipWidth <= 0 || g.clipHeight <= 0 || piece <= 0) {
    entry.place = view;
    list.entries.push_back(entry);
    return;
  }
  entry.firstPiece = static_cast<uint32_t>(list.pieces.size());
  for (int at = 0; at < n; at += piece) {
    const int count = std::min(piece, n - at);
    double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
    for (int i = at; i < at + count; ++i) {
      const sVertexXYZDST2& v = vertices[i];
      const double x = double{v.x} * m[0] + double{v.y} * m[4] + m[12], y = double{v.x} * m[1] + double{v.y} * m[5] + m[13];
      x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
    }
    const GrDrawPiece p{Fold(kFoldStart, vertices + at, static_cast<size_t>(count) * sizeof(sVertexXYZDST2)),
                        PixelsOf(x1, y1, x2, y2, vp, view)};
    Unite(&entry.place, p.place);
    list.pieces.push_back(p);
  }
  entry.pieceCount = static_cast<uint32_t>(list.pieces.size()) - entry.firstPiece;
  list.entries.push_back(entry);
}

std::vector<gfx::Rect> grDamage(const GrDrawList& before, const GrDrawList& now, int width, int height) {
  const gfx::Rect whole{0, 0, width, height};
  std::vector<gfx::Rect> damage;
  const auto add = [&](const gfx::Rect& r) {
    const gfx::Rect c = Cut(r, whole);
    if (!Empty(c)) damage.push_back(c);
  };
  const auto same = [](const GrDrawEntry& a, const GrDrawEntry& b) {
    return a.fingerprint == b.fingerprint && a.onScreen == b.onScreen && SameRect(a.place, b.place);
  };
  const size_t beforeCount = before.entries.size(), nowCount = now.entries.size();
  if (beforeCount != nowCount) {
    // Draws added or left out (a line of text that grew, a picture that came): the lists' common
    // beginning and end draw the same, and what lies between them, in either list, changes the
    // picture only where it can draw. A target chosen or drawn in there can show anywhere.
    size_t head = 0;
    while (head < beforeCount && head < nowCount && same(before.entries[head], now.entries[head])) ++head;
    size_t tail = 0;
    while (tail < beforeCount - head && tail < nowCount - head &&
           same(before.entries[beforeCount - 1 - tail], now.entries[nowCount - 1 - tail]))
      ++tail;
    for (const auto* list : {&before, &now}) {
      for (size_t i = head; i + tail < list->entries.size(); ++i) {
        if (!list->entries[i].onScreen) return {whole};
        add(list->entries[i].place);
      }
    }
    JoinRects(&damage, width, height);
    return damage;
  }
  for (size_t i = 0; i < nowCount; ++i) {
    const GrDrawEntry& a = before.entries[i];
    const GrDrawEntry& b = now.entries[i];
    if (same(a, b)) continue;
    if (!a.onScreen || !b.onScreen) return {whole};  // a render target drawn otherwise can show anywhere
    if (a.setting == b.setting && a.pieceCount == b.pieceCount && a.pieceCount > 0 &&
        a.firstPiece + a.pieceCount <= before.pieces.size() && b.firstPiece + b.pieceCount <= now.pieces.size()) {
      for (uint32_t k = 0; k < a.pieceCount; ++k) {
        const GrDrawPiece& pa = before.pieces[a.firstPiece + k];
        const GrDrawPiece& pb = now.pieces[b.firstPiece + k];
        if (pa.fingerprint == pb.fingerprint && SameRect(pa.place, pb.place)) continue;
        add(pa.place);
        add(pb.place);
      }
    } else {
      add(a.place);
      add(b.place);
    }
  }
  JoinRects(&damage, width, height);
  return damage;
}

void grSetPartRedraw(bool on) { g.partRedraw = on; }

int grPartRects(const gfx::Rect** rects) {
  if (!g.part || g.current || g_probe.on) return 0;
  *rects = g.damage.data();
  return static_cast<int>(g.damage.size());
}

bool grPresentedLooksLike(uint64_t fingerprint) {
  const bool same = g_probe.presentedValid && g_probe.presented == fingerprint && !appShowFps();
  // Only a frame that is to be drawn now gives the next present its fingerprint, its draw list and
  // its damage: the whole back buffer unless the frame presented last is known and differs from
  // this one in some draws only (the frame rate drawn over the picture changes all of it).
  g_probe.pending = fingerprint;
  g_probe.pendingValid = !same;
  if (!same) {
    g_probe.pendingWhole = true;
    g_probe.pendingDamage.clear();
    if (g_probe.presentedValid && g_probe.presentedHeader == g_probe.header && !appShowFps()) {
      g_probe.pendingDamage = grDamage(g_probe.presentedList, g_probe.list, g.windowWidth, g.windowHeight);
      // Damage over more than half the window is drawn and presented whole: drawn in parts, each
      // draw is made once a rectangle for little fill saved, and presented in parts, the device
      // copies what it drew as much as the swap of a whole frame puts.
      int64_t area = 0;
      for (const gfx::Rect& r : g_probe.pendingDamage) area += Area(r);
      g_probe.pendingWhole = 2 * area > int64_t{g.windowWidth} * g.windowHeight;
    }
    std::swap(g_probe.pendingList, g_probe.list);
    g_probe.pendingHeader = g_probe.header;
  }
  return same;
}
int grGetTextureSizeLimit() { return g.textureLimit; }
int grGetTextureSizeLimitLog() { return g.textureLimitLog; }
int grGetSpriteQuality() { return g.spriteQuality; }
void grSetLibraryHooks(const GrLibraryHooks& hooks) { g_hooks = hooks; }
