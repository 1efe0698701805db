// The quad batcher on the recording device: how its queue goes out, the state switches, the
// vertex conversion (projection, tint), the quad geometry (gradients, mirroring, rotation, lines)
// and the text passes.

#include "presentation/quad_batcher.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/gr_device.h"
#include "presentation/formatted_text.h"
#include "presentation/material.h"
#include "presentation/runtime_atlas.h"
#include "tests/support/render_test_support.h"

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr TextureRect kWhole{0, 0, 1, 1};
// Byte counts in the LockSizes() expectations are vertices times this, so a full queue of 2004
// vertices shows up as one lock of 72144 bytes.
constexpr int kVertexBytes = 36;  // the engine's stream vertex

class Batcher : public render_test::RecordingBatcher {
 protected:
  // Queues n opaque 8 x 8 quads of one image, each a pixel further right. A quad is two triangles,
  // so vertexCount grows by 6 per quad until the queue has to go out.
  void Quads(const ResourceRef<Image>& image, int n) {
    for (int i = 0; i < n; ++i) batcher->DrawImage(image, {static_cast<float>(i), 0, 8, 8}, kWhole, kWhite);
  }
};

// The limit is 334 quads x 6 vertices = 2004. Reaching it does not flush: the draw happens when
// quad 335 finds no room, which leaves that quad's 6 vertices for EndFrame to send.
TEST_F(Batcher, QuadsOfOneImageGoOutIn2004VertexDrawsAndTheRestAtTheEndOfTheFrame) {
  ResourceRef<Image> image = FakeImage(16, 16);
  Quads(image, 334);
  EXPECT_EQ(batcher->vertexCount, 2004);
  EXPECT_TRUE(LockSizes().empty()) << "a full queue waits for the next quad";
  Quads(image, 1);
  EXPECT_EQ(LockSizes(), std::vector<int>{2004 * kVertexBytes});
  EXPECT_EQ(batcher->vertexCount, 6);
  batcher->EndFrame();
  EXPECT_EQ(LockSizes(), (std::vector<int>{2004 * kVertexBytes, 6 * kVertexBytes}));
  EXPECT_EQ(batcher->vertexCount, 0);
}

TEST_F(Batcher, AddTrianglesNeverSplitsATriangle) {
  std::vector<QuadVertex> v(2004);
  batcher->AddTriangles(v.data(), 3);
  // With 3 vertices already queued there is room for 2001, which is 667 whole triangles. Those
  // complete the 2004-vertex draw, and the remaining 3 vertices start the next queue.
  batcher->AddTriangles(v.data(), 2004);  // 667 triangles fill the queue, one waits
  EXPECT_EQ(LockSizes(), std::vector<int>{2004 * kVertexBytes});
  EXPECT_EQ(batcher->vertexCount, 3);
}

TEST_F(Batcher, TheSameImageOrMaterialDoesNotFlushAnotherDoes) {
  ResourceRef<Image> a = FakeImage(16, 16), b = FakeImage(16, 16);
  Quads(a, 2);
  batcher->SetImage(a);
  // A null material stands for the default states, which are already current here, so neither call
  // disturbs the 12 queued vertices. A real change must flush first, or quads already queued would
  // be drawn with the new states.
  batcher->SetMaterial(nullptr);
  EXPECT_EQ(batcher->vertexCount, 12);
  batcher->SetMaterial(&Game::kAdditiveMaterial);
  EXPECT_EQ(batcher->vertexCount, 0);
  EXPECT_EQ(batcher->currentStates, Game::kAdditiveMaterial.states);
  Quads(a, 1);
  batcher->SetImage(b);
  EXPECT_EQ(batcher->vertexCount, 0);
  EXPECT_EQ(LockSizes(), (std::vector<int>{12 * kVertexBytes, 6 * kVertexBytes}));
  // Going back to the default states leaves the current image alone; image and material are
  // switched independently.
  batcher->SetMaterial(nullptr);
  EXPECT_EQ(batcher->currentStates, batcher->defaultStates);
  EXPECT_EQ(batcher->GetImage(), b);
}

