// The OpenGL device against what Direct3D 9 would draw: read-back pixels after clears, 1:1
// textured quads, blending (alpha included), the texture-stage operations, render targets, the
// vertex ring's locks and the reset rules.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/platform/gfx.h"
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
    PresentParameters pp;
    pp.backBufferWidth = kW;
    pp.backBufferHeight = kH;
    pp.backBufferFormat = FMT_X8R8G8B8;
    pp.swapEffect = SWAPEFFECT_FLIP;
    pp.deviceWindow = window_->window();
    pp.windowed = true;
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

INSTANTIATE_TEST_SUITE_P(BackBuffer, GlDeviceTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "TheWindow" : "OfItsOwn";
                         });

}  // namespace
