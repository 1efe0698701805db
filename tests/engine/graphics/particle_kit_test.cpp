// The particle kit's device adaptor on the recording device (what reaches the draw batch, where
// pictures land on their pages) and on the OpenGL device (what is drawn, read back).

#include "engine/graphics/particle_kit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/settings_testing.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/texture_lib.h"
#include "engine/platform/sys_folders_testing.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/gr_test_support.h"
#include "tests/engine/graphics/sprite_test_support.h"
#include "tests/support/test_support.h"
#include "tools/imagegen/imagegen.h"

namespace {

using namespace PyroParticles;
using PyroGraphics::CBitmap;
using PyroGraphics::ITexture;
using PyroGraphics::IVertexBuffer;
using PyroGraphics::IVertexBuffer2;
using PyroGraphics::Vertex;

// Bytes red, green, blue, alpha that tell the place: red = x, green = y, blue 0x80, opaque.
std::vector<uint8_t> Bitmap(int w, int h) {
  // Four bytes per pixel, rows top-down without padding. Positions above 255 would wrap in a byte;
  // the pictures made here are at most 64 pixels a side, so each pixel's colour is unique within
  // its picture.
  std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p[(static_cast<size_t>(y) * w + x) * 4];
      px[0] = static_cast<uint8_t>(x);
      px[1] = static_cast<uint8_t>(y);
      px[2] = 0x80;
      px[3] = 0xFF;
    }
  }
  return p;
}
// The colour of Bitmap's pixel (x, y) as a 32-bit ARGB value, for comparing with texels read back.
// Argb(63, 29) is 0xFF3F1D80.
uint32_t Argb(int x, int y) { return 0xFF000080u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8; }

// A quad from (x, y) of side s, u and v from 0 to 1.
void WriteQuad(uint8_t* store, int quad, float x, float y, float s, uint32_t colour) {
  // The corners go top left, top right, bottom left, bottom right. The tests rely on this order
  // when they take corner 0 and corner 3 as opposite ends of the quad.
  const Vertex v[4] = {{x, y, 0, colour, 0, 0}, {x + s, y, 0, colour, 1, 0},
                       {x, y + s, 0, colour, 0, 1}, {x + s, y + s, 0, colour, 1, 1}};
  std::memcpy(store + quad * PyroGraphics::kQuadBytes, v, sizeof v);
}

class ParticleAdaptor : public sprite_test::SpriteGraphics {
 protected:
  // The textures go first because they hold the sprites, and the sprites' pieces keep the pages
  // alive. Only then can the page list be expected empty, and all of it happens before the base
  // class takes the device down.
  void TearDown() override {
    textures_.clear();
    grUnloadParticleKit();
    EXPECT_TRUE(CPyroBitmapTexture::Pages().empty());
    SpriteGraphics::TearDown();
  }
  ITexture* Texture(int w, int h) {
    // A bitmap keeps the pointer it is given, so the bytes are stored in the fixture. When the
    // outer vector grows it moves the inner ones, and their buffers stay at the same address.
    pixels_.push_back(Bitmap(w, h));
    CBitmap* bitmap = nullptr;
    ITexture* texture = nullptr;
    EXPECT_EQ(device_.CreateBitmap(&bitmap, pixels_.back().data(), w, h, 7), 0);
    EXPECT_EQ(device_.CreateTexture(&texture, bitmap, 0), 0);
    // The bitmap object can go once the texture exists, while the pixel bytes stay in pixels_ for
    // the rest of the test.
    delete bitmap;
    textures_.emplace_back(texture);
    return texture;
  }
  // The cast is valid for textures made by device_, which is where Texture() gets them.
  static CPyroSprite* SpriteOf(ITexture* t) { return static_cast<CPyroTexture*>(t)->sprite; }
  // Reads the vertices straight from the memory of the bound stream, so grFlush has to run first.
  // The argument counts vertices, not quads: quad q starts at 4 * q.
  const sVertexXYZDST2* StreamVertices(int first) {
    return reinterpret_cast<const sVertexXYZDST2*>(Dev()->State().stream->mem.data()) + first;
  }

  CPyroGraphics device_;
  std::vector<std::vector<uint8_t>> pixels_;
  // Declared after pixels_ and so destroyed before it, which keeps the pixel bytes alive for as
  // long as any texture.
  std::vector<std::unique_ptr<ITexture>> textures_;
};

