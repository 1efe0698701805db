// The graphics device and frame on the recording device: mode selection, letterbox scale and
// offsets, window-to-game coordinates, clip and viewport, pixel formats, start-up failures, the
// lost device.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/app_events.h"
#include "engine/app/window_state_testing.h"
#include "engine/graphics/managed_resource.h"
#include "engine/platform/gfx_window_testing.h"
#include "tests/support/gr_test_support.h"
#include "tests/support/test_support.h"

namespace {

using gr_test::RecordingGraphics;

// One start-up and its expected result: the want fields are the back buffer in window pixels, the
// game-to-window scale, and the offsets that centre the picture.
struct ModeCase {
  const char* what;
  int fullScreen;
  uint32_t desktopW, desktopH;
  float dpi;
  int gameW, gameH;
  int wantBackW, wantBackH;
  float wantScale;
  int wantOffX, wantOffY;
};

using GrModes = RecordingGraphics;

// Windowed, the back buffer is the game size times the DPI scale: 1024 x 1.5 = 1536. Full screen
// it is the desktop, the DPI scale is ignored, and the smaller of the two size ratios is the
// scale. For 1024 x 768 on 1920 x 1080 that is 1.40625, so the picture is 1440 wide and (1920 -
// 1440) / 2 = 240 is left on each side.
TEST_F(GrModes, BackBufferScaleAndOffsetsFollowTheModeDesktopAndDpi) {
  const ModeCase cases[] = {
      {"windowed", 0, 1920, 1080, 1.0f, 1024, 768, 1024, 768, 1.0f, 0, 0},
      {"windowed at 144 DPI", 0, 1920, 1080, 1.5f, 1024, 768, 1536, 1152, 1.5f, 0, 0},
      {"full screen 16:9, wide game", 1, 1920, 1080, 1.5f, 1366, 768, 1920, 1080, 1920.0f / 1366, 0, 0},
      {"full screen 16:9, narrow game", 1, 1920, 1080, 1.0f, 1024, 768, 1920, 1080, 1080.0f / 768, 240, 0},
      {"full screen 5:4", 1, 1280, 1024, 1.0f, 1024, 768, 1280, 1024, 1.25f, 0, 32},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.what);
    window.dpiScale = c.dpi;
    gfx::RecordingConfig cfg;
    cfg.desktop = gfx::DisplayMode{c.desktopW, c.desktopH, 60, gfx::FMT_X8R8G8B8};
    ASSERT_EQ(Start(cfg, c.gameW, c.gameH, c.fullScreen), kGrInitOk);
    EXPECT_EQ(Dev()->Params().backBufferWidth, static_cast<uint32_t>(c.wantBackW));
    EXPECT_EQ(Dev()->Params().backBufferHeight, static_cast<uint32_t>(c.wantBackH));
    EXPECT_TRUE(Dev()->Params().windowed) << "full screen is a borderless window";
    float scale;
    int ox, oy;
    grGetScale(&scale, &ox, &oy);
    EXPECT_FLOAT_EQ(scale, c.wantScale);
    EXPECT_EQ(ox, c.wantOffX);
    EXPECT_EQ(oy, c.wantOffY);
    int w, h, depth, fs;
    grGetVideoMode(&w, &h, &depth, &fs);
    EXPECT_EQ(w, c.gameW);
    EXPECT_EQ(h, c.gameH);
    EXPECT_EQ(fs, c.fullScreen);
    EXPECT_EQ(window.clientWidth, c.wantBackW) << "the window takes the back-buffer size";
    // Shuts down after each case so that the next one starts from nothing.
    grDone(false);
  }
}

// 91/96 = 0.948 and 101/96 = 1.052 still count as one, so the cut-off lies slightly beyond five
// percent. 102/96 = 1.0625 is applied and gives 1088; 0.9 gives 921.6, cut to 921. A reported
// scale of 0 is taken as one, which keeps the back buffer from having no width.
TEST_F(GrModes, ADpiScaleWithinFivePercentOfOneIsOne) {
  const struct {
    float platform;  // what the window reports
    int backWidth;
  } cases[] = {{92.0f / 96, 1024}, {101.0f / 96, 1024}, {91.0f / 96, 1024}, {102.0f / 96, 1088},
               {1.25f, 1280}, {2.0f, 2048}, {0.9f, 921}, {0.0f, 1024}};
  for (const auto& c : cases) {
    window.dpiScale = c.platform;
    ASSERT_EQ(Start(gfx::RecordingConfig{}, 1024, 768, 0), kGrInitOk);
    EXPECT_EQ(Dev()->Params().backBufferWidth, static_cast<uint32_t>(c.backWidth)) << c.platform;
    grDone(false);
  }
}

