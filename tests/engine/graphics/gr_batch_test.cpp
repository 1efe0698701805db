// The draw batch on the recording device: which draws share a call, which states reach the
// device, how the vertex ring is locked, the world matrix and its stack, and the sprite draws'
// geometry.

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "engine/graphics/render_batch.h"
#include "tests/support/gr_test_support.h"

namespace {

using gr_test::AsSprite;
using gr_test::FakeSprite;

// Nearly all the draws here pass this block, so two such draws can differ in texture and geometry
// alone, and a split between them is never down to the block.
const GrStateBlock kSpriteBlock = {{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};

// Each test starts inside an open frame with an empty call log. A test that closes the frame opens
// it again before it returns, because TearDown ends one.
class GrBatch : public gr_test::RecordingGraphics {
 protected:
  void SetUp() override {
    RecordingGraphics::SetUp();
    ASSERT_EQ(Start(gfx::RecordingConfig{}, 1024, 768, 0), kGrInitOk);
    grBeginFrame();
    ASSERT_TRUE(grInFrame());
    // Drops the calls made by start-up and by the frame's opening, so the counts in a test cover
    // its own draws.
    Dev()->ClearCalls();
  }
  void TearDown() override {
    grEndFrame(nullptr, nullptr);
    // Drops the references Texture() took, after the frame has ended and before the base class
    // tears down.
    for (CBitmapTexture* t : textures_) t->DropRef();
    RecordingGraphics::TearDown();
  }

  // Makes a device texture and wraps it, taking the one reference that TearDown drops. It also
  // empties the call log, so a test has to create its textures before the calls it means to check.
  CBitmapTexture* Texture(int w, int h) {
    gfx::Texture* t = nullptr;
    EXPECT_EQ(Dev()->CreateTexture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, 0,
                                   gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &t),
              gfx::kOk);
    auto* c = new CBitmapTexture(w, h);
    c->texture = t;
    c->AddRef();
    textures_.push_back(c);
    Dev()->ClearCalls();
    return c;
  }

  // An 8 x 8 quad with its left edge at x, its corners in strip order: top-left, top-right,
  // bottom-left, bottom-right.
  static void Quad(CBaseTexture* t, float x, const GrStateBlock& block = kSpriteBlock) {
    const sVertexXYZDST2 v[4] = {{x, 0, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0}, {x + 8, 0, 0, 0xFFFFFFFF, 0, 1, 0, 0, 0},
                                 {x, 8, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0}, {x + 8, 8, 0, 0xFFFFFFFF, 0, 1, 1, 0, 0}};
    grDrawVertices(v, kGrQuadList, 1, block, t, nullptr);
  }

  // The vertices of the stream from a first vertex, as the device holds them.
  const sVertexXYZDST2* StreamVertices(int first) {
    // Reads the buffer bound to the device at this moment, so the draw must have gone out first.
    // The offset counts whole vertices, and the ring keeps earlier draws' vertices in front of
    // later ones.
    const auto* vb = Dev()->State().stream;
    return reinterpret_cast<const sVertexXYZDST2*>(vb->mem.data()) + first;
  }

  // The prefix matches both DrawPrimitive and DrawIndexedPrimitive, in the order sent since the
  // log was last cleared.
  std::vector<std::string> Draws() { return Dev()->CallsStartingWith("Draw"); }

  std::vector<CBitmapTexture*> textures_;
};

TEST_F(GrBatch, QuadsSharingTextureAndBlockGoOutAsOneIndexedDrawAndATextureChangeSplitsThem) {
  CBitmapTexture* a = Texture(16, 16);
  CBitmapTexture* b = Texture(16, 16);
  Quad(a, 0);
  Quad(a, 10);
  EXPECT_TRUE(Draws().empty()) << "nothing reaches the device before something changes";
  // The new texture forces the two quads of a out. They took vertices 0 to 7, so the draw for b
  // has base vertex 8, again with 8 vertices and 4 triangles.
  Quad(b, 20);
  Quad(b, 30);
  grFlush();
  EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawIndexedPrimitive(4,0,0,8,0,4)",
                                                 "DrawIndexedPrimitive(4,8,0,8,0,4)"}));
  EXPECT_EQ(Dev()->Count("SetIndices("), 2);
  EXPECT_EQ(Dev()->CallsStartingWith("SetTexture"),
            (std::vector<std::string>{"SetTexture(0," + gfx::RecordingDevice::NameOf(a->texture) + ")",
                                      "SetTexture(0," + gfx::RecordingDevice::NameOf(b->texture) + ")"}));
}

