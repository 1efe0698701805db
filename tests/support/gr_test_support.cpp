/*
 * Starts and stops the engine's graphics for tests, on a recording device or on OpenGL. Both
 * fixtures install sprite callbacks that read FakeSprite objects in place of engine sprites.
 * Set-up goes from window to graphics, and teardown shuts the graphics down before the window is
 * taken away. Textures made by GlGraphics are held in a list until its teardown.
 */
#include "tests/support/gr_test_support.h"

#include <cstring>

#include "engine/graphics/managed_resource.h"
#include "engine/platform/gfx.h"
#include "engine/platform/gfx_window_testing.h"

namespace gr_test {
namespace {

bool LoadFake(CBaseSprite* s, int* w, int* h, uint32_t* period, int* count) {
  // The pointer came from AsSprite and is cast back to its true type here. While these callbacks
  // are installed, a real CBaseSprite must not reach them.
  auto* f = reinterpret_cast<FakeSprite*>(s);
  // Counts the calls, so a test can tell how often a sprite was asked for.
  ++f->loads;
  *w = f->width;
  *h = f->height;
  *period = f->period;
  *count = static_cast<int>(f->frames.size());
  return true;
}

const GrSpritePart* FakeParts(CBaseSprite* s, int frame, int* count) {
  auto* f = reinterpret_cast<FakeSprite*>(s);
  *count = static_cast<int>(f->frames[frame].size());
  // Points into the sprite's own vector, so `frames` must not change while the parts are in use.
  // `frame` has to be a valid index; it is not checked.
  return f->frames[frame].data();
}

}  // namespace

void InstallFakeSprites() { grSetSpriteAccess(GrSpriteAccess{&LoadFake, &FakeParts}); }

FakeSprite SinglePartSprite(CBaseTexture* texture, int w, int h) {
  FakeSprite s;
  s.width = w;
  s.height = h;
  GrSpritePart p{};
  // The edges are 16-bit, so w and h must stay below 65536. The other fields of the part keep the
  // zeros of its initialisation.
  p.texRight = static_cast<uint16_t>(w);
  p.texBottom = static_cast<uint16_t>(h);
  p.texture = texture;
  s.frames.push_back({p});
  return s;
}

void RecordingGraphics::SetUp() {
  // Prepares the window and the sprite access only; the graphics themselves start in Start().
  gfxSetMainWindow(&window);
  InstallFakeSprites();
}

void RecordingGraphics::TearDown() {
  grDone(false);
  gfx::SetSystemFactory(nullptr);
  gfxSetMainWindow(nullptr);
}

int RecordingGraphics::Start(const gfx::RecordingConfig& c, int width, int height, int fullScreen) {
  config = c;
  // The backend is chosen before grInit, so that the graphics start on the recording device.
  gfx::UseRecordingBackend(c);
  return grInit(width, height, 32, fullScreen, 0, nullptr);
}

gfx::RecordingDevice* RecordingGraphics::Dev() const {
  gfx::RecordingSystem* s = gfx::LastRecordingSystem();
  return s ? s->LastDevice() : nullptr;
}

void GlGraphics::StartGl(int width, int height, int windowWidth, int windowHeight) {
  gl = std::make_unique<gfx_test::GlWindow>(windowWidth > 0 ? windowWidth : width,
                                            windowHeight > 0 ? windowHeight : height);
  // The skip and the assertion below return from StartGl, not from its caller. A test body that
  // calls it must check for a skip or a fatal failure before it draws.
  if (!gl->ok()) GTEST_SKIP() << "no video";
  InstallFakeSprites();
  ASSERT_EQ(grInit(width, height, 32, 0, 0, nullptr), kGrInitOk);
}

void GlGraphics::TearDown() {
  // The fixture's texture references go while the device still exists, and the window goes last
  // because the device draws into it.
  for (CBitmapTexture* t : textures) t->DropRef();
  textures.clear();
  grDone(false);
  gfxSetMainWindow(nullptr);
  gl.reset();
}

std::vector<uint32_t> GlGraphics::ReadBackBuffer() {
  gfx::Surface* bb = nullptr;
  std::vector<uint32_t> px;
  grGetDevice()->GetBackBuffer(&bb);
  EXPECT_EQ(grGetDevice()->ReadPixels(bb, &px), gfx::kOk);
  // Gives back the reference that GetBackBuffer handed out.
  bb->Release();
  return px;
}

std::vector<uint32_t> GlGraphics::ReadTarget(CRenderTarget* target) {
  std::vector<uint32_t> px;
  EXPECT_EQ(grGetDevice()->ReadPixels(target->ColourSurface(), &px), gfx::kOk);
  return px;
}

void GlGraphics::Save(const std::string& name, const std::vector<uint32_t>& px, int w, int h) {
  EXPECT_TRUE(gfx_test::WritePng(gfx_test::OutputPath(name), w, h, px));
}

CBitmapTexture* GlGraphics::MakeTexture(int w, int h, uint32_t (*texel)(int, int)) {
  gfx::Texture* t = nullptr;
  EXPECT_EQ(grGetDevice()->CreateTexture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, 0,
                                         gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &t),
            gfx::kOk);
  gfx::LockedRect lr;
  t->LockRect(0, &lr, nullptr, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = texel(x, y);
      // Rows lie `pitch` bytes apart, which may be more than w * 4. With a pitch of 256, texel (2,
      // 1) goes to byte 264.
      std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4, &c, 4);
    }
  t->UnlockRect(0);
  auto* wrapper = new CBitmapTexture(w, h);
  wrapper->texture = t;
  // This reference belongs to the fixture and is dropped in TearDown, so a test uses the returned
  // pointer until then without dropping it.
  wrapper->AddRef();
  textures.push_back(wrapper);
  return wrapper;
}

}  // namespace gr_test