TEST_F(GrModes, WindowToGameCoordinatesUndoScaleAndOffsetRoundingToNearest) {
  gfx::RecordingConfig cfg;
  cfg.desktop = gfx::DisplayMode{1920, 1080, 60, gfx::FMT_X8R8G8B8};
  ASSERT_EQ(Start(cfg, 1024, 768, 1), kGrInitOk);  // scale 1.40625, offset 240
  // Window x 1000 gives (1000 - 240) / 1.40625 = 540.4, so 540, and 241 gives 0.71, so 1. A point
  // in the left bar is not clamped: 0 gives -170.67, which rounds to -171.
  const int cases[][2] = {{240, 0}, {1680, 1024}, {1000, 540}, {241, 1}, {0, -171}};
  for (const auto& c : cases) EXPECT_EQ(grWindowToGameX(c[0]), c[1]) << c[0];
  // There is no vertical offset in this mode, so y is just divided: 1079 / 1.40625 = 767.3.
  EXPECT_EQ(grWindowToGameY(1079), 767);
  EXPECT_EQ(grWindowToGameY(1), 1);
}

TEST_F(GrModes, ClipIsRefusedWhenInvertedClampedToTheTargetAndScaledIntoTheViewport) {
  gfx::RecordingConfig cfg;
  cfg.desktop = gfx::DisplayMode{1920, 1080, 60, gfx::FMT_X8R8G8B8};
  ASSERT_EQ(Start(cfg, 1024, 768, 1), kGrInitOk);
  ASSERT_EQ(grSetClipRect(100, 50, 200, 150), 1);
  // The viewport drops fractions: 380.6 becomes 380, and the width, 100 x 1.40625 = 140.6, becomes
  // 140.
  EXPECT_EQ(Dev()->GetViewport().x, 380u);  // 100 x 1.40625 + 240
  EXPECT_EQ(Dev()->GetViewport().y, 70u);
  EXPECT_EQ(Dev()->GetViewport().width, 140u);
  EXPECT_EQ(Dev()->GetViewport().height, 140u);

  Dev()->ClearCalls();
  // Right lies before left here, and bottom above top in the next call. Either is enough for a 0
  // result, with the device and the stored clip left alone.
  EXPECT_EQ(grSetClipRect(10, 20, 5, 30), 0);
  EXPECT_EQ(grSetClipRect(10, 20, 30, 19), 0);
  EXPECT_TRUE(Dev()->Calls().empty());
  int l, t, r, b;
  grGetClipRect(&l, &t, &r, &b);
  EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{100, 50, 200, 150})) << "unchanged";

  // Going past the edges is not an error: the rectangle is cut to the 1024 x 768 game area, which
  // covers 1440 x 1080 window pixels starting at 240.
  ASSERT_EQ(grSetClipRect(-10, -10, 2000, 900), 1);
  grGetClipRect(&l, &t, &r, &b);
  EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, 0, 1024, 768}));
  EXPECT_EQ(Dev()->GetViewport().x, 240u);
  EXPECT_EQ(Dev()->GetViewport().width, 1440u);
  EXPECT_EQ(Dev()->GetViewport().height, 1080u);
  // The projection maps the clip's corners to the viewport's, shifted by half a unit.
  const gfx::Matrix p = Dev()->GetTransform(gfx::TS_PROJECTION);
  // 1024 game units span the 2 units of clip space. The y scale is negative because game y grows
  // downwards, which is also why the half-unit shift has the opposite sign there.
  EXPECT_FLOAT_EQ(p.m[0][0], 2.0f / 1024);
  EXPECT_FLOAT_EQ(p.m[1][1], -2.0f / 768);
  EXPECT_FLOAT_EQ(p.m[3][0], -1.0f - 0.5f * 2.0f / 1024);
  EXPECT_FLOAT_EQ(p.m[3][1], 1.0f + 0.5f * 2.0f / 768);
}

// A desktop format and the format expected in each slot: no alpha, one-bit alpha, full alpha.
struct FormatCase {
  gfx::Format desktop;
  gfx::Format opaque, oneBit, alpha;
};