TEST_F(ParticleAdaptor, LoadingOrUnloadingTwiceDoesNothingMore) {
  grUnloadParticleKit();  // not loaded: nothing
  EXPECT_EQ(grGetParticleKit(), nullptr);
  grLoadParticleKit();
  ILibrary* library = grGetParticleKit();
  ASSERT_NE(library, nullptr);
  grLoadParticleKit();
  // The same pointer shows that the second load kept the library instead of building another.
  EXPECT_EQ(grGetParticleKit(), library);
  grUnloadParticleKit();
  EXPECT_EQ(grGetParticleKit(), nullptr);
  grUnloadParticleKit();
  grLoadParticleKit();
  EXPECT_NE(grGetParticleKit(), nullptr);
}

TEST_F(ParticleAdaptor, TheDeviceOperationsAnswerAsTheKitExpects) {
  EXPECT_EQ(device_.BeginRender(1), 0);
  EXPECT_EQ(device_.SetWorldMatrix(nullptr), 0);
  EXPECT_EQ(device_.EndRender(), 0);
  void* indices = nullptr;
  // Index buffers are refused, and the caller sees that from the -1.
  EXPECT_EQ(device_.CreateIndexBuffer(&indices, 6), -1);

  // The low four bits hold the source plus one and the high four the destination plus one. For (4,
  // 5) that is 5 and 6, giving 0x65. The sum is cut to four bits, so 15 becomes 0, and -1 becomes
  // 0 too.
  const struct {
    int source, destination;
    uint8_t blend;
  } blends[] = {{4, 5, 0x65}, {4, 1, 0x25}, {1, 0, 0x12}, {15, 15, 0x00}, {-1, 4, 0x50}};
  for (const auto& b : blends) {
    EXPECT_EQ(device_.SetBlend(b.source, b.destination), 0);
    EXPECT_EQ(device_.block.blend, b.blend) << b.source << "," << b.destination;
  }
  // The 0x50 is left over from the last case of the table, (-1, 4).
  GrStateBlock expected = {{1, 1, 0, 0}, 4, 4, 1, 0x50, 0x0F};  // only the blend changes
  EXPECT_EQ(device_.block, expected);

  CBitmap* bitmap = nullptr;
  const uint8_t pixels[4] = {};
  ASSERT_EQ(device_.CreateBitmap(&bitmap, pixels, 1, 1, 42), 0);
  // Equal pointers: the bitmap refers to the caller's pixels and makes no copy of them.
  EXPECT_EQ(bitmap->pixels, pixels);
  EXPECT_EQ(bitmap->value, 42u);
  delete bitmap;

  IVertexBuffer* plain = nullptr;
  ASSERT_EQ(device_.CreateVertexBuffer(&plain, 2048, 24, 1, 0), 0);
  EXPECT_EQ(plain->Lock(), 0);
  EXPECT_NE(plain->GetStore(), nullptr);
  EXPECT_EQ(plain->Unlock(), 0);
  EXPECT_EQ(plain->Invalidate(), 0);
  delete plain;

  IVertexBuffer2* buffer = nullptr;
  ASSERT_EQ(device_.CreateVertexBuffer2(&buffer, 2048, 24, 1, 0), 0);
  // The adaptor's inner buffer is read directly, so the checks below see what Write really put
  // into the store.
  const uint8_t* store = static_cast<PyroGraphics::CVertexBuffer2Adaptor*>(buffer)->buffer->store;
  const uint8_t bytes[96] = {1, 2, 3};
  // The offset is in bytes. These 96 bytes end exactly at the end of the store, and the third of
  // them, value 3, lands 94 bytes before it.
  EXPECT_EQ(buffer->Write(bytes, IVertexBuffer::kStoreBytes - 96, 96), 0);
  EXPECT_EQ(store[IVertexBuffer::kStoreBytes - 94], 3);
  // Copies that would leave the store are refused whole.
  EXPECT_EQ(buffer->Write(bytes, IVertexBuffer::kStoreBytes - 95, 96), -1);
  // SIZE_MAX + 2 wraps round to 1, so a bounds check that simply added offset and size would let
  // this through.
  EXPECT_EQ(buffer->Write(bytes, SIZE_MAX, 2), -1);
  // The byte still holds the 2 of the first write. A refused copy that had written its beginning
  // would have left a 1 here.
  EXPECT_EQ(store[IVertexBuffer::kStoreBytes - 95], 2);
  delete buffer;  // and the store it wraps
}