TEST_F(Batcher, AFrameStartsWithTheDefaultBlockTheBackBufferAndNoProjection) {
  const GrStateBlock expected{{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};
  EXPECT_EQ(batcher->defaultStates, expected);
  // States and projection are changed first so that BeginFrame has something to put back. Without
  // this the checks below would pass even if it reset nothing.
  batcher->currentStates = Game::kCopyMaterial.states;
  batcher->projection.identityFlag = 0;
  batcher->BeginFrame();
  EXPECT_EQ(batcher->currentStates, expected);
  EXPECT_EQ(batcher->projection.identityFlag, 1);
  ASSERT_NE(batcher->atlas, nullptr);
  EXPECT_EQ(GetRuntimeAtlas(), nullptr) << "no global batcher in this test";
}

TEST_F(Batcher, GradientsTakeOnlyTheColoursAlphaAndARotatedQuadNotEvenThat) {
  batcher->gradientMode = QuadBatcher::kGradientHorizontal;
  batcher->gradientFrom = Color{255, 0, 0, 255};
  batcher->gradientTo = Color{0, 0, 255, 255};
  // The 9, 9, 9 must vanish: colour comes from the gradient ends, and the alpha of 128 (0x80)
  // replaces their 255.
  batcher->DrawImage({}, {0, 0, 10, 10}, kWhole, Color{9, 9, 9, 128});
  // Triangles (TL, BR, BL) and (TL, TR, BR).
  const uint32_t red = 0x80FF0000, blue = 0x800000FF;
  EXPECT_EQ(QueuedColour(0), red);   // TL
  EXPECT_EQ(QueuedColour(1), blue);  // BR
  EXPECT_EQ(QueuedColour(2), red);   // BL
  EXPECT_EQ(QueuedColour(4), blue);  // TR
  // Emptying the queue makes the next quad start at vertex 0 again, since QueuedColour counts from
  // the start of the queue.
  batcher->Flush();
  // Even with an angle of 0 this path keeps the gradient's own alpha, so the result is 0xFF where
  // DrawImage gave 0x80.
  batcher->DrawImageRotated({}, {0, 0, 10, 10}, kWhole, 0.0f, {0, 0}, Color{9, 9, 9, 128});
  EXPECT_EQ(QueuedColour(0), 0xFFFF0000u);
  EXPECT_EQ(QueuedColour(1), 0xFF0000FFu);
  batcher->Flush();
  batcher->gradientMode = QuadBatcher::kGradientVertical;
  batcher->DrawImage({}, {0, 0, 10, 10}, kWhole, Color{9, 9, 9, 255});
  EXPECT_EQ(QueuedColour(0), 0xFFFF0000u);  // TL: top
  EXPECT_EQ(QueuedColour(4), 0xFFFF0000u);  // TR: top
  EXPECT_EQ(QueuedColour(2), 0xFF0000FFu);  // BL: bottom
}

TEST_F(Batcher, AFullImageIsTheWholeTextureAndWithoutAnImageAFlatRectangle) {
  ResourceRef<Image> image = FakeImage(16, 16);
  batcher->DrawFullImage(image, {10, 20, 30, 40}, kWhite);
  EXPECT_EQ(QueuedPosition(0), (Point{10, 20}));  // TL
  EXPECT_EQ(QueuedPosition(1), (Point{40, 60}));  // BR
  EXPECT_EQ(QueuedTexCoord(0), (Point{0, 0}));
  EXPECT_EQ(QueuedTexCoord(1), (Point{1, 1}));
  // An empty image reference differs from the current image, so the first quad is flushed and the
  // flat rectangle lands at vertex 0. Its right edge is -171 + 1366 = 1195, and alpha 63 is 0x3F.
  batcher->DrawFullImage({}, {-171, 0, 1366, 768}, Color{0, 0, 0, 63});
  EXPECT_FALSE(batcher->image) << "the flat rectangle went out untextured, after the image's quad";
  EXPECT_EQ(QueuedPosition(0), (Point{-171, 0}));
  EXPECT_EQ(QueuedPosition(1), (Point{1195, 768}));
  EXPECT_EQ(QueuedColour(0), 0x3F000000u) << "alpha included";
}

// Channels are multiplied as value x tint / 255 and cut, not rounded. Alpha 1 under a tint of 128
// is 0.50 and becomes 0; red 10 under 128 is 5.02 and becomes 5. A tint channel of 255 must leave
// the value exactly as it was.
TEST_F(Batcher, ATintMultipliesEveryChannelTruncating) {
  batcher->tint = Color{255, 255, 255, 128};
  const QuadVertex v[3] = {{0, 0, Color{10, 20, 30, 255}}, {1, 0, Color{10, 20, 30, 1}}, {0, 1, Color{1, 2, 3, 0}}};
  batcher->AddTriangles(v, 3);
  EXPECT_EQ(QueuedColour(0), Color(10, 20, 30, 128).ToArgb());
  EXPECT_EQ(QueuedColour(1), Color(10, 20, 30, 0).ToArgb());
  batcher->tint = Color{128, 255, 0, 255};
  // These vertices are appended behind the first three, which is why the result is read at index
  // 3.
  batcher->AddTriangles(v, 3);
  EXPECT_EQ(QueuedColour(3), Color(5, 20, 0, 255).ToArgb());
}

TEST_F(Batcher, TheProjectionMapsVerticesAndAZeroWPutsThemAtTheOrigin) {
  batcher->projection = Matrix3::Translation({100, 50});
  QuadVertex v[3] = {{1, 2, kWhite}, {3, 4, kWhite}, {5, 6, kWhite}};
  batcher->AddTriangles(v, 3);
  EXPECT_EQ(QueuedPosition(0), (Point{101, 52}));
  // The code relies on a default Matrix3 being the identity: clearing m[8] alone is enough to make
  // w zero for all three vertices.
  Matrix3 m;
  m.m[8] = 0;  // w = 0 x + 0 y + 0 for every vertex
  batcher->projection = m;
  batcher->AddTriangles(v, 3);
  EXPECT_EQ(QueuedPosition(3), (Point{0, 0}));
  // The third batch occupies vertices 6 to 8, so index 7 is the input (3, 4). With w = x = 3 it is
  // divided down to (1, 4/3).
  m.m[2] = 1;  // w = x: projective
  batcher->projection = m;
  batcher->AddTriangles(v, 3);
  EXPECT_EQ(QueuedPosition(7), (Point{1, 4.0f / 3}));
}

// The rectangle's x stays the edge that carries the left side of the texture, and the quad runs
// from 50 back to 50 - 20 = 30. Texture coordinates are not swapped; the mirroring comes from the
// positions alone.
TEST_F(Batcher, ANegativeWidthMirrorsTheImageOverTheSpanToItsLeft) {
  ResourceRef<Image> image = FakeImage(16, 16);
  // Halving u turns the requested span 0.25..0.75 into 0.125..0.375, while v keeps its full 0..1
  // because scaleY is untouched.
  image->scaleX = 0.5f;  // the texture scale applies to the texture corners
  batcher->DrawImage(image, {50, 10, -20, 30}, {0.25f, 0, 0.5f, 1}, kWhite);
  EXPECT_EQ(QueuedPosition(0), (Point{50, 10}));  // TL
  EXPECT_EQ(QueuedPosition(1), (Point{30, 40}));  // BR
  EXPECT_EQ(QueuedTexCoord(0), (Point{0.125f, 0}));
  EXPECT_EQ(QueuedTexCoord(1), (Point{0.375f, 1}));
}

TEST_F(Batcher, LinesAreQuadsTurnedAboutTheirStartAndAZeroLengthLineDrawsNothing) {
  // With equal end points there is no direction to turn the quad to, so nothing may reach the
  // queue.
  batcher->DrawLine({10, 10}, {10, 10}, kWhite, 2, {}, kWhole);
  EXPECT_EQ(batcher->vertexCount, 0);
  // Down: the quad covers x 9..11 (thickness 2 about x 10) and y 11..21 (turned about (10, 11)).
  batcher->DrawLine({10, 10}, {10, 20}, kWhite, 2, {}, kWhole);
  // The values fit a quad 10 long and 2 thick at (10, 10), turned a quarter about the middle of
  // its left edge, (10, 11). Its top-left (10, 10) lands on (11, 11) and its bottom-right (20, 12)
  // on (9, 21). The tolerance absorbs the sine and cosine.
  const Point tl = QueuedPosition(0), br = QueuedPosition(1), tr = QueuedPosition(4);
  EXPECT_NEAR(tl.x, 11, 1e-4);
  EXPECT_NEAR(tl.y, 11, 1e-4);
  EXPECT_NEAR(tr.x, 11, 1e-4);
  EXPECT_NEAR(tr.y, 21, 1e-4);
  EXPECT_NEAR(br.x, 9, 1e-4);
  EXPECT_NEAR(br.y, 21, 1e-4);
  batcher->Flush();
  batcher->DrawRectOutline({0, 0, 10, 5}, kWhite, 1);
  // Four sides, each a line quad of 6 vertices.
  EXPECT_EQ(batcher->vertexCount, 24);
  EXPECT_EQ(QueuedPosition(0), (Point{0, 0}));  // the top line starts at the corner
  batcher->Flush();
  // The line from (10, 0) is a 10 x 1 quad turned about (10, 0.5), so its corners (10, 0) and (20,
  // 1) go to (10.5, 0.5) and (9.5, 10.5).
  batcher->DrawRotatedRectOutline({0, 0, 10, 10}, {0.5f, 0.5f}, kWhite, 1, kHalfPi);
  // The top-left corner turned a quarter about the centre is (10, 0); its line runs down to (10, 10).
  EXPECT_NEAR(QueuedPosition(0).x, 10.5f, 1e-4);
  EXPECT_NEAR(QueuedPosition(0).y, 0.5f, 1e-4);
  EXPECT_NEAR(QueuedPosition(1).x, 9.5f, 1e-4);
  EXPECT_NEAR(QueuedPosition(1).y, 10.5f, 1e-4);
}

// The single queued quad has to go out first in both cases to keep the drawing order. A call with
// 2005 vertices, one over the limit, then draws nothing itself, though the flush has already
// happened.
TEST_F(Batcher, DrawIndexedDrawsAtOnceAndRefusesMoreThanTheQueueHolds) {
  Quads(FakeImage(16, 16), 1);
  std::vector<QuadVertex> v(2005);
  const uint16_t list[6] = {0, 1, 2, 2, 1, 3};
  batcher->DrawIndexed(v.data(), 2005, list, 6);
  EXPECT_EQ(LockSizes(), std::vector<int>{6 * kVertexBytes}) << "only the queue went out";
  batcher->DrawIndexed(v.data(), 4, list, 6);
  // The second lock is for 6 vertices, not the 4 passed in: the indices are expanded into a plain
  // triangle list. Nothing is left in the queue afterwards.
  EXPECT_EQ(LockSizes(), (std::vector<int>{6 * kVertexBytes, 6 * kVertexBytes}));
  EXPECT_EQ(batcher->vertexCount, 0);
}

// An image that is not a render target is ignored, and an empty reference means the back buffer,
// which is already the target. Neither may flush the queued quad or reach the device.
TEST_F(Batcher, RenderTargetsOfFilesAndTheBackBufferAgainChangeNothing) {
  ResourceRef<Image> file = FakeImage(16, 16);
  Quads(file, 1);
  batcher->SetRenderTarget(file);
  batcher->SetRenderTarget({});
  EXPECT_EQ(batcher->vertexCount, 6);
  EXPECT_EQ(Dev()->Count("SetRenderTarget"), 0);
}

// The matrix takes 1024 x 768 pixel coordinates to clip space with y pointing up: (0, 0) becomes
// (-1, 1) and (512, 384) becomes (0, 0). SetTransform has to undo exactly that mapping, because
// the device works in pixels, so what remains as the world matrix is the identity.
TEST_F(Batcher, TheGamesTransformIsTheIdentityOnTheBackBuffer) {
  const Matrix4 m = Matrix4::Scaling(2.0f / 1024, 2.0f / 768, 1) * Matrix4::TranslationXYZ(-1, -1, 0) *
                    Matrix4::Scaling(1, -1, 1);
  batcher->SetTransform(m);
  float world[16];
  grGetWorldMatrix(world);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(world[i], Matrix4::Identity.m[i], 1e-5) << i;
}

// Starts the batcher on a 1366 x 768 back buffer with the 1024-wide game centred in it: (1366 -
// 1024) / 2 = 171.
class WideBatcher : public render_test::RecordingBatcher {
 protected:
  void SetUp() override {
    // Both globals are set before StartAt so that the wide layout is in force while the batcher
    // and device start up.
    g_wideMode = 1;
    g_wideOffset = 171;
    StartAt(1366, 768);
  }
  void TearDown() override {
    RecordingBatcher::TearDown();
    // The globals outlive the fixture, so leaving them set would shift the clip rectangles and
    // transforms of later tests.
    g_wideMode = 0;
    g_wideOffset = 0;
  }
};

TEST_F(WideBatcher, TheBackBufferIsClippedTo1366AndTheGameMovedByTheWideOffset) {
  int l, t, r, b;
  grGetClipRect(&l, &t, &r, &b);
  EXPECT_EQ(r, 1366);
  // Horizontal edges move by the offset, 0 to 171 and 100 to 271; the vertical ones stay, as the
  // height is still 768.
  batcher->SetClipRect(0, 0, 100, 100);
  grGetClipRect(&l, &t, &r, &b);
  EXPECT_EQ(l, 171);
  EXPECT_EQ(r, 271);
  EXPECT_EQ(b, 100);
  batcher->SetTransform(Matrix4::Scaling(2.0f / 1024, 2.0f / 768, 1) * Matrix4::TranslationXYZ(-1, -1, 0) *
                        Matrix4::Scaling(1, -1, 1));
  float world[16];
  grGetWorldMatrix(world);
  // Element 12 is the x translation and element 0 the x scale: the game picture is moved sideways,
  // not stretched to the wider buffer.
  EXPECT_NEAR(world[12], 171, 1e-3);
  EXPECT_NEAR(world[0], 1, 1e-5);
}

// ---- Texts.

class BatcherText : public render_test::RecordingBatcher {
 protected:
  // The order matters: the glyph is filled in before FinishGlyphs, and both come before Create,
  // which lays the text out from the finished font. The A is 10 x 20 with OffsetLeft 1, and its
  // texture rectangle runs from (0.5, 0.25) to (0.625, 0.5).
  void SetUp() override {
    RecordingBatcher::SetUp();
    font = render_test::FontWithPage(FakeImage(256, 128), 128);
    BitmapFontGlyph& a = font->glyphs['A'];
    a = BitmapFontGlyph{1, 2, 10, 20, 0.5f, 0.25f, 0.125f, 0.25f};
    font->FinishGlyphs();
    text = Game::FormattedText::Create(u"A A", font);
  }
  ResourceRef<BitmapFont> font;
  Handle<Game::FormattedText> text;
};

TEST_F(BatcherText, GlyphsAreDrawnFromThePageAtTheirPlaceAndTheSpaceDrawsNothing) {
  // A negative TextureLeft marks a glyph without a picture. It is skipped when drawing but still
  // moves the pen, as the position of the second A shows.
  font->glyphs[' '].TextureLeft = -1;
  batcher->DrawTextAt(text, 100, 50, kWhite);
  ASSERT_EQ(batcher->vertexCount, 12) << "two glyphs; the space is skipped";
  EXPECT_EQ(QueuedPosition(0), (Point{99, 50}));    // pen 0, OffsetLeft 1
  EXPECT_EQ(QueuedPosition(1), (Point{109, 70}));   // 10 x 20
  EXPECT_EQ(QueuedTexCoord(0), (Point{0.5f, 0.25f}));
  EXPECT_EQ(QueuedTexCoord(1), (Point{0.625f, 0.5f}));
  // Pen after "A " = 8 + space width (20 / 3 = 6, OffsetRight 0): the second A at 14 - 1.
  EXPECT_EQ(QueuedPosition(6), (Point{113, 50}));
  EXPECT_EQ(batcher->GetImage(), font->page);
  EXPECT_EQ(text->Items[0].image, font->page);
}

// Eleven quads are expected for one glyph: shadow, emboss, eight outline copies and the glyph
// itself. They are queued in that order because later quads cover earlier ones. The gradient must
// be off during the first ten, or their own colours would be lost, and must be back for the last.
TEST_F(BatcherText, ShadowEmboldenAndOutlinePassesComeFirstWithTheirOwnColours) {
  text = Game::FormattedText::Create(u"A", font);
  text->shadow = 1;
  text->Embossed = 1;
  text->outlineThickness = 3;
  text->outlineColor = Color{0, 255, 0, 255};
  batcher->gradientMode = QuadBatcher::kGradientVertical;
  batcher->gradientFrom = batcher->gradientTo = Color{255, 0, 0, 255};
  batcher->DrawTextLayout(text, 0, 0, Color{0, 0, 255, 255});
  ASSERT_EQ(batcher->vertexCount, 6 * 11);
  EXPECT_EQ(QueuedColour(0), 0x26000000u) << "shadow: black, alpha 38";
  // The plain glyph would start at (-1, 0) because of OffsetLeft 1, so the shadow sits 2 pixels
  // right and 2 down.
  EXPECT_EQ(QueuedPosition(0), (Point{1, 2}));
  EXPECT_EQ(QueuedColour(6), 0x7FFFFFFFu) << "emboss: white, alpha 127";
  EXPECT_EQ(QueuedPosition(6 + 1), (Point{-2 + 11.5f, 21.5f}));
  EXPECT_EQ(QueuedColour(12), 0xFF00FF00u) << "outline";
  // Outline copies are shifted by the thickness: -1 + 3 = 2 for the first and -1 - 3 = -4 for the
  // second.
  EXPECT_EQ(QueuedPosition(12), (Point{2, 0}));
  EXPECT_EQ(QueuedPosition(18), (Point{-4, 0}));
  EXPECT_EQ(QueuedColour(60), 0xFFFF0000u) << "the glyph itself with the caller's gradient back";
  EXPECT_EQ(batcher->gradientMode, QuadBatcher::kGradientVertical);
}

// The replaced page no longer has the 256 x 128 size the font was built for, so the glyph skips
// the quad queue. The sprite path sends 4 vertices instead of 6, yet must still apply the
// batcher's projection.
TEST_F(BatcherText, AGlyphOfAnotherPageSizeGoesThroughTheSpriteDraw) {
  font->page = FakeImage(200, 100);
  batcher->projection = Matrix3::Translation({5, 0});
  batcher->DrawGlyph(text, 0, 10, 20, kWhite);
  EXPECT_EQ(batcher->vertexCount, 0) << "drawn at once";
  // The sprite draw may still be waiting in the engine's own stream; flushing it makes the draw
  // and its vertices visible to the recording device.
  grFlush();
  ASSERT_EQ(Dev()->CallsStartingWith("Draw").size(), 1u);
  EXPECT_EQ(LockSizes(), std::vector<int>{4 * kVertexBytes});
  const auto* v = reinterpret_cast<const sVertexXYZDST2*>(Dev()->State().stream->mem.data());
  EXPECT_EQ(v[0].x, 14.0f) << "projected: 10 - 1 + 5";
  EXPECT_EQ(v[0].y, 20.0f);
  EXPECT_NEAR(v[0].u, 0.5f, 1e-6);
  // "A A" has three items, numbered 0 to 2, so index 3 is the first one out of range and must
  // throw.
  EXPECT_THROW(batcher->DrawGlyph(text, 3, 0, 0, kWhite), GameError);
}

}  // namespace