TEST_F(GrModes, PixelFormatSlotsTakeTheLastSupportedCandidate) {
  const FormatCase cases[] = {
      {gfx::FMT_X8R8G8B8, gfx::FMT_X8R8G8B8, gfx::FMT_A8R8G8B8, gfx::FMT_A8R8G8B8},
      {gfx::FMT_R5G6B5, gfx::FMT_R5G6B5, gfx::FMT_A1R5G5B5, gfx::FMT_A4R4G4B4},
  };
  for (const FormatCase& c : cases) {
    gfx::RecordingConfig cfg;
    cfg.desktop.format = c.desktop;
    ASSERT_EQ(Start(cfg, 1024, 768, 0), kGrInitOk);
    EXPECT_EQ(grGetPixelFormat(false, false)->format, c.opaque);
    EXPECT_EQ(grGetPixelFormat(false, true)->format, c.oneBit);
    EXPECT_EQ(grGetPixelFormat(true, false)->format, c.alpha);
    // Asking for full alpha wins when one-bit alpha is asked for as well.
    EXPECT_EQ(grGetPixelFormat(true, true)->format, c.alpha);
    grDone(false);
  }
  // The slots can still be read after grDone and hold the last case's formats, so the values below
  // are those of A1R5G5B5: the order of the table matters.
  const GrPixelFormat* f = grGetPixelFormat(false, true);
  EXPECT_EQ(f->alphaBits, 1);
  EXPECT_EQ(f->alphaShift, 15);
  EXPECT_EQ(f->bytesPerPixel, 2);
}

TEST_F(GrModes, TextureLimitIsTheDeviceMaximumCappedAt512) {
  gfx::RecordingConfig cfg;
  cfg.caps.maxTextureWidth = 256;
  ASSERT_EQ(Start(cfg, 1024, 768, 0), kGrInitOk);
  EXPECT_EQ(grGetTextureSizeLimit(), 256);
  // The logarithm counts doublings from 64: 64 x 2 x 2 = 256 gives 2, and 512 gives 3.
  EXPECT_EQ(grGetTextureSizeLimitLog(), 2);
  grDone(false);
  cfg.caps.maxTextureWidth = 4096;
  ASSERT_EQ(Start(cfg, 1024, 768, 0), kGrInitOk);
  EXPECT_EQ(grGetTextureSizeLimit(), 512);
  EXPECT_EQ(grGetTextureSizeLimitLog(), 3);
}

TEST_F(GrModes, ReinitialisingWithUnchangedParametersKeepsTheDeviceOnceAFrameWasDrawn) {
  ASSERT_EQ(Start(gfx::RecordingConfig{}, 1024, 768, 0), kGrInitOk);
  gfx::RecordingSystem* system = gfx::LastRecordingSystem();
  // One complete frame comes first, since the device is kept only once a frame has been drawn. Its
  // Present also marks the log, so a replaced device would show.
  grBeginFrame();
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(grInit(1024, 768, 32, 0, 0, nullptr), kGrInitOk);
  EXPECT_EQ(gfx::LastRecordingSystem(), system) << "nothing was rebuilt";
  EXPECT_EQ(system->CreateDeviceCalls(), 1);
  EXPECT_EQ(Dev()->Count("Present"), 1);
  EXPECT_EQ(grInit(1024, 768, 16, 0, 0, nullptr), kGrInitOk);
  // The new device starts with an empty log, so the Present counted above is gone.
  EXPECT_EQ(Dev()->Count("Present"), 0) << "a new depth alone rebuilds: a new device";
}

TEST_F(GrModes, WindowIsHiddenResizedAndShownAndStyledOnlyWhenTheModeChanges) {
  gfx::RecordingConfig cfg;
  cfg.desktop = gfx::DisplayMode{1920, 1080, 60, gfx::FMT_X8R8G8B8};
  ASSERT_EQ(Start(cfg, 1024, 768, 0), kGrInitOk);
  window.calls.clear();
  ASSERT_EQ(Start(cfg, 1024, 768, 1), kGrInitOk);
  // The window is hidden before its style and size change and shown again last, so the steps in
  // between are not seen.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"Hide", "FullScreenStyle", "Resize(1920,1080)", "Show"}));
  window.calls.clear();
  ASSERT_EQ(Start(cfg, 1366, 768, 1), kGrInitOk);
  // Both starts are full screen, so the style stays. The size is the desktop's again, whatever the
  // game's size, but the window is still hidden, resized and shown.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"Hide", "Resize(1920,1080)", "Show"}));
  ASSERT_EQ(Start(cfg, 1024, 768, 0), kGrInitOk);
}