TEST_F(ParticleAdaptor, A64x64PictureLandsAtOneOneOfA72x72AreaOfAPage) {
  ITexture* first = Texture(64, 64);
  ITexture* second = Texture(64, 64);
  CPyroSprite* sprite = SpriteOf(first);
  ASSERT_TRUE(SpriteLib.Contains(sprite));
  EXPECT_EQ(sprite->width, 64);
  EXPECT_FALSE(sprite->IsFileBacked());
  ASSERT_EQ(CPyroBitmapTexture::Pages().size(), 1u);
  CPyroBitmapTexture* page = CPyroBitmapTexture::Pages()[0];
  EXPECT_EQ(page->width, 512);
  EXPECT_EQ(page->format, grGetPixelFormat(true, false));
  EXPECT_NE(TextureLib.Objects().end(), std::find(TextureLib.Objects().begin(), TextureLib.Objects().end(), page));

  const GrSpritePart& a = sprite->frames[0][0];
  EXPECT_EQ(a.texture, page);
  EXPECT_EQ(a.padX, 1);
  EXPECT_EQ(a.texLeft, 1);
  EXPECT_EQ(a.texTop, 1);
  EXPECT_EQ(a.texRight, 65);
  EXPECT_EQ(a.texBottom, 65);
  const GrSpritePart& b = SpriteOf(second)->frames[0][0];
  // The picture with a border texel on each side needs 66 texels, which takes nine cells of 8, so
  // 72. The second area therefore starts at 72 and its picture one texel further, at 73.
  EXPECT_EQ(b.texLeft, 73);  // the next free 72 x 72 area, to the right
  EXPECT_EQ(b.texTop, 1);
  // The first area covers cells 0 to 8 both ways, so (8, 8) is its last cell and (0, 9) the first
  // one below it.
  EXPECT_TRUE(page->slotMap.IsUsed(8, 8));
  EXPECT_FALSE(page->slotMap.IsUsed(0, 9));
  // A 512 page has 64 x 64 cells, and the two pictures take 9 x 9 each: 4096 - 162 = 3934.
  EXPECT_EQ(page->slotMap.FreeCells(), 64 * 64 - 2 * 81);

  // The pixels, and their edges repeated into the border.
  EXPECT_EQ(sprite_test::Texel(page, 1, 1), Argb(0, 0));
  // Page coordinates are one more than picture coordinates because of the border, so texel (64,
  // 30) is pixel (63, 29).
  EXPECT_EQ(sprite_test::Texel(page, 64, 30), Argb(63, 29));
  EXPECT_EQ(sprite_test::Texel(page, 0, 0), Argb(0, 0));
  EXPECT_EQ(sprite_test::Texel(page, 65, 65), Argb(63, 63));

  textures_.clear();  // the textures release their sprites, and the page goes with its last piece
  EXPECT_FALSE(SpriteLib.Contains(sprite));
  EXPECT_TRUE(CPyroBitmapTexture::Pages().empty());
}

