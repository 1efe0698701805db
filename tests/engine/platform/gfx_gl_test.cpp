// The OpenGL device against what Direct3D 9 would draw: read-back pixels after clears, 1:1
// textured quads, blending (alpha included), the texture-stage operations, render targets, the
// vertex ring's locks and the reset rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/platform/gfx.h"
#include "engine/platform/gfx_window_testing.h"
#include "tests/support/gfx_test_support.h"

namespace {

using namespace gfx;

struct Vertex {  // XYZ | DIFFUSE | SPECULAR | TEX2
  float x, y, z;
  uint32_t diffuse, specular;
  float u, v, u2, v2;
};
constexpr uint32_t kFvf = FVF_XYZ | FVF_DIFFUSE | FVF_SPECULAR | FVF_TEX2;

// The engine's projection for a target of w x h: an orthographic off-centre matrix with y down,
// after a shift of half a pixel left and up.
Matrix PixelProjection(float w, float h) {
  Matrix o{};
  o.m[0][0] = 2.0f / w;
  o.m[1][1] = -2.0f / h;
  o.m[2][2] = 1.0f;
  o.m[3][0] = -1.0f;
  o.m[3][1] = 1.0f;
  o.m[3][3] = 1.0f;
  Matrix t = Matrix::Identity();
  t.m[3][0] = -0.5f;
  t.m[3][1] = -0.5f;
  return t * o;
}

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

void ExpectNear(uint32_t got, uint32_t want, int tolerance, const char* what) {
  for (int s : {24, 16, 8, 0})
    EXPECT_NEAR(Channel(got, s), Channel(want, s), tolerance)
        << what << ": got " << std::hex << got << " want " << want << " (channel shift " << std::dec
        << s << ")";
}

// Run twice: with the back buffer being the window itself (the window has its size), and with a
// back buffer of its own that Present copies into a larger window.
class GlDeviceTest : public ::testing::TestWithParam<bool> {
 protected:
  static constexpr int kW = 64, kH = 48;

  void SetUp() override {
    const int grow = GetParam() ? 0 : 16;
    window_ = std::make_unique<gfx_test::GlWindow>(kW + grow, kH + grow);
    if (!window_->ok()) {
      GTEST_SKIP() << "no video";
    }
    system_ = CreateOpenGLSystem();
    ASSERT_NE(system_, nullptr);
    PresentParameters pp = gfx_test::WindowedParams(window_->window(), kW, kH);
    pp.swapEffect = SWAPEFFECT_FLIP;
    pp.enableAutoDepthStencil = true;
    pp.autoDepthStencilFormat = FMT_D16;
    params_ = pp;
    ASSERT_EQ(system_->CreateDevice(0, DEVTYPE_HAL, window_->window(), CREATE_HARDWARE_VERTEXPROCESSING,
                                    &pp, &dev_),
              kOk);
    ASSERT_EQ(dev_->CreateVertexBuffer(64 * sizeof(Vertex), USAGE_DYNAMIC | USAGE_WRITEONLY, kFvf,
                                       POOL_DEFAULT, &vb_),
              kOk);
    dev_->SetFVF(kFvf);
    dev_->SetStreamSource(0, vb_, 0, sizeof(Vertex));
    dev_->SetRenderState(RS_LIGHTING, 0);
    dev_->SetRenderState(RS_CULLMODE, CULL_NONE);
    dev_->SetRenderState(RS_ZENABLE, 0);
    dev_->SetTransform(TS_PROJECTION, PixelProjection(kW, kH));
  }

  void TearDown() override {
    if (vb_) vb_->Release();
    if (dev_) {
      EXPECT_EQ(dev_->Release(), 0u);
    }
    if (system_) system_->Release();
    window_.reset();
  }

  // One quad as a two-triangle strip: corners top-left, top-right, bottom-left, bottom-right.
  void Quad(float x, float y, float w, float h, uint32_t colour, float u0 = 0, float v0 = 0,
            float u1 = 1, float v1 = 1, uint32_t specular = 0) {
    const Vertex v[4] = {{x, y, 0, colour, specular, u0, v0, 0, 0},
                         {x + w, y, 0, colour, specular, u1, v0, 0, 0},
                         {x, y + h, 0, colour, specular, u0, v1, 0, 0},
                         {x + w, y + h, 0, colour, specular, u1, v1, 0, 0}};
    void* p = nullptr;
    ASSERT_EQ(vb_->Lock(0, sizeof v, &p, LOCK_DISCARD), kOk);
    std::memcpy(p, v, sizeof v);
    vb_->Unlock();
    ASSERT_EQ(dev_->DrawPrimitive(PT_TRIANGLESTRIP, 0, 2), kOk);
  }

  std::vector<uint32_t> Read(Surface* s = nullptr) {
    Surface* bb = nullptr;
    if (!s) dev_->GetBackBuffer(&bb);
    std::vector<uint32_t> px;
    EXPECT_EQ(dev_->ReadPixels(s ? s : bb, &px), kOk);
    if (bb) bb->Release();
    return px;
  }

  Texture* MakeTexture(int w, int h, Format f, uint32_t (*texel)(int, int)) {
    Texture* t = nullptr;
    EXPECT_EQ(dev_->CreateTexture(w, h, 1, 0, f, POOL_MANAGED, &t), kOk);
    LockedRect lr;
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), kOk);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t c = texel(x, y);
        std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4, &c, 4);
      }
    t->UnlockRect(0);
    return t;
  }

  void Save(const std::string& name, const std::vector<uint32_t>& px, int w = kW, int h = kH) {
    EXPECT_TRUE(gfx_test::WritePng(gfx_test::OutputPath(name + (GetParam() ? "_window" : "_own")), w, h, px));
  }

  std::unique_ptr<gfx_test::GlWindow> window_;
  System* system_ = nullptr;
  Device* dev_ = nullptr;
  VertexBuffer* vb_ = nullptr;
  PresentParameters params_;
};

TEST_P(GlDeviceTest, ClearFillsTheViewportPartOfItsRectanglesRowsTopDown) {
  ASSERT_EQ(dev_->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, Argb(255, 0, 0, 0), 1.0f, 0), kOk);
  Viewport vp{0, 0, kW, 10, 0, 1};
  dev_->SetViewport(vp);
  const Rect r{4, 2, 40, 30};  // cut to the viewport's rows 0-9
  ASSERT_EQ(dev_->Clear(1, &r, CLEAR_TARGET, Argb(0, 200, 20, 10), 1.0f, 0), kOk);
  const auto px = Read();
  EXPECT_EQ(px[2 * kW + 4], Argb(255, 200, 20, 10)) << "the back buffer has no alpha: it reads 255";
  EXPECT_EQ(px[9 * kW + 39], Argb(255, 200, 20, 10));
  EXPECT_EQ(px[10 * kW + 4], Argb(255, 0, 0, 0)) << "below the viewport";
  EXPECT_EQ(px[2 * kW + 40], Argb(255, 0, 0, 0));
  EXPECT_EQ(px[1 * kW + 4], Argb(255, 0, 0, 0));
}

uint32_t Checker(int x, int y) {
  return Argb(255, static_cast<uint32_t>(x * 16), static_cast<uint32_t>(y * 16),
              ((x ^ y) & 1) ? 255u : 0u);
}

TEST_P(GlDeviceTest, OneToOneTexturedQuadCopiesTexelsToPixelsExactlyWithLinearFiltering) {
  Texture* t = MakeTexture(16, 16, FMT_A8R8G8B8, Checker);
  dev_->Clear(0, nullptr, CLEAR_TARGET, Argb(255, 0, 0, 0), 1.0f, 0);
  dev_->BeginScene();
  dev_->SetTexture(0, t);
  dev_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
  dev_->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
  dev_->SetSamplerState(0, SAMP_MINFILTER, TEXF_LINEAR);
  dev_->SetSamplerState(0, SAMP_MAGFILTER, TEXF_LINEAR);
  dev_->SetSamplerState(0, SAMP_ADDRESSU, TADDRESS_CLAMP);
  dev_->SetSamplerState(0, SAMP_ADDRESSV, TADDRESS_CLAMP);
  Quad(10, 5, 16, 16, 0xFFFFFFFF);
  dev_->EndScene();
  const auto px = Read();
  Save("gl_device_texel_copy", px);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(px[(5 + y) * kW + 10 + x], Checker(x, y)) << "texel " << x << "," << y;
  EXPECT_EQ(px[4 * kW + 10], Argb(255, 0, 0, 0)) << "nothing above the quad";
  EXPECT_EQ(px[5 * kW + 26], Argb(255, 0, 0, 0)) << "nothing right of it";
  t->Release();
}