TEST_F(GrModes, DeviceCreationIsTriedThreeWaysTwiceAndMissingCapabilitiesReport) {
  gfx::RecordingConfig cfg;
  // Three ways tried twice make six attempts, so with five failures the very last one succeeds.
  cfg.failCreateDevice = 5;
  ASSERT_EQ(Start(cfg, 1024, 768, 0), kGrInitOk);
  EXPECT_EQ(gfx::LastRecordingSystem()->CreateDeviceCalls(), 6);
  grDone(false);

  cfg = gfx::RecordingConfig{};
  cfg.nullDevice = true;
  EXPECT_EQ(Start(cfg, 1024, 768, 0), kGrInitNoDevice);
  grDone(false);

  cfg = gfx::RecordingConfig{};
  // With one texture operation missing the device itself can be created, so start-up gets as far
  // as the capability check.
  cfg.caps.textureOpCaps = gfx::kTexOpCapsModulate;  // no ADD
  testing_support::LogCapture log;
  window.focus = true;
  EXPECT_EQ(Start(cfg, 1024, 768, 0), kGrInitNoCaps);
  EXPECT_TRUE(log.Contains("Video card compatible with DirectX 8.0 or higher version not found"));
  EXPECT_TRUE(grIsInited());
  grDone(false);
  window.focus = false;
  // The same missing capability without focus gives a different code and leaves the graphics not
  // initialised, whereas with focus they count as initialised and need grDone.
  EXPECT_EQ(Start(cfg, 1024, 768, 0), kGrInitNoCapsUnfocused);
  EXPECT_FALSE(grIsInited());
}

using GrModesDeathTest = RecordingGraphics;

TEST_F(GrModesDeathTest, NoWindowOrNoDeviceEndsTheProgramWithAFailureStatus) {
  // In this style GoogleTest runs the test again in a fresh process up to the statement that
  // should exit, so the set-up above each EXPECT_EXIT is repeated there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  gfx::RecordingConfig cfg;
  // One failure more than the start-up above survives: all six attempts fail and the program ends.
  cfg.failCreateDevice = 6;
  EXPECT_EXIT(Start(cfg, 1024, 768, 0), ::testing::ExitedWithCode(1),
              "The program needs video hardware supported DirectX 8.0 or higher version");
  gfxSetMainWindow(nullptr);
  EXPECT_EXIT(Start(gfx::RecordingConfig{}, 1024, 768, 0), ::testing::ExitedWithCode(1), "Window not created");
}

// ---- frames and the lost device

class GrFrames : public RecordingGraphics {
 protected:
  // Starts in a mode with side bars, then routes the application's input to Post. The list of
  // events is static and outlives a test, so it is emptied here.
  void SetUp() override {
    RecordingGraphics::SetUp();
    gfx::RecordingConfig cfg;
    cfg.desktop = gfx::DisplayMode{1920, 1080, 60, gfx::FMT_X8R8G8B8};
    ASSERT_EQ(Start(cfg, 1024, 768, 1), kGrInitOk);  // letterboxed: offset 240
    // The game's input routine, as the running message loop hands it events.
    appState().input = &GrFrames::Post;
    appState().loopRunning = true;
    events.clear();
  }
  void TearDown() override {
    appResetState();
    RecordingGraphics::TearDown();
  }
  // The input routine is a plain function pointer without an object, so both this and the list it
  // fills are static.
  static void Post(int32_t m, int32_t a, int32_t v) { events.push_back({m, a, v}); }
  static std::vector<std::vector<int>> events;
};
std::vector<std::vector<int>> GrFrames::events;

TEST_F(GrFrames, FrameClearsToBlackDrawsBlackBarsAndPresents) {
  Dev()->ClearCalls();
  grBeginFrame();
  EXPECT_TRUE(grInFrame());
  const auto& calls = Dev()->Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "BeginScene");
  EXPECT_EQ(Dev()->Count("Clear(0,3,ff000000)"), 1);
  Dev()->ClearCalls();
  grEndFrame(nullptr, nullptr);
  EXPECT_FALSE(grInFrame());
  // Both bars are opaque black quads over the whole window's viewport.
  EXPECT_EQ(Dev()->Count("SetViewport(0,0,1918,1080)"), 1);  // game x -170 .. 1194
  EXPECT_EQ(Dev()->Count("DrawIndexedPrimitive(4,0,0,8,0,4)"), 1) << "two black quads, one draw";
  EXPECT_EQ(Dev()->Calls().back(), "Present");
  EXPECT_EQ(Dev()->Count("EndScene"), 1);
}