TEST_F(ParticleAdaptor, QuadsGoToTheBatchWithCoordinatesMappedIntoThePicturesRectangle) {
  ITexture* texture = Texture(64, 64);
  CPyroBitmapTexture* page = CPyroBitmapTexture::Pages()[0];
  IVertexBuffer* buffer = nullptr;
  ASSERT_EQ(device_.CreateVertexBuffer(&buffer, 2048, 24, 1, 0), 0);
  std::unique_ptr<IVertexBuffer> owned(buffer);
  // The x position is ten times the quad's index, so a vertex found in the stream tells which quad
  // it came from: 30 is quad 3, 40 is quad 4.
  for (int q = 0; q < IVertexBuffer::kStoreQuads; ++q) WriteQuad(buffer->GetStore(), q, 10.0f * q, 20, 64, 0x80FF0000u);
  device_.SetBlend(4, 1);
  device_.SetTexture(0, texture);
  grBeginFrame();
  // Cleared after the frame has begun, so that the log holds what the quads cause and not the
  // start of the frame.
  Dev()->ClearCalls();
  EXPECT_EQ(device_.DrawQuads(buffer, 3, 2), 0);
  // DrawQuads only adds to the batch; the draw call is looked for after the flush.
  grFlush();
  const sVertexXYZDST2* v = StreamVertices(0);
  EXPECT_FLOAT_EQ(v[0].x, 30.0f);
  EXPECT_FLOAT_EQ(v[0].y, 20.0f);
  EXPECT_EQ(v[0].diffuse, 0x80FF0000u);
  EXPECT_EQ(v[0].u, 1.0f / 512);  // u, v 0..1 cover texels 1..65 of the page exactly
  EXPECT_EQ(v[0].v, 1.0f / 512);
  // Corner 3 has u = 1, which maps to the exclusive right edge at texel 1 + 64 = 65.
  EXPECT_EQ(v[3].u, 65.0f / 512);
  EXPECT_EQ(v[3].v, 65.0f / 512);
  EXPECT_FLOAT_EQ(v[4].x, 40.0f);
  EXPECT_EQ(Dev()->CallsStartingWith("SetTexture(0,"),
            std::vector<std::string>{"SetTexture(0," + gfx::RecordingDevice::NameOf(page->texture) + ")"});
  EXPECT_EQ(Dev()->CallsStartingWith("DrawIndexedPrimitive"),
            std::vector<std::string>{"DrawIndexedPrimitive(4,0,0,8,0,4)"});  // two quads, one draw

  // Only quads inside the 512 of the store are read; nothing without a texture or quads.
  Dev()->ClearCalls();
  // Five quads are asked for from 510 on, but the store ends at 511, so the request is cut to two.
  // That is again 8 vertices and 4 triangles.
  EXPECT_EQ(device_.DrawQuads(buffer, 510, 5), 0);
  grFlush();
  EXPECT_EQ(Dev()->CallsStartingWith("DrawIndexedPrimitive"),
            std::vector<std::string>{"DrawIndexedPrimitive(4,8,0,8,0,4)"});  // two quads, after the first two
  Dev()->ClearCalls();
  // Index 512 is one past the last quad. The next call shows that a negative start is refused
  // whole, although its second quad would be quad 0.
  device_.DrawQuads(buffer, 512, 1);
  device_.DrawQuads(buffer, -1, 2);
  device_.DrawQuads(buffer, 0, 0);
  device_.SetTexture(0, nullptr);
  device_.DrawQuads(buffer, 0, 1);
  grFlush();
  EXPECT_EQ(Dev()->Count("Draw"), 0);

  // A whole store of 512 quads is one draw.
  device_.SetTexture(0, texture);
  // 512 quads make 2048 vertices and 1024 triangles, and they are expected in a single call that
  // starts at the front of the stream again.
  device_.DrawQuads(buffer, 0, 512);
  grFlush();
  EXPECT_EQ(Dev()->CallsStartingWith("Draw"), std::vector<std::string>{"DrawIndexedPrimitive(4,0,0,2048,0,1024)"});
  grEndFrame(nullptr, nullptr);
}

TEST_F(ParticleAdaptor, APictureIsUploadedAgainAfterItsPageWasGivenUp) {
  ITexture* texture = Texture(20, 10);
  CPyroSprite* sprite = SpriteOf(texture);
  CPyroBitmapTexture* page = CPyroBitmapTexture::Pages()[0];
  // The page is deleted along with its last piece, so the pointer must not be used after this
  // call.
  grUnloadSpritesUsingTexture(page);  // what the texture cache does to a page it gives up
  EXPECT_FALSE(sprite->loaded);
  EXPECT_TRUE(CPyroBitmapTexture::Pages().empty());  // the page went with its last piece

  IVertexBuffer* buffer = nullptr;
  device_.CreateVertexBuffer(&buffer, 2048, 24, 1, 0);
  std::unique_ptr<IVertexBuffer> owned(buffer);
  WriteQuad(buffer->GetStore(), 0, 0, 0, 20, 0xFFFFFFFF);
  device_.SetTexture(0, texture);
  grBeginFrame();
  // Drawing with an unloaded sprite is what brings the picture back, so no explicit reload is
  // needed between giving up a page and the next frame.
  device_.DrawQuads(buffer, 0, 1);
  grEndFrame(nullptr, nullptr);
  ASSERT_TRUE(sprite->loaded);
  ASSERT_EQ(CPyroBitmapTexture::Pages().size(), 1u);
  EXPECT_EQ(sprite_test::SpritePixel(sprite, 0, 0), Argb(0, 0));
  // The last pixel of the 20 x 10 picture, which shows that the whole rectangle was uploaded and
  // not just its first corner.
  EXPECT_EQ(sprite_test::SpritePixel(sprite, 19, 9), Argb(19, 9));
}