TEST_P(GlDeviceTest, BlendingAppliesSourceAlphaFactorsToAlphaTooInARenderTarget) {
  Texture* rt = nullptr;
  ASSERT_EQ(dev_->CreateTexture(32, 32, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &rt), kOk);
  Surface* s = nullptr;
  rt->GetSurfaceLevel(0, &s);
  ASSERT_EQ(dev_->SetRenderTarget(0, s), kOk);
  EXPECT_EQ(dev_->GetViewport().width, 32u) << "a new target resets the viewport";
  dev_->SetTransform(TS_PROJECTION, PixelProjection(32, 32));
  dev_->Clear(0, nullptr, CLEAR_TARGET, Argb(128, 200, 100, 50), 1.0f, 0);
  dev_->BeginScene();
  dev_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
  dev_->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
  dev_->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
  dev_->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
  dev_->SetRenderState(RS_ALPHABLENDENABLE, 1);
  dev_->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
  dev_->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
  Quad(0, 0, 16, 32, Argb(64, 0, 255, 100));
  dev_->EndScene();
  const auto px = Read(s);
  auto blend = [](int src, int dst, int a) {
    return static_cast<uint32_t>(std::lround(src * a / 255.0 + dst * (255 - a) / 255.0));
  };
  const uint32_t want = Argb(blend(64, 128, 64), blend(0, 200, 64), blend(255, 100, 64), blend(100, 50, 64));
  ExpectNear(px[3 * 32 + 3], want, 2, "blended");
  EXPECT_EQ(px[3 * 32 + 20], Argb(128, 200, 100, 50)) << "outside the quad the target keeps its alpha";
  dev_->SetRenderTarget(0, nullptr);  // refused: target 0 cannot be empty
  Surface* bb = nullptr;
  dev_->GetBackBuffer(&bb);
  dev_->SetRenderTarget(0, bb);
  bb->Release();
  s->Release();
  rt->Release();
}

// Stage 0 operations on a diffuse colour D, a texture colour T and the factor F, stage 1 off.
struct OpCase {
  uint32_t colorOp, arg1, arg2;
  uint32_t want;  // RGB of the result; alpha is SELECTARG1 of the texture
};

TEST_P(GlDeviceTest, TextureStageOperationsComputeWhatTheFixedPipelineComputes) {
  const uint32_t tex = Argb(200, 100, 50, 250), diff = Argb(255, 128, 255, 64);
  Texture* t = MakeTexture(2, 2, FMT_A8R8G8B8, [](int, int) { return Argb(200, 100, 50, 250); });
  const auto mod = [](int a, int b) { return static_cast<uint32_t>(std::lround(a * b / 255.0)); };
  const OpCase cases[] = {
      {TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, tex},
      {TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE, diff},
      {TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, Argb(0, mod(100, 128), mod(50, 255), mod(250, 64))},
      {TOP_ADD, TA_TEXTURE, TA_DIFFUSE, Argb(0, 228, 255, 255)},
      {TOP_SUBTRACT, TA_TEXTURE, TA_DIFFUSE, Argb(0, 0, 0, 186)},
      {TOP_SELECTARG1, TA_TEXTURE | TA_COMPLEMENT, TA_DIFFUSE, Argb(0, 155, 205, 5)},
      {TOP_SELECTARG1, TA_TEXTURE | TA_ALPHAREPLICATE, TA_DIFFUSE, Argb(0, 200, 200, 200)},
      {TOP_SELECTARG1, TA_TFACTOR, TA_DIFFUSE, Argb(0, 10, 20, 30)},
      {TOP_MODULATE2X, TA_TEXTURE, TA_DIFFUSE, Argb(0, 2 * mod(100, 128), 100, 2 * mod(250, 64))},
      {TOP_BLENDTEXTUREALPHA, TA_TEXTURE, TA_DIFFUSE,
       Argb(0, (100 * 200 + 128 * 55) / 255, (50 * 200 + 255 * 55) / 255, (250 * 200 + 64 * 55) / 255)},
  };
  dev_->SetTexture(0, t);
  dev_->SetRenderState(RS_TEXTUREFACTOR, Argb(255, 10, 20, 30));
  dev_->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
  dev_->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
  for (const OpCase& c : cases) {
    dev_->Clear(0, nullptr, CLEAR_TARGET, 0, 1.0f, 0);
    dev_->BeginScene();
    dev_->SetTextureStageState(0, TSS_COLOROP, c.colorOp);
    dev_->SetTextureStageState(0, TSS_COLORARG1, c.arg1);
    dev_->SetTextureStageState(0, TSS_COLORARG2, c.arg2);
    Quad(0, 0, 8, 8, diff);
    dev_->EndScene();
    const auto px = Read();
    ExpectNear(px[3 * kW + 3] & 0xFFFFFF, c.want & 0xFFFFFF, 2, "stage operation");
  }
  t->Release();
}

TEST_P(GlDeviceTest, DisabledStageZeroDrawsTheDiffuseColourAndSpecularAdds) {
  dev_->Clear(0, nullptr, CLEAR_TARGET, 0, 1.0f, 0);
  dev_->BeginScene();
  dev_->SetTextureStageState(0, TSS_COLOROP, TOP_DISABLE);
  Quad(0, 0, 8, 8, Argb(255, 10, 20, 30));
  dev_->SetRenderState(RS_SPECULARENABLE, 1);
  Quad(8, 0, 8, 8, Argb(255, 10, 20, 30), 0, 0, 1, 1, Argb(255, 100, 100, 250));
  dev_->EndScene();
  const auto px = Read();
  EXPECT_EQ(px[2 * kW + 2], Argb(255, 10, 20, 30));
  EXPECT_EQ(px[2 * kW + 10], Argb(255, 110, 120, 255));
}

TEST_P(GlDeviceTest, CullingFollowsTheWindingOnTheScreenInEveryKindOfTarget) {
  // Two triangles: the left one clockwise on the screen (y down), the right one counter-clockwise.
  const uint32_t c = Argb(255, 255, 255, 255);
  const Vertex v[6] = {{0, 0, 0, c, 0, 0, 0, 0, 0},  {16, 0, 0, c, 0, 0, 0, 0, 0},
                       {0, 16, 0, c, 0, 0, 0, 0, 0}, {32, 0, 0, c, 0, 0, 0, 0, 0},
                       {32, 16, 0, c, 0, 0, 0, 0, 0}, {48, 0, 0, c, 0, 0, 0, 0, 0}};
  void* p = nullptr;
  ASSERT_EQ(vb_->Lock(0, sizeof v, &p, LOCK_DISCARD), kOk);
  std::memcpy(p, v, sizeof v);
  vb_->Unlock();
  dev_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
  dev_->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
  for (uint32_t cull : {CULL_CCW, CULL_CW}) {
    dev_->Clear(0, nullptr, CLEAR_TARGET, Argb(255, 0, 0, 0), 1.0f, 0);
    dev_->BeginScene();
    dev_->SetRenderState(RS_CULLMODE, cull);
    dev_->DrawPrimitive(PT_TRIANGLELIST, 0, 2);
    dev_->EndScene();
    ASSERT_EQ(dev_->Present(), kOk);
    const auto px = Read();  // what was presented stays readable
    const bool cw = px[3 * kW + 3] != Argb(255, 0, 0, 0), ccw = px[3 * kW + 35] != Argb(255, 0, 0, 0);
    EXPECT_EQ(cw, cull == CULL_CCW) << "cull mode " << cull;
    EXPECT_EQ(ccw, cull == CULL_CW) << "cull mode " << cull;
  }
}