// Covers: what a later draw hides is left out of the quads drawn before it.
class BatcherCover : public render_test::RecordingBatcher {
 protected:
  void TearDown() override {
    // This switch is static and shared by all batchers, so it is put back even if a test stops
    // while it is off.
    QuadBatcher::leaveOutCovered = true;
    RecordingBatcher::TearDown();
  }
  // The queued quads from `from` on, each as its rectangle (the first and second vertices are
  // its top-left and bottom-right corners).
  std::vector<QuadRect> QueuedRects(int from = 0) const {
    std::vector<QuadRect> rects;
    for (int i = from; i + 6 <= batcher->vertexCount; i += 6) {
      // Two opposite corners describe the rectangle only for upright quads; a turned quad would
      // give a meaningless result here.
      const Point a = QueuedPosition(i), d = QueuedPosition(i + 1);
      rects.push_back(QuadRect{a.x, a.y, d.x - a.x, d.y - a.y});
    }
    return rects;
  }
  // Its address identifies the owner in Cover and Uncover; the stored number plays no part in the
  // tests.
  static constexpr int kOwner = 0;
};

TEST_F(BatcherCover, AQuadUnderACoverIsLeftOutAndOneAcrossItDrawsThePiecesRoundIt) {
  ResourceRef<Image> image = FakeImage(16, 16);
  batcher->Cover(&kOwner, {100, 100, 50, 50});
  batcher->DrawImage(image, {110, 110, 20, 20}, kWhole, kWhite);
  // Turned about its centre (120, 120), a 20 x 20 quad reaches at most about 14.2 from there, so
  // it stays inside the cover's 100..150.
  batcher->DrawImageRotated(image, {110, 110, 20, 20}, kWhole, 0.5f, Point{0.5f, 0.5f}, kWhite);
  EXPECT_EQ(batcher->vertexCount, 0) << "upright or turned, wholly under the cover";

  // A quad round the whole cover: four pieces, with the texture where it was over the whole.
  batcher->DrawImage(image, {50, 80, 200, 100}, TextureRect{0.0f, 0.0f, 1.0f, 0.5f}, kWhite);
  const std::vector<QuadRect> pieces = QueuedRects();
  ASSERT_EQ(pieces.size(), 4u);
  float area = 0.0f;
  for (size_t k = 0; k < pieces.size(); ++k) {
    const QuadRect& p = pieces[k];
    area += p.width * p.height;
    // Strict comparisons let a piece touch the cover's edge but not overlap it.
    EXPECT_FALSE(p.x < 150 && 100 < p.x + p.width && p.y < 150 && 100 < p.y + p.height) << "piece " << k;
    for (int corner = 0; corner < 2; ++corner) {
      const Point at = QueuedPosition(static_cast<int>(6 * k) + corner);
      const Point tex = QueuedTexCoord(static_cast<int>(6 * k) + corner);
      // Cutting must not move the picture: u still runs 0..1 over the original 200 pixels and v
      // 0..0.5 over the original 100, so each corner is checked against the uncut quad's mapping.
      EXPECT_FLOAT_EQ(tex.x, (at.x - 50.0f) / 200.0f) << "piece " << k;
      EXPECT_FLOAT_EQ(tex.y, (at.y - 80.0f) / 100.0f * 0.5f) << "piece " << k;
    }
  }
  // 20000 - 2500 = 17500. A gap between the pieces or an overlap would change the sum.
  EXPECT_FLOAT_EQ(area, 200.0f * 100.0f - 50.0f * 50.0f);
}