TEST_F(ParticleAdaptor, AKitEffectSendsItsQuadsThroughTheEngine) {
  testing_support::EngineEnv env;
  imagegen::Picture spark(8, 8);
  for (int y = 0; y < 8; ++y) {
    // The picture packs red in the top byte and alpha in the lowest. Red varies with x, so a
    // column can be recognised: x 7 gives 0x70, and 0x70 | 0x20 stays 0x70.
    for (int x = 0; x < 8; ++x) spark.Set(x, y, 0x20406080u | static_cast<uint32_t>(x * 16) << 24);
  }
  ASSERT_TRUE(imagegen::WriteBytes(env.program() + "/data/images/particles/spark.png", imagegen::PngBytes(spark)));
  env.WriteProgramFile("data/particles/sparks.pyro",
                       "<particles version=\"1\"><emitter name=\"sparks\"><layer image=\"data\\images\\particles\\spark\" "
                       "burst=\"3\" life=\"10\"><size><key t=\"0\" v=\"10\"/></size></layer></emitter></particles>");
  grLoadParticleKit();
  {  // An effect name from a data file cannot leave the data folders, even for a file that exists.
    testing_support::LogCapture log;
    // The file exists, so it is the absolute name that gets it refused. LoadFile still hands back
    // an object to own, just an empty effect.
    const std::string outside = env.program() + "/data/particles/sparks.pyro";
    std::unique_ptr<IFile> refused(grGetParticleKit()->LoadFile(outside.c_str()));
    EXPECT_TRUE(log.Contains("refused data name"));
    EXPECT_TRUE(log.Contains("effect file not found; the effect stays empty"));
  }
  std::unique_ptr<IFile> file(grGetParticleKit()->LoadFile("data/particles/sparks.pyro"));
  ASSERT_EQ(file->CreateTextures(), 0);
  std::unique_ptr<IEmitterInstance> instance(file->CreateInstance("sparks"));
  // The values 100 and 50 come back as the centre of the quads. With size 10 they reach from 95 to
  // 105 across and from 45 to 55 down, which the loop below checks at two corners.
  instance->Prepare(0.0f, 0.05f, 100.0f, 50.0f, 0.0f, true);

  grBeginFrame();
  Dev()->ClearCalls();
  instance->Render();
  grFlush();
  // The burst of 3 gives three quads, so 12 vertices and 6 triangles, sent in one draw.
  EXPECT_EQ(Dev()->CallsStartingWith("Draw"), std::vector<std::string>{"DrawIndexedPrimitive(4,0,0,12,0,6)"});
  const sVertexXYZDST2* v = StreamVertices(0);
  for (int q = 0; q < 3; ++q) {
    EXPECT_FLOAT_EQ(v[4 * q].x, 95.0f);
    EXPECT_FLOAT_EQ(v[4 * q + 3].y, 55.0f);
    EXPECT_EQ(v[4 * q].diffuse, 0xFFFFFFFFu);
  }
  grEndFrame(nullptr, nullptr);

  // The picture came through the file manager and the sprite loader, alpha and all.
  ASSERT_EQ(CPyroBitmapTexture::Pages().size(), 1u);
  CPyroBitmapTexture* page = CPyroBitmapTexture::Pages()[0];
  EXPECT_EQ(sprite_test::Texel(page, 1, 1), 0x80204060u);  // x 0: red 0x20, alpha 0x80
  // Texel 8 less the border texel is pixel 7, the last column of the picture.
  EXPECT_EQ(sprite_test::Texel(page, 8, 1), 0x80704060u);   // x 7: red 0x70
  // The instance goes before the file that created it.
  instance.reset();
  file.reset();
}

// What the kit draws, drawn: a picture of pixels telling their place, 1:1, lands texel for pixel.
class ParticleAdaptorGl : public gr_test::GlGraphics {};