// Four vertices in strip order already make two triangles, so a lone quad needs no index buffer.
TEST_F(GrBatch, ASingleQuadIsATwoTriangleStrip) {
  Quad(Texture(16, 16), 0);
  grFlush();
  EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawPrimitive(5,0,2)"}));
  EXPECT_EQ(Dev()->Count("SetIndices"), 0);
}

// The two colours differ in the top byte alone, 0xFF against 0xFE, yet that is enough to give them
// different blocks and keep them out of one batch.
TEST_F(GrBatch, FillAlpha255DisablesTheAlphaOperationAnd254UsesTheDiffuseAlpha) {
  grFillRect(0, 0, 10, 10, 0xFFFF0000);
  grFillRect(0, 0, 10, 10, 0xFEFF0000);
  grFlush();
  EXPECT_EQ(Draws().size(), 2u) << "two blocks, two draws";
  EXPECT_EQ(Dev()->CallsStartingWith("SetTextureStageState(0,4,"),
            (std::vector<std::string>{"SetTextureStageState(0,4,1)", "SetTextureStageState(0,4,3)"}));
  EXPECT_EQ(Dev()->CallsStartingWith("SetTextureStageState(0,1,"),
            (std::vector<std::string>{"SetTextureStageState(0,1,3)"}))
      << "the colour operation was the same both times";
  // Both fills need the same value here, so it is sent for the first and filtered out for the
  // second.
  EXPECT_EQ(Dev()->CallsStartingWith("SetRenderState(27,"), (std::vector<std::string>{"SetRenderState(27,1)"}));
}

// A vertex is nine 4-byte fields, 36 bytes, so a quad locks 144. NOOVERWRITE promises to leave
// alone the vertices that earlier draws may still read; DISCARD gives that memory up, so the
// pending quads have to be drawn before the wrap.
TEST_F(GrBatch, VertexRingAppendsWithNoOverwriteAndWrapsWithDiscard) {
  CBitmapTexture* t = Texture(16, 16);
  for (int i = 0; i < 515; ++i) Quad(t, static_cast<float>(i));
  grFlush();
  const auto locks = Dev()->CallsStartingWith("Lock(vb");
  ASSERT_EQ(locks.size(), 515u);
  EXPECT_TRUE(locks[0].ends_with(",0,144,NOOVERWRITE)")) << locks[0];
  EXPECT_TRUE(locks[510].ends_with(",73440,144,NOOVERWRITE)")) << locks[510];  // vertex 2040
  EXPECT_TRUE(locks[511].ends_with(",0,144,DISCARD)")) << "vertex 2044 + 4 reaches the end: back to 0";
  EXPECT_TRUE(locks[512].ends_with(",144,144,NOOVERWRITE)"));
  // 511 quads fit before the wrap: 2044 vertices and 1022 triangles. The other 4 give 16 vertices
  // and 8 triangles, starting again from vertex 0.
  EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawIndexedPrimitive(4,0,0,2044,0,1022)",
                                                 "DrawIndexedPrimitive(4,0,0,16,0,8)"}));
}

TEST_F(GrBatch, NoStateIsSentTwiceWithTheSameValueWithinAFrame) {
  CBitmapTexture* t = Texture(16, 16);
  // The frame opened by SetUp is closed and a new one opened after the log is cleared, so that the
  // states sent at the start of a frame are checked too.
  grEndFrame(nullptr, nullptr);
  Dev()->ClearCalls();
  grBeginFrame();
  const GrStateBlock additive = {{0, 0, 0, 0}, 4, 4, 1, 0x25, 0x0F};
  // Going round three times makes the blocks alternate, so the same states are switched back and
  // forth and a filter that lost track of the last value would show up.
  for (int i = 0; i < 3; ++i) {
    Quad(t, 0);
    grFillRect(0, 0, 4, 4, 0x80FFFFFF);
    Quad(t, 0, additive);
    grFillRect(0, 0, 4, 4, 0xFFFFFFFF);
    grDrawLine(0, 0, 5, 5, 0xFF00FF00);
  }
  grEndFrame(nullptr, nullptr);
  std::map<std::string, std::string> last;  // state -> last value sent
  int sent = 0;
  for (const std::string& c : Dev()->Calls()) {
    if (!c.starts_with("SetRenderState(") && !c.starts_with("SetTextureStageState(")) continue;
    const auto comma = c.rfind(',');
    // Splits at the last comma: "SetRenderState(27,1)" gives the key "SetRenderState(27" and the
    // value ",1)".
    const std::string key = c.substr(0, comma), value = c.substr(comma);
    auto it = last.find(key);
    // The comparison is with the last value sent, so going back to an older value is allowed; a
    // repeat with no change in between is not.
    EXPECT_TRUE(it == last.end() || it->second != value) << c << " sent twice";
    last[key] = value;
    ++sent;
  }
  // Without a lower bound the loop above would also pass on an empty log.
  EXPECT_GT(sent, 40) << "the frame's defaults and the blocks' changes";
  grBeginFrame();
}