TEST_F(GrFrames, NoBarsWithoutAHorizontalOffset) {
  // SetUp started with bars, so that mode is shut down first. At scale 1 the offset is 0, and as
  // the frame draws nothing itself, a draw call could come only from the bars.
  grDone(false);
  ASSERT_EQ(Start(gfx::RecordingConfig{}, 1024, 768, 0), kGrInitOk);
  grBeginFrame();
  Dev()->ClearCalls();
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(Dev()->Count("Draw"), 0);
}

TEST_F(GrFrames, LostDeviceSkipsFramesThenResetRebuildsEverythingAndTellsTheGame) {
  CRenderTarget* rt = grCreateRenderTarget(64, 32);
  ASSERT_NE(rt->GetTexture(), nullptr);

  // With false the device is lost and cannot be reset yet; with true, below, it is ready for a
  // reset. After the first, grBeginFrame opens no frame, so there is no grEndFrame to pair with
  // it.
  Dev()->SimulateLoss(false);
  Dev()->ClearCalls();
  grBeginFrame();
  EXPECT_FALSE(grInFrame());
  EXPECT_EQ(Dev()->Count("BeginScene"), 0) << "a lost device skips the frame";

  Dev()->SimulateLoss(true);
  grBeginFrame();
  EXPECT_TRUE(grInFrame());
  EXPECT_EQ(Dev()->Count("Reset"), 1);
  // The game is told once, through its input routine, and by the time grBeginFrame returns the
  // target has its texture again.
  EXPECT_EQ(events, (std::vector<std::vector<int>>{{appevent::kWindow, appevent::kGraphicsReset, 0}}));
  EXPECT_EQ(rt->created, 1);
  EXPECT_NE(rt->GetTexture(), nullptr);
  EXPECT_EQ(rt->width, 64) << "the target keeps its size";
  grEndFrame(nullptr, nullptr);
  grReleaseRenderTarget(rt);
}

TEST_F(GrFrames, AFailedResetIsTriedAgainAtTheNextFrame) {
  gfx::VertexBuffer* held = nullptr;  // a default-pool object the engine does not know of
  // Direct3D refuses a reset while a default-pool object is alive, and the engine cannot release
  // one it does not track, so this buffer makes the reset fail.
  ASSERT_EQ(Dev()->CreateVertexBuffer(64, 0, 0, gfx::POOL_DEFAULT, &held), gfx::kOk);
  Dev()->SimulateLoss(true);
  testing_support::LogCapture log;
  grBeginFrame();
  EXPECT_FALSE(grInFrame());
  EXPECT_TRUE(log.Contains("reset refused"));
  EXPECT_TRUE(events.empty());
  held->Release();
  // Nothing but the next grBeginFrame is needed to try again. The failed attempt sent the game no
  // event, so exactly one arrives.
  grBeginFrame();
  EXPECT_TRUE(grInFrame());
  EXPECT_EQ(events.size(), 1u);
  grEndFrame(nullptr, nullptr);
}

TEST_F(GrFrames, RenderTargetBecomesCurrentWithItsOwnClipAndTheBackBufferComesBack) {
  CRenderTarget* rt = grCreateRenderTarget(128, 64);
  grBeginFrame();
  // The return value is the target that was current before, null for the back buffer, so a caller
  // can put it back afterwards.
  EXPECT_EQ(grSetRenderTarget(rt), nullptr);
  EXPECT_EQ(grGetRenderTarget(), rt);
  int l, t, r, b;
  grGetClipRect(&l, &t, &r, &b);
  EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, 0, 128, 64}));
  EXPECT_EQ(Dev()->GetViewport().width, 128u) << "a target's viewport is its clip, unscaled";
  EXPECT_EQ(grSetClipRect(-5, 10, 500, 20), 1);
  grGetClipRect(&l, &t, &r, &b);
  EXPECT_EQ(r, 128) << "clamped to the target's own size";
  // Going back to the back buffer sets the clip to the whole game area; the narrow clip set on the
  // target does not carry over.
  EXPECT_EQ(grSetRenderTarget(nullptr), rt);
  EXPECT_EQ(grGetRenderTarget(), nullptr);
  grGetClipRect(&l, &t, &r, &b);
  EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, 0, 1024, 768}));
  grEndFrame(nullptr, nullptr);
  // Released once it is no longer current and the frame is closed.
  grReleaseRenderTarget(rt);
}

}  // namespace
