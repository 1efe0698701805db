// What the engine's graphics draw on the OpenGL device, read back: cleared frames, fills with the
// letterbox, 1:1 textured quads, blending with alpha, render targets, side bars, a device reset.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/managed_resource.h"
#include "engine/platform/gfx.h"
#include "tests/support/gr_test_support.h"

namespace {

using gr_test::AsSprite;
using gr_test::FakeSprite;

constexpr uint32_t kBlack = 0xFF000000u;
const GrStateBlock kSpriteBlock = {{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};
const GrStateBlock kCopyBlock = {{0, 0, 0, 0}, 2, 2, 1, 0x12, 0x0F};

int Ch(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Gives each texel of a 16 x 16 texture its own colour, so a shifted, flipped or filtered copy
// shows: (3, 2) is 0xFF3020FF. Coordinates must stay below 16, since 16 * 16 would carry into the
// next channel.
uint32_t Texel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 16) << 8 |
         (((x ^ y) & 1) ? 0xFFu : 0u);
}

class GrPixels : public gr_test::GlGraphics {
 protected:
  // A skip or a fatal failure inside StartGl only leaves StartGl, so the result tells the test to
  // return before it uses a device that may not be there.
  bool Start(int w, int h, int windowW = 0, int windowH = 0) {
    StartGl(w, h, windowW, windowH);
    return !IsSkipped() && !HasFatalFailure();
  }
  // A quad of the quad list with texture coordinates 0..1.
  static void TexturedQuad(const GrStateBlock& block, CBaseTexture* t, float x, float y, float w, float h) {
    // Corners run top-left, top-right, bottom-left, bottom-right. With w and h equal to the
    // texture's size, coordinates 0 to 1 put one texel on each pixel.
    const sVertexXYZDST2 v[4] = {{x, y, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0},
                                 {x + w, y, 0, 0xFFFFFFFF, 0, 1, 0, 0, 0},
                                 {x, y + h, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0},
                                 {x + w, y + h, 0, 0xFFFFFFFF, 0, 1, 1, 0, 0}};
    grDrawVertices(v, kGrQuadList, 1, block, t, nullptr);
  }
};

TEST_F(GrPixels, AClearedFrameIsBlack) {
  if (!Start(64, 48)) return;
  grBeginFrame();
  grEndFrame(nullptr, nullptr);
  const auto px = ReadBackBuffer();
  ASSERT_EQ(px.size(), 64u * 48u);
  for (uint32_t p : px) ASSERT_EQ(p, kBlack);
}

TEST_F(GrPixels, FillLandsAtTheScaledPixelsInsideTheLetterboxAndTheBarsAreBlack) {
  if (!Start(64, 48)) return;
  auto at = [](const std::vector<uint32_t>& px, int x, int y) { return px[static_cast<size_t>(y) * 64 + x]; };
  // Scale 1.5, horizontal offset 8: game (4, 4)-(12, 12) covers window pixels 14..25 x 6..17.
  grSetGameSize(32, 32);
  grBeginFrame();
  // Red fills the whole game area, so bars, background and green rectangle read back as three
  // colours. 48 / 32 gives the scale and (64 - 48) / 2 the offset; 12 * 1.5 + 8 = 26 is then the
  // first column past the green.
  grFillRect(0, 0, 32, 32, 0xFFC00000);
  grFillRect(4, 4, 12, 12, 0xFF00C000);
  grEndFrame(nullptr, nullptr);
  auto px = ReadBackBuffer();
  Save("gr_letterbox_fill", px, 64, 48);
  EXPECT_EQ(at(px, 14, 6), 0xFF00C000u);
  EXPECT_EQ(at(px, 25, 17), 0xFF00C000u);
  EXPECT_EQ(at(px, 13, 6), 0xFFC00000u);
  EXPECT_EQ(at(px, 26, 17), 0xFFC00000u);
  EXPECT_EQ(at(px, 14, 18), 0xFFC00000u);
  EXPECT_EQ(at(px, 7, 40), kBlack);
  EXPECT_EQ(at(px, 8, 40), 0xFFC00000u) << "the game area starts at the offset";
  EXPECT_EQ(at(px, 54, 40), 0xFFC00000u);
  EXPECT_EQ(at(px, 56, 40), kBlack);  // column 55 is the bar's: its width is truncated to game units

  // Scale 1, offset 8: the bars cover exactly the 8 columns either side, over anything drawn there.
  grSetGameSize(48, 48);
  grBeginFrame();
  grSetViewport(-8, 0, 56, 48, false);  // the whole window, bars included
  // Red goes over the bars' columns too, so black there shows that grEndFrame paints the bars
  // after the game's drawing.
  grFillRect(-8, 0, 56, 48, 0xFFC00000);
  grEndFrame(nullptr, nullptr);
  px = ReadBackBuffer();
  Save("gr_letterbox_bars", px, 64, 48);
  for (int y = 0; y < 48; y += 5) {
    for (int x : {0, 7, 56, 63}) EXPECT_EQ(at(px, x, y), kBlack) << "bar at " << x << "," << y;
    for (int x : {8, 55}) EXPECT_EQ(at(px, x, y), 0xFFC00000u) << "game at " << x << "," << y;
  }
}

TEST_F(GrPixels, AWindowSurfaceOfAnotherSizeGetsTheFrameThroughACopy) {
  // An off-screen window keeps the surface it was made with: 80 x 60 against a 64 x 48 back buffer.
  if (!Start(64, 48, 80, 60)) return;
  // The second frame is drawn after a copy has already been made; the readback must still be 64 x
  // 48, with the rectangle unscaled.
  for (int frame = 0; frame < 2; ++frame) {
    grBeginFrame();
    grFillRect(4, 4, 12, 12, 0xFF00C000);
    grEndFrame(nullptr, nullptr);
  }
  const auto px = ReadBackBuffer();
  ASSERT_EQ(px.size(), 64u * 48u);
  EXPECT_EQ(px[4 * 64 + 4], 0xFF00C000u);
  EXPECT_EQ(px[11 * 64 + 11], 0xFF00C000u);
  EXPECT_EQ(px[12 * 64 + 12], kBlack);
}

TEST_F(GrPixels, OneToOneTexturedQuadsCopyTexelsToPixelsExactly) {
  if (!Start(64, 48)) return;
  CBitmapTexture* t = MakeTexture(16, 16, Texel);
  FakeSprite sprite = gr_test::SinglePartSprite(t, 16, 16);
  grBeginFrame();
  // Both drawing paths, raw vertices and sprite, must give the same texels. Their rectangles,
  // 10..25 x 5..20 and 40..55 x 20..35, do not overlap.
  TexturedQuad(kSpriteBlock, t, 10, 5, 16, 16);
  grDrawSpriteRect(kSpriteBlock, 40, 20, 16, 16, AsSprite(&sprite), 0, 0, 16, 16, 0xFFFFFFFF, 0);
  grEndFrame(nullptr, nullptr);
  const auto px = ReadBackBuffer();
  Save("gr_texel_copy", px, 64, 48);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(px[static_cast<size_t>(5 + y) * 64 + 10 + x], Texel(x, y)) << x << "," << y;
      ASSERT_EQ(px[static_cast<size_t>(20 + y) * 64 + 40 + x], Texel(x, y)) << x << "," << y;
    }
  // The pixels just above, right of and below the first quad, where one drawn a pixel too large
  // would show.
  EXPECT_EQ(px[4 * 64 + 10], kBlack);
  EXPECT_EQ(px[5 * 64 + 26], kBlack);
  EXPECT_EQ(px[21 * 64 + 10], kBlack);
}