TEST_F(GrBatch, TriangleListsBatchAndStripsGoOutAtOnce) {
  const float pos[] = {0, 0, 10, 0, 0, 10, 10, 10};
  const uint32_t col[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  const uint16_t tris[] = {0, 1, 2, 2, 1, 3};
  // Indexed triangles are written out as plain vertices, 2 x 3 = 6 a call. Two calls make one draw
  // of 12 vertices and 4 triangles.
  grDrawColouredTriangles(kSpriteBlock, 4, pos, col, 2, tris);
  grDrawColouredTriangles(kSpriteBlock, 4, pos, col, 2, tris);
  EXPECT_TRUE(Draws().empty());
  // With no indices the four points are a strip. It cannot join a triangle list, so the pending
  // list goes out first and the strip follows from vertex 12, without a flush.
  grDrawColouredTriangles(kSpriteBlock, 4, pos, col, 2, nullptr);
  EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawPrimitive(4,0,4)", "DrawPrimitive(5,12,2)"}));
  const sVertexXYZDST2* v = StreamVertices(3);
  EXPECT_EQ(v[0].x, 0.0f) << "the second triangle starts with vertex 2";
  EXPECT_EQ(v[0].y, 10.0f);

  // Four vertices allow indices 0 to 3, so the 4 is one too far and the whole call is dropped.
  const uint16_t bad[] = {0, 1, 4};
  Dev()->ClearCalls();
  grDrawColouredTriangles(kSpriteBlock, 4, pos, col, 1, bad);
  grFlush();
  EXPECT_TRUE(Draws().empty()) << "an index past the vertices is refused";
}

TEST_F(GrBatch, WorldMatrixFlushesAndTheStackRestoresIt) {
  Quad(Texture(16, 16), 0);
  float m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
  grPushMatrix();
  // The quad still pending was placed under the old matrix, so it has to be drawn before the
  // device gets the new one.
  grSetWorldMatrix(m);
  EXPECT_EQ(Dev()->Calls().back(), "SetTransform(256)");
  EXPECT_EQ(Draws().size(), 1u) << "what was pending went out first";
  const float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1};
  grMultMatrix(t);  // t applies first: (x + 1) x 2 + 5
  EXPECT_FLOAT_EQ(Dev()->GetTransform(gfx::TS_WORLD).m[3][0], 7.0f);
  float got[16];
  grGetWorldMatrix(got);
  // The y translation follows the same order: 1 x 2 + 6 = 8. Multiplying the other way round would
  // give 7.
  EXPECT_FLOAT_EQ(got[13], 8.0f);
  grPopMatrix();
  EXPECT_FLOAT_EQ(Dev()->GetTransform(gfx::TS_WORLD).m[0][0], 1.0f);
  EXPECT_FLOAT_EQ(Dev()->GetTransform(gfx::TS_WORLD).m[3][0], 0.0f);
  for (int i = 0; i < 17; ++i) grPushMatrix();  // one too many: ignored, nothing overwritten
  // The stack holds 16 matrices, so the 17th pop finds it empty and must leave the current matrix
  // as it is.
  for (int i = 0; i < 17; ++i) grPopMatrix();
  grGetWorldMatrix(got);
  EXPECT_FLOAT_EQ(got[0], 1.0f);
}

TEST_F(GrBatch, NothingIsDrawnOutsideAFrame) {
  grEndFrame(nullptr, nullptr);
  Dev()->ClearCalls();
  // The texture is made before the quad is drawn, so the log it clears cannot hide a draw.
  Quad(Texture(16, 16), 0);
  grFillRect(0, 0, 5, 5, 0xFFFFFFFF);
  float m[16] = {};
  grSetWorldMatrix(m);
  EXPECT_TRUE(Dev()->Calls().empty());
  grBeginFrame();
}

// ---- sprite draws