TEST_P(GlDeviceTest, DepthTestSeesTheClearedDepthAndWhatWasDrawnBefore) {
  dev_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
  dev_->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
  auto quadAt = [&](float x, float z, uint32_t colour) {
    const Vertex v[4] = {{x, 0, z, colour, 0, 0, 0, 0, 0}, {x + 16, 0, z, colour, 0, 0, 0, 0, 0},
                         {x, 16, z, colour, 0, 0, 0, 0, 0}, {x + 16, 16, z, colour, 0, 0, 0, 0, 0}};
    void* p = nullptr;
    vb_->Lock(0, sizeof v, &p, LOCK_DISCARD);
    std::memcpy(p, v, sizeof v);
    vb_->Unlock();
    dev_->DrawPrimitive(PT_TRIANGLESTRIP, 0, 2);
  };
  for (float cleared : {1.0f, 0.0f}) {
    dev_->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, Argb(255, 0, 0, 0), cleared, 0);
    dev_->BeginScene();
    dev_->SetRenderState(RS_ZENABLE, 0);
    quadAt(40, 0.9f, Argb(255, 0, 0, 255));  // no test: drawn whatever the depth
    dev_->SetRenderState(RS_ZENABLE, 1);
    dev_->SetRenderState(RS_ZFUNC, CMP_LESS);
    // Nearer in the second round: had its clear been skipped, the first round's depth would let
    // them through.
    const float near = cleared == 1.0f ? 0.5f : 0.2f;
    quadAt(0, near, Argb(255, 255, 0, 0));
    quadAt(8, near + 0.2f, Argb(255, 0, 255, 0));  // behind the red one where they overlap
    dev_->EndScene();
    const auto px = Read();
    if (cleared == 1.0f) {
      EXPECT_EQ(px[4 * kW + 4], Argb(255, 255, 0, 0));
      EXPECT_EQ(px[4 * kW + 12], Argb(255, 255, 0, 0)) << "the farther quad loses";
      EXPECT_EQ(px[4 * kW + 20], Argb(255, 0, 255, 0));
    } else {
      EXPECT_EQ(px[4 * kW + 4], Argb(255, 0, 0, 0)) << "nothing is nearer than a depth of 0";
      EXPECT_EQ(px[4 * kW + 20], Argb(255, 0, 0, 0));
    }
    EXPECT_EQ(px[4 * kW + 44], Argb(255, 0, 0, 255));
  }
}

TEST_P(GlDeviceTest, DepthOutlastsThePresentAndFramesWithoutDepthDrawOnAsBefore) {
  dev_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
  dev_->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
  dev_->SetRenderState(RS_ZFUNC, CMP_LESS);
  auto quad = [&](float x, float w, float z, uint32_t colour) {
    const Vertex v[4] = {{x, 0, z, colour, 0, 0, 0, 0, 0}, {x + w, 0, z, colour, 0, 0, 0, 0, 0},
                         {x, 16, z, colour, 0, 0, 0, 0, 0}, {x + w, 16, z, colour, 0, 0, 0, 0, 0}};
    void* p = nullptr;
    vb_->Lock(0, sizeof v, &p, LOCK_DISCARD);
    std::memcpy(p, v, sizeof v);
    vb_->Unlock();
    dev_->DrawPrimitive(PT_TRIANGLESTRIP, 0, 2);
  };
  // A frame that writes depth, shown.
  dev_->Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, Argb(255, 0, 0, 0), 1.0f, 0);
  dev_->BeginScene();
  dev_->SetRenderState(RS_ZENABLE, 1);
  quad(0, 16, 0.3f, Argb(255, 255, 0, 0));
  dev_->EndScene();
  ASSERT_EQ(dev_->Present(), kOk);
  // The next one keeps that depth: farther quads lose where the first one stood.
  dev_->Clear(0, nullptr, CLEAR_TARGET, Argb(255, 0, 0, 0), 1.0f, 0);
  dev_->BeginScene();
  quad(0, 32, 0.5f, Argb(255, 0, 255, 0));
  dev_->EndScene();
  auto px = Read();
  EXPECT_EQ(px[8 * kW + 8], Argb(255, 0, 0, 0));
  EXPECT_EQ(px[8 * kW + 24], Argb(255, 0, 255, 0));
  ASSERT_EQ(dev_->Present(), kOk);
  // And one without depth after it draws and shows like any other.
  dev_->Clear(0, nullptr, CLEAR_TARGET, Argb(255, 0, 0, 0), 1.0f, 0);
  dev_->BeginScene();
  dev_->SetRenderState(RS_ZENABLE, 0);
  quad(40, 8, 0.0f, Argb(255, 0, 0, 255));
  dev_->EndScene();
  ASSERT_EQ(dev_->Present(), kOk);
  px = Read();
  EXPECT_EQ(px[8 * kW + 44], Argb(255, 0, 0, 255));
  EXPECT_EQ(px[8 * kW + 24], Argb(255, 0, 0, 0)) << "the frame before is gone";
}

TEST_P(GlDeviceTest, VertexRingAppendsWithNoOverwriteAndRestartsWithDiscard) {
  dev_->Clear(0, nullptr, CLEAR_TARGET, 0, 1.0f, 0);
  dev_->BeginScene();
  dev_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
  dev_->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
  // Four quads written one after the other without overwriting what earlier draws use.
  for (int i = 0; i < 4; ++i) {
    const float x = static_cast<float>(i * 8);
    const uint32_t c = Argb(255, 50u * (i + 1), 0, 0);
    const Vertex v[4] = {{x, 0, 0, c, 0, 0, 0, 0, 0}, {x + 8, 0, 0, c, 0, 0, 0, 0, 0},
                         {x, 8, 0, c, 0, 0, 0, 0, 0}, {x + 8, 8, 0, c, 0, 0, 0, 0, 0}};
    void* p = nullptr;
    ASSERT_EQ(vb_->Lock(i * sizeof v, sizeof v, &p, i == 0 ? LOCK_DISCARD : LOCK_NOOVERWRITE), kOk);
    std::memcpy(p, v, sizeof v);
    vb_->Unlock();
    dev_->DrawPrimitive(PT_TRIANGLESTRIP, static_cast<uint32_t>(i * 4), 2);
  }
  dev_->EndScene();
  const auto px = Read();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(px[4 * kW + i * 8 + 4], Argb(255, 50u * (i + 1), 0, 0));
}

TEST_P(GlDeviceTest, ResetNeedsEveryDefaultPoolObjectReleasedAndKeepsManagedTextures) {
  Texture* managed = MakeTexture(4, 4, FMT_A8R8G8B8, [](int, int) { return Argb(255, 1, 2, 3); });
  dev_->SimulateLoss(false);
  EXPECT_EQ(dev_->TestCooperativeLevel(), kErrDeviceLost);
  EXPECT_EQ(dev_->Present(), kErrDeviceLost);
  EXPECT_EQ(dev_->Reset(params_), kErrDeviceLost) << "not yet resettable";
  dev_->SimulateLoss(true);
  EXPECT_EQ(dev_->TestCooperativeLevel(), kErrDeviceNotReset);
  EXPECT_EQ(dev_->Reset(params_), kErrInvalidCall) << "the dynamic vertex buffer is still alive";
  vb_->Release();
  vb_ = nullptr;
  EXPECT_EQ(dev_->Reset(params_), kOk);
  EXPECT_EQ(dev_->TestCooperativeLevel(), kOk);
  EXPECT_EQ(dev_->GetRenderState(RS_CULLMODE), static_cast<uint32_t>(CULL_CCW)) << "states back to defaults";
  LockedRect lr;
  EXPECT_EQ(managed->LockRect(0, &lr, nullptr, LOCK_READONLY), kOk) << "managed textures survive";
  EXPECT_EQ(*static_cast<uint32_t*>(lr.bits), Argb(255, 1, 2, 3));
  managed->UnlockRect(0);
  managed->Release();
}