TEST_F(GrPixels, RenderTargetTakesBlendedDrawsWithAlphaAndIsDrawnBack) {
  if (!Start(64, 48)) return;
  CRenderTarget* rt = grCreateRenderTarget(32, 32);
  grBeginFrame();
  grSetRenderTarget(rt);
  grClear(rt, 0x80C86432u);
  grFillRect(0, 0, 16, 32, 0x4000FF64u);  // alpha 64 over alpha 128
  // The frame is still open, so the fill is flushed before the target is read back.
  grFlush();
  const auto target = ReadTarget(rt);
  // Source times alpha plus destination times the rest, with alpha 64 of 255: red gives 200 * 191
  // / 255, rounded to 150, and alpha gives 16 + 96 = 112. The tolerance of 2 leaves room for
  // rounding on the device.
  auto blend = [](int src, int dst) { return std::lround(src * 64 / 255.0 + dst * 191 / 255.0); };
  const uint32_t p = target[3 * 32 + 3];
  EXPECT_NEAR(Ch(p, 24), blend(64, 128), 2) << "alpha blends with the same factors";
  EXPECT_NEAR(Ch(p, 16), blend(0, 200), 2);
  EXPECT_NEAR(Ch(p, 8), blend(255, 100), 2);
  EXPECT_NEAR(Ch(p, 0), blend(100, 50), 2);
  EXPECT_EQ(target[3 * 32 + 20], 0x80C86432u);

  grSetRenderTarget(nullptr);
  // kCopyBlock must replace pixels, not blend them: the clear colour has alpha 0x80, yet is
  // expected back as an undimmed C86432. The first check masks alpha out, because the back buffer
  // reads back as opaque.
  TexturedQuad(kCopyBlock, rt->GetTexture(), 0, 0, 32, 32);
  grEndFrame(nullptr, nullptr);
  const auto back = ReadBackBuffer();
  Save("gr_render_target", back, 64, 48);
  EXPECT_EQ(back[3 * 64 + 3] & 0xFFFFFF, p & 0xFFFFFF) << "the target's pixels copied 1:1";
  EXPECT_EQ(back[3 * 64 + 20], 0xFFC86432u);
  EXPECT_EQ(back[3 * 64 + 40], kBlack);
  grReleaseRenderTarget(rt);
}