TEST_F(GrBatch, SpriteRectOutsideTheSpriteDrawsNothingAndNegativeWidthMirrors) {
  CBitmapTexture* t = Texture(64, 32);
  FakeSprite s = gr_test::SinglePartSprite(t, 40, 20);
  grDrawSpriteRect(kSpriteBlock, 0.0f, 0.0f, 41.0f, 20.0f, AsSprite(&s), 0.0f, 0.0f, 41.0f, 20.0f, 0xFFFFFFFF, 0);
  grFlush();
  EXPECT_TRUE(Draws().empty()) << "a source one pixel wider than the sprite";

  grDrawSpriteRect(kSpriteBlock, 100, 50, 40, 20, AsSprite(&s), 0, 0, 40, 20, 0xFFFFFFFF, 0);
  // The rectangle still covers x 100 to 140. A negative width swaps the x of the corners and
  // leaves their texture coordinates, so the first vertex moves to 140 and keeps its u.
  grDrawSpriteRect(kSpriteBlock, 100, 50, -40, 20, AsSprite(&s), 0, 0, 40, 20, 0xFFFFFFFF, 0);
  grFlush();
  ASSERT_EQ(Draws(), (std::vector<std::string>{"DrawIndexedPrimitive(4,0,0,8,0,4)"}));
  const sVertexXYZDST2* plain = StreamVertices(0);
  const sVertexXYZDST2* mirrored = StreamVertices(4);
  // Same rectangle, the picture reversed left to right.
  EXPECT_FLOAT_EQ(plain[0].x, 100);
  EXPECT_FLOAT_EQ(plain[1].x, 140);
  EXPECT_FLOAT_EQ(mirrored[0].x, 140);
  EXPECT_FLOAT_EQ(mirrored[1].x, 100);
  EXPECT_FLOAT_EQ(plain[0].u, mirrored[0].u);
  // Texture coordinates are divided by the texture's size, 64 x 32, not by the sprite's 40 x 20.
  EXPECT_FLOAT_EQ(plain[1].u, 40.0f / 64);
  EXPECT_FLOAT_EQ(plain[3].v, 20.0f / 32);
}

TEST_F(GrBatch, SpriteRectCutsSourceToEachPartAndPicksTheFrameByTime) {
  CBitmapTexture* t = Texture(64, 64);
  FakeSprite s;
  s.width = 30;
  s.height = 10;
  s.period = 100;
  GrSpritePart left{}, right{};
  left.texRight = 20, left.texBottom = 10, left.texture = t;
  right.destX = 20, right.texLeft = 40, right.texRight = 50, right.texBottom = 10, right.texture = t;
  right.mirrorX = 1;
  // Frame 0 has the left part alone, covering sprite x 0 to 20; frame 1 adds the right part at 20
  // to 30. With a period of 100 each frame lasts 50.
  s.frames = {{left}, {left, right}};
  // The source runs from 15 to 30 and the left part ends at 20, so one quad comes out, using
  // vertices 0 to 3. The next draw therefore starts at vertex 4.
  grDrawSpriteRect(kSpriteBlock, 0, 0, 30, 10, AsSprite(&s), 15, 0, 15, 10, 0xFFFFFFFF, 0);
  grFlush();
  EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawPrimitive(5,0,2)"})) << "frame 0: one part in the source";
  Dev()->ClearCalls();
  // A source 15 wide goes onto 30 units. The left part's piece, 15 to 20, lands on x 0 to 10 and
  // the right part's, 20 to 30, on x 10 to 30.
  grDrawSpriteRect(kSpriteBlock, 0, 0, 30, 10, AsSprite(&s), 15, 0, 15, 10, 0xFFFFFFFF, -150);  // |t| mod 100 = 50
  grFlush();
  ASSERT_EQ(Draws(), (std::vector<std::string>{"DrawIndexedPrimitive(4,4,0,8,0,4)"}));
  const sVertexXYZDST2* v = StreamVertices(4);
  EXPECT_FLOAT_EQ(v[0].x, 0) << "source x 15 lands at x 0, scale 2";
  EXPECT_FLOAT_EQ(v[1].x, 10);
  EXPECT_FLOAT_EQ(v[0].u, 15.0f / 64);
  EXPECT_FLOAT_EQ(v[4].x, 10) << "the second part from source x 20";
  EXPECT_FLOAT_EQ(v[5].x, 30);
  EXPECT_FLOAT_EQ(v[4].u, 50.0f / 64) << "mirrored: read from the right edge";
  EXPECT_FLOAT_EQ(v[5].u, 40.0f / 64);
  EXPECT_EQ(grSpriteFrameAt(-150, 100, 2), 1);
  EXPECT_EQ(grSpriteFrameAt(49, 100, 2), 0);
  // A period of 0 gives frame 0 whatever the time, so nothing is divided by it.
  EXPECT_EQ(grSpriteFrameAt(5000, 0, 2), 0);
}