TEST_F(ParticleAdaptorGl, AQuadOverTheWholePictureDrawsItTexelForPixel) {
  StartGl(128, 96);
  // A skip inside StartGl ends only that function, so the test has to leave by itself.
  if (IsSkipped()) return;
  grInstallSpriteLibrary();
  {
    // The inner block makes the texture and the buffer go while the GL device of the fixture is
    // still up. Inside it the texture is destroyed before the adaptor and the pixels, being
    // declared later.
    CPyroGraphics device;
    const std::vector<uint8_t> pixels = Bitmap(64, 64);
    CBitmap bitmap(pixels.data(), 64, 64, 0);
    ITexture* texture = nullptr;
    ASSERT_EQ(device.CreateTexture(&texture, &bitmap, 0), 0);
    std::unique_ptr<ITexture> owned(texture);
    CPyroVertexBuffer buffer;
    // The quad is as large as the picture, 64 pixels, and sits on whole pixels, so each texel
    // should cover exactly one pixel.
    WriteQuad(buffer.store, 0, 30, 16, 64, 0xFFFFFFFF);
    device.SetTexture(0, texture);
    grBeginFrame();
    device.DrawQuads(&buffer, 0, 1);
    grEndFrame(nullptr, nullptr);
    const auto px = ReadBackBuffer();
    Save("particle_quad", px, 128, 96);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) ASSERT_EQ(px[static_cast<size_t>(16 + y) * 128 + 30 + x], Argb(x, y)) << x << "," << y;
    }
    // One pixel left of the quad and, on the next line, one pixel below it (16 + 64 = 80). Both
    // must stay black, so the border texels do not show.
    EXPECT_EQ(px[16 * 128 + 29], 0xFF000000u);
    EXPECT_EQ(px[80 * 128 + 30], 0xFF000000u);
  }
}

// A sample effect drawn on the real device (the picture is kept in the build folder to look at).
TEST_F(ParticleAdaptorGl, ASampleEffectDraws) {
  StartGl(256, 192);
  if (IsSkipped()) return;
  grInstallSpriteLibrary();
  grLoadParticleKit();
  {
    // The program folder and the settings are shared by the whole process, so both are put back at
    // the end of the test.
    sysSetProgramFolder((testing_support::SourceDir() / "sample/tree").string());  // effects load by data name
    appResetSettings();
    std::unique_ptr<IFile> file(grGetParticleKit()->LoadFile("data/particles/level_completed.pyro"));
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->CreateTextures(), 0);
    std::unique_ptr<IEmitterInstance> instance(file->CreateInstance(file->GetEmitter(0)->GetName()));
    // The effect is advanced in small steps, moving before preparing each time, so that its
    // particles exist and have spread by the time it is rendered once.
    for (float t = 0.0f; t < 0.4f; t += 0.05f) {
      instance->Move(t, 0.05f);
      instance->Prepare(t, 0.05f, 128.0f, 96.0f, 0.0f, true);
    }
    grBeginFrame();
    instance->Render();
    grEndFrame(nullptr, nullptr);
    const auto px = ReadBackBuffer();
    Save("particle_level_completed", px, 256, 192);
    int lit = 0;
    // Counts pixels with any colour at all; the alpha byte is masked off because the empty back
    // buffer is opaque black.
    for (uint32_t p : px) lit += (p & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 2000);
    EXPECT_NE(px[96 * 256 + 128] & 0xFFFFFF, 0u);  // the flash at the centre

    // Mirrored about its point as the game's placement does it (z becomes 1): drawn all the same.
    const float flip[3][4] = {{-1, 0, 0, 256}, {0, 1, 0, 0}, {0, 0, 1, 1}};
    // x becomes 256 - x, so the centre at 128 stays put. Pixel centres lie at half positions, so
    // column x ends up in column 255 - x, which is how the comparison below reads the first
    // picture.
    instance->SetTransform(flip);
    grBeginFrame();
    instance->Render();
    grEndFrame(nullptr, nullptr);
    const auto mirrored = ReadBackBuffer();
    // Compares red, green and blue with a tolerance of 8 per channel and ignores alpha, since
    // mirrored quads may be rasterised slightly differently.
    const auto close = [](uint32_t a, uint32_t b) {
      for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 8) return false;
      }
      return true;
    };
    int same = 0;
    for (int y = 0; y < 192; ++y) {
      for (int x = 0; x < 256; ++x) same += close(mirrored[y * 256 + x], px[y * 256 + 255 - x]);
    }
    // Of 49152 pixels more than 48660 must agree, which leaves room for at most 491 that differ.
    EXPECT_GT(same, 256 * 192 * 99 / 100);
  }
  // Placed after the inner block, so the instance and the file are gone before the library is
  // unloaded.
  grUnloadParticleKit();
  appResetSettings();
  sysSetProgramFolder("");
}

}  // namespace