TEST_F(BatcherCover, EachOfSeveralCoversLeavesOutWhatItHidesUntilItsOwnerDraws) {
  ResourceRef<Image> image = FakeImage(16, 16);
  static constexpr int kOther = 1;
  // Resets the queue without drawing it, then reports what one quad adds: 0 means left out, 6
  // means drawn whole.
  const auto queued = [&](const QuadRect& dst) {
    batcher->vertexCount = 0;
    batcher->DrawImage(image, dst, kWhole, kWhite);
    return batcher->vertexCount;
  };
  const QuadRect underFirst{10, 10, 20, 20}, underSecond{810, 610, 20, 20};
  const QuadRect between{400, 300, 20, 20}, beyondBoth{950, 10, 20, 20};
  // Zero-width quads lying exactly on the right edges, x = 50 of the first cover and x = 900 of
  // the second, to show that the containment test includes the edges.
  const QuadRect onAnEdge{50, 20, 0, 10}, onTheOuterEdge{900, 610, 0, 20};
  batcher->Cover(&kOwner, {0, 0, 50, 50});
  batcher->Cover(&kOther, {800, 600, 100, 100});
  // An empty cover inside the `between` quad. If it counted, that quad would be cut into pieces
  // and the {410, 306, 0, 5} quad would be left out.
  batcher->Cover(&kOther, {410, 305, 0, 10});
  EXPECT_EQ(queued(underFirst), 0);
  EXPECT_EQ(queued(underSecond), 0) << "the later cover, far from the first";
  EXPECT_EQ(queued(onAnEdge), 0) << "a quad on the cover's edge lies inside it";
  EXPECT_EQ(queued(onTheOuterEdge), 0) << "also on the edge farthest out of all the covers";
  EXPECT_EQ(queued(between), 6) << "between the covers, under neither";
  EXPECT_EQ(queued(beyondBoth), 6) << "out past them all";
  EXPECT_EQ(queued({410, 306, 0, 5}), 6) << "an empty rectangle hides nothing";
  // Drops the covers registered under this owner and keeps those of the other one.
  batcher->Uncover(&kOther);
  EXPECT_EQ(queued(underSecond), 6);
  EXPECT_EQ(queued(underFirst), 0) << "the other owner's draw leaves this cover";
  batcher->Uncover(&kOwner);
  EXPECT_EQ(queued(underFirst), 6);
  batcher->Cover(&kOther, {800, 600, 100, 100});
  EXPECT_EQ(queued(underSecond), 0) << "covered again after all were gone";
  batcher->UncoverAll();
  EXPECT_EQ(queued(underSecond), 6);
}