// ---- How draws reach GL: vertices packed to 20 bytes, quads as four vertices, one stream buffer.

// A quad as the engine's triangle lists make it: triangles (TL, BR, BL) and (TL, TR, BR).
void AddQuadPair(std::vector<Vertex>* out, float x, float y, float w, float h, uint32_t colour, float z = 0,
                 uint32_t specular = 0, float repeat = 1) {
  const float r = repeat;
  const Vertex tl{x, y, z, colour, specular, 0, 0, 0, 0}, tr{x + w, y, z, colour, specular, r, 0, 0, 0};
  const Vertex bl{x, y + h, z, colour, specular, 0, r, 0, 0}, br{x + w, y + h, z, colour, specular, r, r, 0, 0};
  out->insert(out->end(), {tl, br, bl, tl, tr, br});
}

class GlStreamTest : public GlDeviceTest {
 protected:
  // A dynamic buffer of the test's vertex format, filled with `v`.
  VertexBuffer* Buffer(const std::vector<Vertex>& v) {
    VertexBuffer* b = nullptr;
    EXPECT_EQ(dev_->CreateVertexBuffer(static_cast<uint32_t>(v.size() * sizeof(Vertex)),
                                       USAGE_DYNAMIC | USAGE_WRITEONLY, kFvf, POOL_DEFAULT, &b),
              kOk);
    void* p = nullptr;
    EXPECT_EQ(b->Lock(0, 0, &p, LOCK_DISCARD), kOk);
    std::memcpy(p, v.data(), v.size() * sizeof(Vertex));
    b->Unlock();
    buffers_.push_back(b);
    return b;
  }
  void TearDown() override {
    for (VertexBuffer* b : buffers_) b->Release();
    GlDeviceTest::TearDown();
  }

  // Texture times diffuse colour, blended by source alpha.
  void TexturedBlending(Texture* t) {
    dev_->SetTexture(0, t);
    dev_->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    dev_->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    dev_->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    dev_->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    dev_->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    dev_->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    dev_->SetSamplerState(0, SAMP_MINFILTER, TEXF_LINEAR);
    dev_->SetSamplerState(0, SAMP_MAGFILTER, TEXF_LINEAR);
    dev_->SetSamplerState(0, SAMP_ADDRESSU, TADDRESS_CLAMP);
    dev_->SetSamplerState(0, SAMP_ADDRESSV, TADDRESS_CLAMP);
    dev_->SetRenderState(RS_ALPHABLENDENABLE, 1);
    dev_->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    dev_->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
  }

  // Clears, draws the triangle lists (one draw each) from one buffer, reads the back buffer.
  std::vector<uint32_t> DrawLists(const std::vector<std::vector<Vertex>>& lists) {
    std::vector<Vertex> all;
    for (const auto& l : lists) all.insert(all.end(), l.begin(), l.end());
    VertexBuffer* vb = Buffer(all);
    dev_->SetStreamSource(0, vb, 0, sizeof(Vertex));
    dev_->Clear(0, nullptr, CLEAR_TARGET, Argb(255, 20, 30, 40), 1.0f, 0);
    dev_->BeginScene();
    uint32_t first = 0;
    for (const auto& l : lists) {
      EXPECT_EQ(dev_->DrawPrimitive(PT_TRIANGLELIST, first, static_cast<uint32_t>(l.size() / 3)), kOk);
      first += static_cast<uint32_t>(l.size());
    }
    dev_->EndScene();
    return Read();
  }

  // Two pictures of DrawLists' clear colour alike pixel for pixel, more than half of them drawn on.
  static void ExpectTheSamePictureOverHalfDrawn(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want) {
    ASSERT_EQ(got.size(), want.size());
    int drawn = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i], want[i]) << "pixel " << i % kW << "," << i / kW;
      drawn += got[i] != Argb(255, 20, 30, 40);
    }
    EXPECT_GT(drawn, kW * kH / 2);
  }

  std::vector<VertexBuffer*> buffers_;
};

uint32_t Soft(int x, int y) {  // a texture with a soft alpha edge and colour in every channel
  const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
  return Argb(d > 64 ? 40u : 255u - static_cast<uint32_t>(d * 3), static_cast<uint32_t>(x * 16),
              static_cast<uint32_t>(y * 16), 200);
}

TEST_P(GlStreamTest, QuadsPackedIntoTwentyByteVerticesDrawWhatTheFullVerticesDraw) {
  // The same quads, tinted, blended over each other, 1:1 and stretched: with z = 0 they go to GL
  // packed, four vertices a quad; with z = 0.25 (no depth test, the same pixels) as they are.
  Texture* t = MakeTexture(16, 16, FMT_A8R8G8B8, Soft);
  TexturedBlending(t);
  auto scene = [](float z) {
    std::vector<Vertex> quads, mixed;
    for (int i = 0; i < 24; ++i) {
      const float x = static_cast<float>((i * 13) % 50), y = static_cast<float>((i * 7) % 34);
      const float size = i % 3 == 0 ? 16.0f : 9.0f + static_cast<float>(i % 5) * 3.0f;
      AddQuadPair(&quads, x, y, size, size, Argb(i % 2 ? 128u : 255u, 255u - i * 5, 128u + i * 4, 200u), z);
    }
    AddQuadPair(&mixed, 30, 4, 12, 12, Argb(255, 255, 255, 255), z);
    mixed.push_back({2, 40, z, Argb(200, 255, 0, 0), 0, 0, 0, 0, 0});  // a triangle pair that is no quad
    mixed.push_back({20, 30, z, Argb(200, 0, 255, 0), 0, 1, 0, 0, 0});
    mixed.push_back({12, 46, z, Argb(200, 0, 0, 255), 0, 0, 1, 0, 0});
    mixed.push_back({2, 40, z, Argb(200, 255, 0, 0), 0, 0, 0, 0, 0});
    mixed.push_back({30, 40, z, Argb(200, 255, 255, 0), 0, 1, 1, 0, 0});
    mixed.push_back({20, 30, z, Argb(200, 0, 255, 0), 0, 1, 0, 0, 0});
    return std::vector<std::vector<Vertex>>{quads, mixed};
  };
  const std::vector<uint32_t> packed = DrawLists(scene(0.0f));
  const std::vector<uint32_t> full = DrawLists(scene(0.25f));
  Save("gl_device_packed_quads", packed);
  ExpectTheSamePictureOverHalfDrawn(packed, full);
  t->Release();
}

TEST_P(GlStreamTest, TheStreamBufferGrowsWithinAFrameAndEveryFrameStartsItAnew) {
  // Four draws of 3,840 one-pixel quads each (300 KB packed a draw, the buffer starts at 1 MB),
  // each filling its own band of rows five times over.
  dev_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
  dev_->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
  const int bands = 4, rows = kH / bands;
  for (int frame = 0; frame < 2; ++frame) {
    std::vector<std::vector<Vertex>> lists(bands);
    for (int b = 0; b < bands; ++b)
      for (int pass = 0; pass < 5; ++pass)
        for (int i = 0; i < kW * rows; ++i)
          AddQuadPair(&lists[b], static_cast<float>(i % kW), static_cast<float>(b * rows + i / kW), 1, 1,
                      Argb(255, 60u * b + 30u * frame, 10u * pass, 100u));
    const std::vector<uint32_t> px = DrawLists(lists);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(px[y * kW + x], Argb(255, 60u * (y / rows) + 30u * frame, 40, 100))
            << x << "," << y << " frame " << frame;
  }
}