TEST_F(GrPixels, SideBarsShowTheirSpritesTheRightOneMirrored) {
  if (!Start(64, 48)) return;
  // Green climbs from 40 at column 0 to 250 at column 7, so the sprite's direction can be read off
  // and no column of it passes for a black bar.
  CBitmapTexture* t = MakeTexture(8, 32, [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(40 + x * 30) << 8; });
  FakeSprite bar = gr_test::SinglePartSprite(t, 8, 32);
  grSetGameSize(32, 32);  // bars 8 pixels wide: 5 game units
  grBeginFrame();
  grFillRect(0, 0, 32, 32, 0xFF404040u);
  // Only the first sprite is passed, yet both bars must show it.
  grEndFrame(AsSprite(&bar), nullptr);
  const auto px = ReadBackBuffer();
  Save("gr_side_bars", px, 64, 48);
  auto green = [&](int x) { return Ch(px[20 * 64 + x], 8); };
  EXPECT_GT(green(1), 0);
  EXPECT_GT(green(62), 0);
  EXPECT_LT(green(1), green(6)) << "left bar: the sprite left to right";
  EXPECT_GT(green(57), green(62)) << "right bar: mirrored";
  EXPECT_EQ(px[20 * 64 + 30], 0xFF404040u);
}

TEST_F(GrPixels, AfterADeviceResetTargetsDrawAgainAndTheFrameGoesOn) {
  if (!Start(64, 48)) return;
  CRenderTarget* rt = grCreateRenderTarget(16, 16);
  // The target exists before the loss and the test does not make it again, so the draws below
  // check that the same handle stays usable.
  grGetDevice()->SimulateLoss(true);
  grBeginFrame();
  ASSERT_TRUE(grInFrame());
  grSetRenderTarget(rt);
  grFillRect(0, 0, 16, 16, 0xFF123456u);
  grFlush();
  EXPECT_EQ(ReadTarget(rt)[5], 0xFF123456u);
  grSetRenderTarget(nullptr);
  grFillRect(0, 0, 4, 4, 0xFF654321u);
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(ReadBackBuffer()[64 + 1], 0xFF654321u);
  grReleaseRenderTarget(rt);
}

}  // namespace