TEST_F(BatcherCover, WhatCannotBeCutOrIsNoLongerCoveredIsDrawnWhole) {
  ResourceRef<Image> image = FakeImage(16, 16);
  const QuadRect across{120, 120, 100, 100};
  // Six vertices are one uncut quad: a hidden quad would give 0 and a cut one a larger multiple.
  // Clearing the count lets the next case start empty.
  const auto drawnWhole = [&](const char* what) {
    EXPECT_EQ(batcher->vertexCount, 6) << what;
    batcher->vertexCount = 0;
  };
  batcher->Cover(&kOwner, {100, 100, 50, 50});
  // The quad spans 120..220 and the cover 100..150, so they overlap at a corner. An upright quad
  // could be split into rectangles there; a turned one cannot.
  batcher->DrawImageRotated(image, across, kWhole, 0.5f, Point{0.5f, 0.5f}, kWhite);
  drawnWhole("a turned quad across the cover");
  // Pieces of a gradient quad would each run through the full gradient, so partly covered gradient
  // quads are left uncut.
  batcher->gradientMode = QuadBatcher::kGradientVertical;
  batcher->gradientTo = Color{0, 0, 0, 255};
  batcher->DrawImage(image, across, kWhole, kWhite);
  batcher->gradientMode = QuadBatcher::kGradientNone;
  drawnWhole("a gradient across the cover");
  // A cover counts under the projection it was registered with. This quad would still fall inside
  // it after moving down 3 pixels, but the projections differ, so it is drawn.
  batcher->projection = Matrix3::Translation({0.0f, 3.0f});
  batcher->DrawImage(image, {110, 110, 20, 20}, kWhole, kWhite);
  batcher->projection = Matrix3::Identity;
  drawnWhole("under another projection");
  QuadBatcher::leaveOutCovered = false;
  batcher->DrawImage(image, {110, 110, 20, 20}, kWhole, kWhite);
  QuadBatcher::leaveOutCovered = true;
  drawnWhole("with covers switched off");
  batcher->Uncover(&kOwner);
  batcher->DrawImage(image, {110, 110, 20, 20}, kWhole, kWhite);
  drawnWhole("once the owner has drawn");
  batcher->Cover(&kOwner, {100, 100, 50, 50});
  // Covers last for one frame: BeginFrame drops them even though the owner has neither drawn nor
  // called Uncover.
  batcher->BeginFrame();
  batcher->DrawImage(image, {110, 110, 20, 20}, kWhole, kWhite);
  drawnWhole("in the next frame");
}