TEST_P(GlStreamTest, IndexedDrawsTakeTheirVerticesFromTheBaseVertexAndTheFirstIndex) {
  dev_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
  dev_->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
  std::vector<Vertex> v;  // three quads of four vertices: TL, TR, BL, BR
  const uint32_t colours[3] = {Argb(255, 255, 0, 0), Argb(255, 0, 255, 0), Argb(255, 0, 0, 255)};
  for (int q = 0; q < 3; ++q) {
    const auto x = static_cast<float>(q * 10);
    v.insert(v.end(), {{x, 0, 0, colours[q], 0, 0, 0, 0, 0}, {x + 8, 0, 0, colours[q], 0, 0, 0, 0, 0},
                       {x, 8, 0, colours[q], 0, 0, 0, 0, 0}, {x + 8, 8, 0, colours[q], 0, 0, 0, 0, 0}});
  }
  dev_->SetStreamSource(0, Buffer(v), 0, sizeof(Vertex));
  IndexBuffer* ib = nullptr;
  ASSERT_EQ(dev_->CreateIndexBuffer(24, USAGE_WRITEONLY, FMT_INDEX16, POOL_DEFAULT, &ib), kOk);
  const uint16_t indices[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
  void* p = nullptr;
  ASSERT_EQ(ib->Lock(0, 0, &p, 0), kOk);
  std::memcpy(p, indices, sizeof indices);
  ib->Unlock();
  dev_->SetIndices(ib);
  dev_->Clear(0, nullptr, CLEAR_TARGET, Argb(255, 0, 0, 0), 1.0f, 0);
  dev_->BeginScene();
  EXPECT_EQ(dev_->DrawIndexedPrimitive(PT_TRIANGLELIST, 4, 0, 4, 0, 2), kOk);  // vertices 4-7: green
  EXPECT_EQ(dev_->DrawIndexedPrimitive(PT_TRIANGLELIST, 4, 4, 4, 6, 2), kOk);  // vertices 8-11: blue
  dev_->EndScene();
  const auto px = Read();
  EXPECT_EQ(px[4 * kW + 4], Argb(255, 0, 0, 0)) << "the first quad is not drawn";
  EXPECT_EQ(px[4 * kW + 14], colours[1]);
  EXPECT_EQ(px[4 * kW + 24], colours[2]);
  dev_->SetIndices(nullptr);
  ib->Release();
}

TEST_P(GlStreamTest, DrawsWhoseVerticesLieBeyondTheBufferAreRefusedEvenWhereTheirRangeWrapsAround) {
  std::vector<Vertex> v;
  AddQuadPair(&v, 0, 0, 8, 8, Argb(255, 255, 0, 0));
  dev_->SetStreamSource(0, Buffer(v), 0, sizeof(Vertex));
  IndexBuffer* ib = nullptr;
  ASSERT_EQ(dev_->CreateIndexBuffer(12, USAGE_WRITEONLY, FMT_INDEX16, POOL_DEFAULT, &ib), kOk);
  dev_->SetIndices(ib);
  dev_->BeginScene();
  EXPECT_EQ(dev_->DrawPrimitive(PT_TRIANGLELIST, 0xFFFFFFFFu, 2), kErrInvalidCall);
  EXPECT_EQ(dev_->DrawPrimitive(PT_TRIANGLELIST, 0xFFFFFFF0u, 16), kErrInvalidCall);
  EXPECT_EQ(dev_->DrawIndexedPrimitive(PT_TRIANGLELIST, 2, 0xFFFFFFF0u, 0x20, 0, 2), kErrInvalidCall);
  EXPECT_EQ(dev_->DrawIndexedPrimitive(PT_TRIANGLELIST, 0x7FFFFFFF, 0x80000001u, 4, 0, 2), kErrInvalidCall);
  EXPECT_EQ(dev_->DrawPrimitive(PT_TRIANGLELIST, 0, 2), kOk);
  dev_->EndScene();
  dev_->SetIndices(nullptr);
  ib->Release();
}

// The specular colour as the programs read it: added, or as a stage argument.
struct SpecularCase {
  const char* what;
  uint32_t colorOp, arg1, arg2, specularEnable, specular;
  uint32_t want;  // RGB
};

TEST_P(GlStreamTest, SpecularColoursCountWhereTheStatesReadThem) {
  const uint32_t diffuse = Argb(255, 10, 20, 30);
  const SpecularCase cases[] = {
      {"added, alpha only", TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE, 1, Argb(200, 0, 0, 0), Argb(0, 10, 20, 30)},
      {"added", TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE, 1, Argb(0, 100, 100, 250), Argb(0, 110, 120, 255)},
      {"not added", TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE, 0, Argb(0, 100, 100, 250), Argb(0, 10, 20, 30)},
      {"argument, 0", TOP_SELECTARG1, TA_SPECULAR, TA_DIFFUSE, 0, 0, Argb(0, 0, 0, 0)},
      {"argument", TOP_SELECTARG1, TA_SPECULAR, TA_DIFFUSE, 0, Argb(0, 40, 50, 60), Argb(0, 40, 50, 60)},
      {"argument's alpha", TOP_SELECTARG1, TA_SPECULAR | TA_ALPHAREPLICATE, TA_DIFFUSE, 0, Argb(77, 0, 0, 0),
       Argb(0, 77, 77, 77)},
  };
  for (const SpecularCase& c : cases) {
    dev_->SetTextureStageState(0, TSS_COLOROP, c.colorOp);
    dev_->SetTextureStageState(0, TSS_COLORARG1, c.arg1);
    dev_->SetTextureStageState(0, TSS_COLORARG2, c.arg2);
    dev_->SetRenderState(RS_SPECULARENABLE, c.specularEnable);
    std::vector<Vertex> quad;
    AddQuadPair(&quad, 0, 0, 8, 8, diffuse, 0, c.specular);
    const auto px = DrawLists({quad});
    EXPECT_EQ(px[3 * kW + 3] & 0xFFFFFF, c.want) << c.what;
  }
}

// ---- Quads from several textures of one size: one draw that samples a texture array.

// A texture of w x h whose texels come from `seed`: colour in every channel, alpha soft at the edges.
Texture* Painted(Device* dev, int w, int h, uint32_t seed) {
  Texture* t = nullptr;
  EXPECT_EQ(dev->CreateTexture(w, h, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &t), kOk);
  LockedRect lr;
  EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), kOk);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t edge = std::min({x, y, w - 1 - x, h - 1 - y});
      const uint32_t c = Argb(std::min(255u, 90u + 40u * edge), (seed * 70u + static_cast<uint32_t>(x) * 9u) & 0xFF,
                              (seed * 130u + static_cast<uint32_t>(y) * 7u) & 0xFF, (seed * 50u + 60u) & 0xFF);
      std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4, &c, 4);
    }
  t->UnlockRect(0);
  return t;
}