TEST_F(GrBatch, TexturedTrianglesNeedASpriteOfOnePart) {
  CBitmapTexture* t = Texture(16, 16);
  FakeSprite one = gr_test::SinglePartSprite(t, 16, 16);
  FakeSprite two = one;
  // The same part twice in the frame: the number of parts is all that differs from the sprite that
  // is accepted.
  two.frames[0].push_back(two.frames[0][0]);
  const float pos[] = {0, 0, 10, 0, 0, 10}, uv[] = {0, 0, 1, 0, 0, 1};
  const uint32_t col[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  const uint16_t tri[] = {0, 1, 2};
  grDrawTexturedTriangles(kSpriteBlock, AsSprite(&two), 3, pos, col, uv, 1, tri);
  grFlush();
  EXPECT_TRUE(Draws().empty());
  grDrawTexturedTriangles(kSpriteBlock, AsSprite(&one), 3, pos, col, uv, 1, tri);
  grFlush();
  EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawPrimitive(4,0,1)"}));
  EXPECT_FLOAT_EQ(StreamVertices(0)[1].u, 1.0f);
}

TEST_F(GrBatch, FreeQuadIsCutToEachPartWithColoursFollowingTheCorners) {
  CBitmapTexture* t = Texture(64, 64);
  FakeSprite s;
  s.width = 20;
  s.height = 10;
  GrSpritePart a{}, b{};
  a.texRight = 10, a.texBottom = 10, a.texture = t;
  b.destX = 10, b.texLeft = 32, b.texRight = 42, b.texBottom = 10, b.texture = t;
  s.frames = {{a, b}};
  const float dest[8] = {0, 0, 200, 0, 200, 100, 0, 100};  // clockwise from top-left
  const float src[8] = {0, 0, 20, 0, 20, 10, 0, 10};
  // Colours follow the corner order of dest, clockwise, so the left edge is black and the right
  // edge red. The vertices come out in strip order, which puts corner 2, the bottom right, in
  // vertex 3 of a quad.
  const uint32_t colours[4] = {0xFF000000, 0xFFFF0000, 0xFFFF0000, 0xFF000000};
  const uint32_t specular[4] = {0, 0, 0, 0};
  grDrawSprite(kSpriteBlock, dest, AsSprite(&s), src, colours, specular, 0);
  grFlush();
  ASSERT_EQ(Draws(), (std::vector<std::string>{"DrawIndexedPrimitive(4,0,0,8,0,4)"}));
  const sVertexXYZDST2* v = StreamVertices(0);
  // Part a: its right side cut halfway; the cut corners are halfway red.
  EXPECT_FLOAT_EQ(v[1].x, 100);
  // -255 x 128 is -32640, and the shift rounds down to -128, which leaves 127, or 0x7F.
  EXPECT_EQ(v[1].diffuse, 0xFF7F0000u);  // 255 + ((0 - 255) x 128 >> 8)
  EXPECT_FLOAT_EQ(v[1].u, 10.0f / 64);
  // Part b: its left side cut; vertices top-left, top-right, bottom-left, bottom-right.
  EXPECT_FLOAT_EQ(v[4].x, 100);
  EXPECT_FLOAT_EQ(v[4].u, 32.0f / 64);
  EXPECT_FLOAT_EQ(v[7].x, 200);
  EXPECT_FLOAT_EQ(v[7].y, 100);
  EXPECT_EQ(v[7].diffuse, 0xFFFF0000u);
}

// A full turn is 1024 steps and 1.0 is stored as 4096, so index 256 is a quarter turn. No device
// is needed.
TEST(GrTrig, TablesHoldFixedPointSineCosineAndArctangent) {
  grInitTrigTables();
  EXPECT_EQ(grSinTable[0], 0);
  EXPECT_EQ(grSinTable[256], 4096);
  EXPECT_EQ(grCosTable[0], 4096);
  EXPECT_EQ(grCosTable[256], 0) << "cos of the single-precision quarter turn truncates to 0";
  EXPECT_EQ(grCosTable[512], -4096);
  EXPECT_EQ(grSinTable[768], -4096);
  EXPECT_EQ(grSinTable[128], 2896);  // 4096 x 0.70710677
  // The product is about 4111.9, so the entry is cut, not rounded. The argument is the angle of
  // step 256 in radians.
  EXPECT_EQ(grAtanTable[256], 4111);  // 4096 x atan(1.5707964)
}

}  // namespace