// Sprites from four textures of one size, one draw each in turns, as the engine's batch sends them
// where the atlas page changes from sprite to sprite: the device joins such draws into one that
// samples a texture array. Drawn each on its own (a state set between every two keeps them apart),
// the picture is the same, pixel for pixel. Among them: sprites of a texture too large to be a
// layer, a run of one texture, a texture whose pixels change between two of its sprites (the
// sprites before show the old ones) and a frame that ends the array's draw with a clear of a part.
TEST_P(GlStreamTest, SpritesFromSeveralTexturesOfOneSizeDrawAsTheyDoOneByOne) {
  std::vector<Texture*> pages;
  for (uint32_t k = 0; k < 4; ++k) pages.push_back(Painted(dev_, 32, 32, k));
  Texture* large = Painted(dev_, 600, 8, 7);  // wider than a layer may be
  TexturedBlending(pages[0]);
  std::vector<Vertex> quads;
  std::vector<Texture*> of;
  for (int i = 0; i < 90; ++i) {
    const float x = static_cast<float>((i * 17) % 52) + (i % 3) * 0.5f, y = static_cast<float>((i * 11) % 38);
    const float w = 6.0f + static_cast<float>(i % 9), h = 5.0f + static_cast<float>((i * 5) % 8);
    AddQuadPair(&quads, x, y, w, h, Argb(150u + i, 255u - i * 2, 120u + i, 200u - i));
    of.push_back(i % 13 == 5 ? large : i >= 60 && i < 70 ? pages[2] : pages[static_cast<size_t>((i * 7 + i / 4) % 4)]);
  }
  VertexBuffer* vb = Buffer(quads);
  auto frame = [&](bool apart) {
    LockedRect lr;  // page 1 as it was made, then changed from sprite 40 on
    Texture* again = Painted(dev_, 32, 32, 1);
    EXPECT_EQ(again->LockRect(0, &lr, nullptr, LOCK_READONLY), kOk);
    std::vector<uint8_t> made(static_cast<const uint8_t*>(lr.bits), static_cast<const uint8_t*>(lr.bits) + 32 * lr.pitch);
    again->UnlockRect(0);
    again->Release();
    EXPECT_EQ(pages[1]->LockRect(0, &lr, nullptr, 0), kOk);
    std::memcpy(lr.bits, made.data(), made.size());
    pages[1]->UnlockRect(0);
    dev_->SetStreamSource(0, vb, 0, sizeof(Vertex));
    dev_->Clear(0, nullptr, CLEAR_TARGET, Argb(255, 20, 30, 40), 1.0f, 0);
    dev_->BeginScene();
    for (uint32_t i = 0; i < of.size(); ++i) {
      if (i == 40) {
        const Rect half{0, 0, 32, 16};
        EXPECT_EQ(pages[1]->LockRect(0, &lr, &half, 0), kOk);
        for (int y = 0; y < 16; ++y) std::memset(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, 0xC0, 32 * 4);
        pages[1]->UnlockRect(0);
      }
      if (i == 80) {
        const Rect strip{0, 20, 30, 26};
        dev_->Clear(1, &strip, CLEAR_TARGET, Argb(255, 200, 10, 10), 1.0f, 0);
      }
      dev_->SetTexture(0, of[i]);
      if (apart) dev_->SetRenderState(RS_TEXTUREFACTOR, 0);
      EXPECT_EQ(dev_->DrawPrimitive(PT_TRIANGLELIST, 6 * i, 2), kOk);
    }
    dev_->EndScene();
    return Read();
  };
  const std::vector<uint32_t> joined = frame(false), apart = frame(true);
  Save("gl_device_sprites_of_four_textures", joined);
  ExpectTheSamePictureOverHalfDrawn(joined, apart);
  dev_->SetTexture(0, nullptr);
  for (Texture* t : pages) t->Release();
  large->Release();
}

// Pages of the two 32-bit formats keep their channels in their arrays: red, green and blue as the
// memory holds them, alpha as given, or one where the format has none (an X8R8G8B8 texel's fourth
// byte is anything). Each page drawn white-modulated and blended over DrawLists' clear, two pages
// of a format in one draw (sampling their array) and each alone (sampling its layer).
TEST_P(GlStreamTest, ThirtyTwoBitPagesKeepTheirChannelsInTheirArrays) {
  struct Case {
    Format format;
    uint32_t texel, want;  // want: RGB over the clear (20, 30, 40)
  };
  const Case cases[] = {
      {FMT_A8R8G8B8, Argb(255, 200, 100, 30), Argb(0, 200, 100, 30)},
      {FMT_A8R8G8B8, Argb(0, 200, 100, 30), Argb(0, 20, 30, 40)},
      {FMT_X8R8G8B8, Argb(0, 200, 100, 30), Argb(0, 200, 100, 30)},
      {FMT_X8R8G8B8, Argb(77, 10, 220, 130), Argb(0, 10, 220, 130)},
  };
  std::vector<Texture*> pages;
  for (const Case& c : cases) {
    Texture* t = nullptr;
    ASSERT_EQ(dev_->CreateTexture(8, 8, 1, 0, c.format, POOL_MANAGED, &t), kOk);
    LockedRect lr;
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), kOk);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4, &c.texel, 4);
    t->UnlockRect(0);
    pages.push_back(t);
  }
  TexturedBlending(pages[0]);
  for (const bool apart : {false, true}) {
    std::vector<Vertex> quads;
    for (size_t i = 0; i < pages.size(); ++i) AddQuadPair(&quads, 10.0f * static_cast<float>(i), 0, 8, 8, 0xFFFFFFFFu);
    dev_->SetStreamSource(0, Buffer(quads), 0, sizeof(Vertex));
    dev_->Clear(0, nullptr, CLEAR_TARGET, Argb(255, 20, 30, 40), 1.0f, 0);
    dev_->BeginScene();
    for (uint32_t i = 0; i < pages.size(); ++i) {
      dev_->SetTexture(0, pages[i]);
      if (apart) dev_->SetRenderState(RS_TEXTUREFACTOR, i);
      dev_->DrawPrimitive(PT_TRIANGLELIST, 6 * i, 2);
    }
    dev_->EndScene();
    const std::vector<uint32_t> px = Read();
    for (size_t i = 0; i < pages.size(); ++i)
      EXPECT_EQ(px[4 * kW + 10 * i + 4] & 0xFFFFFF, cases[i].want) << "page " << i << (apart ? ", alone" : ", joined");
  }
  dev_->SetTexture(0, nullptr);
  for (Texture* t : pages) t->Release();
}

// Textures of one size are layers of one array, which grows as more are made (6, 12 layers) and
// gives a released texture's layer to the next: every texture keeps its own picture throughout,
// and a texture in a layer another left starts as zeros.
TEST_P(GlStreamTest, TexturesOfOneSizeKeepTheirPicturesAsTheirArrayGrowsAndLayersAreReused) {
  dev_->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
  dev_->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
  dev_->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
  dev_->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
  auto solid = [&](uint32_t k) {
    Texture* t = nullptr;
    EXPECT_EQ(dev_->CreateTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &t), kOk);
    LockedRect lr;
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), kOk);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) static_cast<uint32_t*>(lr.bits)[y * lr.pitch / 4 + x] = Argb(255, 20u * k, 255u - 20u * k, 7u * k);
    t->UnlockRect(0);
    return t;
  };
  // Each texture as a 6 x 6 quad at its own place, all in one frame; the colour at each place.
  auto check = [&](const std::vector<std::pair<uint32_t, Texture*>>& live, const char* when) {
    std::vector<Vertex> quads;
    for (const auto& [k, t] : live) AddQuadPair(&quads, static_cast<float>(k % 8) * 8, static_cast<float>(k / 8) * 8, 6, 6, 0xFFFFFFFFu);
    dev_->SetStreamSource(0, Buffer(quads), 0, sizeof(Vertex));
    dev_->Clear(0, nullptr, CLEAR_TARGET, Argb(255, 0, 0, 0), 1.0f, 0);
    dev_->BeginScene();
    for (uint32_t i = 0; i < live.size(); ++i) {
      dev_->SetTexture(0, live[i].second);
      dev_->DrawPrimitive(PT_TRIANGLELIST, 6 * i, 2);
    }
    dev_->EndScene();
    const std::vector<uint32_t> px = Read();
    for (const auto& [k, t] : live)
      EXPECT_EQ(px[static_cast<size_t>((k / 8) * 8 + 3) * kW + (k % 8) * 8 + 3] & 0xFFFFFF, Argb(0, 20u * k, 255u - 20u * k, 7u * k))
          << when << ", texture " << k;
  };
  std::vector<std::pair<uint32_t, Texture*>> live;
  for (uint32_t k = 0; k < 10; ++k) {
    live.push_back({k, solid(k)});
    if (k == 5 || k == 6 || k == 7) check(live, "made");
  }
  for (uint32_t gone : {2u, 5u}) {
    auto at = std::find_if(live.begin(), live.end(), [&](const auto& e) { return e.first == gone; });
    dev_->SetTexture(0, nullptr);
    at->second->Release();
    live.erase(at);
  }
  check(live, "two released");
  for (uint32_t k = 10; k < 12; ++k) live.push_back({k, solid(k)});
  check(live, "made in their layers");

  // Textures made in layers that others left read as zeros where they were not written: one never
  // locked, one locked at a corner (white), each drawn 8 x 8 (a texel is 2 x 2 pixels).
  for (uint32_t gone : {3u, 4u}) {
    auto at = std::find_if(live.begin(), live.end(), [&](const auto& e) { return e.first == gone; });
    dev_->SetTexture(0, nullptr);
    at->second->Release();
    live.erase(at);
  }
  Texture* blank = nullptr;
  Texture* corner = nullptr;
  ASSERT_EQ(dev_->CreateTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &blank), kOk);
  ASSERT_EQ(dev_->CreateTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &corner), kOk);
  LockedRect lr;
  const Rect texels{0, 0, 2, 2};
  ASSERT_EQ(corner->LockRect(0, &lr, &texels, 0), kOk);
  for (int y = 0; y < 2; ++y) std::memset(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, 0xFF, 2 * 4);
  corner->UnlockRect(0);
  std::vector<Vertex> quads;
  AddQuadPair(&quads, 0, 40, 8, 8, 0xFFFFFFFFu);
  AddQuadPair(&quads, 16, 40, 8, 8, 0xFFFFFFFFu);
  dev_->SetStreamSource(0, Buffer(quads), 0, sizeof(Vertex));
  dev_->Clear(0, nullptr, CLEAR_TARGET, Argb(255, 0, 0, 0), 1.0f, 0);
  dev_->BeginScene();
  dev_->SetTexture(0, blank);
  dev_->DrawPrimitive(PT_TRIANGLELIST, 0, 2);
  dev_->SetTexture(0, corner);
  dev_->DrawPrimitive(PT_TRIANGLELIST, 6, 2);
  dev_->EndScene();
  const std::vector<uint32_t> px = Read();
  for (const int at : {1, 6}) EXPECT_EQ(px[static_cast<size_t>(40 + at) * kW + at] & 0xFFFFFF, 0u) << "never locked, at " << at;
  EXPECT_EQ(px[41 * kW + 17] & 0xFFFFFF, 0xFFFFFFu) << "the corner written";
  EXPECT_EQ(px[46 * kW + 22] & 0xFFFFFF, 0u) << "beside the corner";
  dev_->SetTexture(0, nullptr);
  blank->Release();
  corner->Release();
  for (auto& [k, t] : live) t->Release();
}

// Mesa's rasteriser takes other ways through a target without a depth buffer; what it draws must
// not depend on that. `draw` goes into the back buffer, a render target, and a render target that
// is depth-tested (the test always passes); the three pictures.
class GlTargetsTest : public GlStreamTest {
 protected:
  std::array<std::vector<uint32_t>, 3> DrawThrice(const std::function<void()>& draw) {
    Surface* surfaces[3] = {};
    Texture* targets[2] = {};
    dev_->GetBackBuffer(&surfaces[0]);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(dev_->CreateTexture(kW, kH, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &targets[i]), kOk);
      targets[i]->GetSurfaceLevel(0, &surfaces[i + 1]);
    }
    Surface* depth = nullptr;
    EXPECT_EQ(dev_->CreateDepthStencilSurface(kW, kH, FMT_D16, false, &depth), kOk);
    std::array<std::vector<uint32_t>, 3> px;
    for (int i = 0; i < 3; ++i) {
      dev_->SetRenderTarget(0, surfaces[i]);
      dev_->SetDepthStencilSurface(i == 2 ? depth : nullptr);
      dev_->Clear(0, nullptr, i == 2 ? CLEAR_TARGET | CLEAR_ZBUFFER : CLEAR_TARGET, Argb(255, 90, 160, 210), 1.0f, 0);
      dev_->BeginScene();
      dev_->SetRenderState(RS_ZENABLE, i == 2);
      dev_->SetRenderState(RS_ZFUNC, CMP_ALWAYS);
      dev_->SetRenderState(RS_ZWRITEENABLE, 0);
      draw();
      dev_->EndScene();
      EXPECT_EQ(dev_->ReadPixels(surfaces[i], &px[i]), kOk);
      for (uint32_t& p : px[i]) p |= 0xFF000000u;  // the back buffer has no alpha: compared are colours
    }
    dev_->SetRenderTarget(0, surfaces[0]);
    dev_->SetDepthStencilSurface(nullptr);
    depth->Release();
    for (Surface* s : surfaces) s->Release();
    for (Texture* rt : targets) rt->Release();
    return px;
  }
};

TEST_P(GlTargetsTest, TintedBlendedSpritesDrawAlikeWithAndWithoutADepthBuffer) {
  Texture* t = MakeTexture(16, 16, FMT_A8R8G8B8, Soft);
  std::vector<Vertex> quads;
  for (int i = 0; i < 60; ++i) {
    const float x = static_cast<float>((i * 13) % 50) + (i % 4) * 0.25f, y = static_cast<float>((i * 7) % 34);
    const float size = i % 3 == 0 ? 16.0f : 5.0f + static_cast<float>(i % 7) * 3.5f;
    AddQuadPair(&quads, x, y, size, size, Argb(60u + i * 3, 255u - i * 3, 128u + i * 2, 90u + i));
  }
  const auto clamped = static_cast<uint32_t>(quads.size() / 3);
  for (int i = 0; i < 12; ++i)  // the texture repeated
    AddQuadPair(&quads, static_cast<float>(i * 5), static_cast<float>(i * 3), 20, 12, Argb(200, 255, 255, 255), 0, 0,
                1.5f + static_cast<float>(i % 3));
  dev_->SetStreamSource(0, Buffer(quads), 0, sizeof(Vertex));
  const auto px = DrawThrice([&] {
    TexturedBlending(t);
    dev_->DrawPrimitive(PT_TRIANGLELIST, 0, clamped);
    dev_->SetSamplerState(0, SAMP_ADDRESSU, TADDRESS_WRAP);
    dev_->SetSamplerState(0, SAMP_ADDRESSV, TADDRESS_WRAP);
    dev_->DrawPrimitive(PT_TRIANGLELIST, 3 * clamped, static_cast<uint32_t>(quads.size() / 3) - clamped);
  });
  Save("gl_device_tinted_sprites", px[1]);
  // Edges that run through pixel centres fall on other rows in the window, whose rows run bottom-up
  // (the device has drawn them so from the start): the window's picture is not compared.
  for (size_t p = 0; p < px[2].size(); ++p) {
    if (!GetParam()) {
      ASSERT_EQ(px[0][p], px[2][p]) << "back buffer, pixel " << p % kW << "," << p / kW;
    }
    ASSERT_EQ(px[1][p], px[2][p]) << "render target, pixel " << p % kW << "," << p / kW;
  }
  t->Release();
}

// A stage set-up: colour and alpha operation with their arguments.
struct StageCase {
  uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
};

TEST_P(GlTargetsTest, StageOperationsDrawAlikeWithAndWithoutADepthBuffer) {
  Texture* t = MakeTexture(8, 8, FMT_A8R8G8B8, [](int x, int y) {
    return Argb(100u + 20u * static_cast<uint32_t>(x), 200u, 30u * static_cast<uint32_t>(y), 77u);
  });
  const uint32_t args[] = {TA_TEXTURE, TA_DIFFUSE, TA_SPECULAR, TA_TFACTOR};
  std::vector<StageCase> cases;
  for (uint32_t op : {TOP_SELECTARG1, TOP_MODULATE})
    for (uint32_t a1 : args)
      for (uint32_t mod : {0u, static_cast<uint32_t>(TA_ALPHAREPLICATE), static_cast<uint32_t>(TA_COMPLEMENT)})
        cases.push_back({op, a1 | mod, TA_DIFFUSE, op, a1 | (mod & TA_COMPLEMENT), TA_DIFFUSE});
  for (uint32_t op : {TOP_SELECTARG2, TOP_ADD, TOP_MODULATE2X})
    for (uint32_t a1 : args) cases.push_back({op, a1, TA_TEXTURE, TOP_MODULATE, a1, TA_TEXTURE});
  cases.push_back({TOP_SELECTARG2, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, TA_TEXTURE, TA_DIFFUSE});  // a fill
  cases.push_back({TOP_DISABLE, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, TA_TEXTURE, TA_DIFFUSE});
  std::vector<Vertex> quads;
  for (size_t k = 0; k < cases.size(); ++k)
    AddQuadPair(&quads, static_cast<float>(8 * (k % 8)), static_cast<float>(8 * (k / 8)), 8, 8,
                Argb(180, 40, 90, 250), 0, Argb(66, 120, 5, 60));
  dev_->SetStreamSource(0, Buffer(quads), 0, sizeof(Vertex));
  dev_->SetRenderState(RS_TEXTUREFACTOR, Argb(99, 11, 222, 33));
  for (uint32_t blend : {0u, 1u}) {
    const auto px = DrawThrice([&] {
      dev_->SetRenderState(RS_ALPHABLENDENABLE, blend);
      dev_->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
      dev_->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
      dev_->SetTexture(0, t);
      for (size_t k = 0; k < cases.size(); ++k) {
        const StageCase& c = cases[k];
        dev_->SetTextureStageState(0, TSS_COLOROP, c.colorOp);
        dev_->SetTextureStageState(0, TSS_COLORARG1, c.colorArg1);
        dev_->SetTextureStageState(0, TSS_COLORARG2, c.colorArg2);
        dev_->SetTextureStageState(0, TSS_ALPHAOP, c.alphaOp);
        dev_->SetTextureStageState(0, TSS_ALPHAARG1, c.alphaArg1);
        dev_->SetTextureStageState(0, TSS_ALPHAARG2, c.alphaArg2);
        dev_->DrawPrimitive(PT_TRIANGLELIST, static_cast<uint32_t>(6 * k), 2);
      }
    });
    Save(blend ? "gl_device_stage_operations_blended" : "gl_device_stage_operations", px[0]);
    for (size_t k = 0; k < cases.size(); ++k) {
      const size_t at = (8 * (k / 8) + 4) * kW + 8 * (k % 8) + 4;
      for (int i = 0; i < 2; ++i)
        EXPECT_EQ(px[i][at], px[2][at]) << (i ? "render target" : "back buffer") << ", case " << k << ": colour op "
                                        << cases[k].colorOp << " of " << cases[k].colorArg1 << ", blending " << blend;
    }
  }
  t->Release();
}

// The window's device is made ahead, a sprite drawn with it (its program linked and the driver's
// code for it compiled), while the program goes on; the device asked for is that one, reset.
// Without it (dropped here, as a window does that goes before any device is asked for) a device is
// made anew and draws the same.
std::vector<uint32_t> DrawTwoQuads(bool ahead) {
  constexpr int kW = 32, kH = 16;
  std::vector<uint32_t> px;
  gfx_test::GlWindow window(kW, kH);
  if (!window.ok()) return px;
  if (!ahead) gfxDropDeviceAhead();
  EXPECT_EQ(gfxDeviceAheadWaiting(), ahead);
  System* system = CreateOpenGLSystem();
  Device* dev = nullptr;
  PresentParameters pp = gfx_test::WindowedParams(window.window(), kW, kH);
  EXPECT_EQ(system->CreateDevice(0, DEVTYPE_HAL, window.window(), CREATE_HARDWARE_VERTEXPROCESSING, &pp, &dev), kOk);
  EXPECT_FALSE(gfxDeviceAheadWaiting()) << "taken";
  if (!dev) {
    system->Release();
    return px;
  }
  Texture* t = nullptr;
  EXPECT_EQ(dev->CreateTexture(2, 1, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &t), kOk);
  LockedRect lr;
  EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), kOk);
  const uint32_t texels[2] = {Argb(255, 250, 0, 0), Argb(128, 0, 0, 250)};
  std::memcpy(lr.bits, texels, sizeof texels);
  t->UnlockRect(0);
  dev->SetRenderState(RS_LIGHTING, 0);
  dev->SetRenderState(RS_CULLMODE, CULL_NONE);
  dev->SetRenderState(RS_ZENABLE, 0);
  dev->SetRenderState(RS_ALPHABLENDENABLE, 1);
  dev->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
  dev->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
  dev->SetTransform(TS_PROJECTION, PixelProjection(kW, kH));
  // Two quads side by side as strips: one textured, one of the diffuse colour at half alpha.
  const uint32_t white = Argb(255, 255, 255, 255), grey = Argb(128, 200, 200, 200);
  const Vertex v[8] = {{0, 0, 0, white, 0, 0, 0, 0, 0},   {16, 0, 0, white, 0, 1, 0, 0, 0},
                       {0, 16, 0, white, 0, 0, 1, 0, 0},  {16, 16, 0, white, 0, 1, 1, 0, 0},
                       {16, 0, 0, grey, 0, 0, 0, 0, 0},   {32, 0, 0, grey, 0, 0, 0, 0, 0},
                       {16, 16, 0, grey, 0, 0, 0, 0, 0},  {32, 16, 0, grey, 0, 0, 0, 0, 0}};
  VertexBuffer* vb = nullptr;
  EXPECT_EQ(dev->CreateVertexBuffer(sizeof v, USAGE_WRITEONLY, kFvf, POOL_MANAGED, &vb), kOk);
  void* at = nullptr;
  EXPECT_EQ(vb->Lock(0, sizeof v, &at, 0), kOk);
  std::memcpy(at, v, sizeof v);
  vb->Unlock();
  dev->SetFVF(kFvf);
  dev->SetStreamSource(0, vb, 0, sizeof(Vertex));
  dev->Clear(0, nullptr, CLEAR_TARGET, Argb(255, 0, 100, 0), 1.0f, 0);
  dev->BeginScene();
  // Stage 0 modulates texture and diffuse colour, as the engine's sprites and rectangles have it.
  dev->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
  dev->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
  dev->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
  dev->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
  dev->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
  dev->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
  const int linked = gfxProgramsLinkedByDevices();
  dev->SetTexture(0, t);  // a sprite
  EXPECT_EQ(dev->DrawPrimitive(PT_TRIANGLESTRIP, 0, 2), kOk);
  dev->SetTexture(0, nullptr);  // a filled rectangle: the diffuse colour alone
  EXPECT_EQ(dev->DrawPrimitive(PT_TRIANGLESTRIP, 4, 2), kOk);
  EXPECT_EQ(gfxProgramsLinkedByDevices() - linked, ahead ? 1 : 2) << "the sprite's program was made ahead";
  dev->EndScene();
  Surface* bb = nullptr;
  dev->GetBackBuffer(&bb);
  EXPECT_EQ(dev->ReadPixels(bb, &px), kOk);
  bb->Release();
  t->Release();
  vb->Release();
  EXPECT_EQ(dev->Release(), 0u);
  system->Release();
  return px;
}

TEST(GlDeviceAhead, TheDeviceMadeAheadIsResetToWhatIsAskedAndDrawsAsANewOne) {
  const std::vector<uint32_t> ahead = DrawTwoQuads(true);
  if (ahead.empty()) GTEST_SKIP() << "no video";
  const std::vector<uint32_t> own = DrawTwoQuads(false);
  ASSERT_EQ(own.size(), ahead.size());
  EXPECT_TRUE(ahead == own);
  constexpr int kW = 32;
  EXPECT_EQ(ahead[4 * kW + 2], Argb(255, 250, 0, 0)) << "the opaque texel";
  ExpectNear(ahead[4 * kW + 12], Argb(255, 0, 50, 125), 2, "the half-transparent texel over the clear");
  ExpectNear(ahead[4 * kW + 20], Argb(255, 100, 150, 100), 2, "the half-transparent rectangle");
}

TEST(GlDeviceAhead, AWindowThatGoesBeforeAnyDeviceIsAskedForTakesItsOwnAlong) {
  {
    gfx_test::GlWindow window(8, 8);
    if (!window.ok()) GTEST_SKIP() << "no video";
    EXPECT_TRUE(gfxDeviceAheadWaiting());
  }
  EXPECT_FALSE(gfxDeviceAheadWaiting());
  gfx_test::GlWindow again(8, 8);
  EXPECT_TRUE(gfxDeviceAheadWaiting()) << "the next window has one made again";
}

INSTANTIATE_TEST_SUITE_P(BackBuffer, GlTargetsTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "TheWindow" : "OfItsOwn";
                         });

INSTANTIATE_TEST_SUITE_P(BackBuffer, GlStreamTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "TheWindow" : "OfItsOwn";
                         });

INSTANTIATE_TEST_SUITE_P(BackBuffer, GlDeviceTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "TheWindow" : "OfItsOwn";
                         });

}  // namespace
