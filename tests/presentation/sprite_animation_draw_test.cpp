// Sprite animations drawn through the batcher on the recording device, their pages loaded from
// files through the image cache, hit tests on the pages' masks, the screen-change pruning, and the
// font cache.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/sprite.h"
#include "game/app/animation_object.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/render_test_support.h"
#include "tools/animwriter/animwriter.h"
#include "tools/fontbaker/fontbaker.h"
#include "tools/imagegen/imagegen.h"

namespace {

// A 64 x 32 page: its left half red with a clear stripe at x 12 .. 19, its right half blue.
imagegen::Picture Page() {
  // Colours are packed red, green, blue, alpha from the high byte down: 0xFF000000 is red with
  // alpha 0, the clear stripe the hit tests look for, and 0x0000FFFF is opaque blue.
  imagegen::Picture p(64, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) p.Set(x, y, x >= 32 ? 0x0000FFFFu : (x >= 12 && x < 20 ? 0xFF000000u : 0xFF0000FFu));
  }
  return p;
}

// Frame 0: two pieces of page 0, A (red) at x 10, B (blue) at x 20 over A; real width 100, height
// 50. Frame 1: one piece of page 1 inside the same box (x 10 .. 52, y 5 .. 37).
constexpr const char* kDescription =
    "<animations><animation name=\"two\">"
    "<frame><sprite image=\"0\" left=\"0\" top=\"0\" width=\"32\" height=\"32\" x=\"10\" y=\"5\" realwidth=\"100\" "
    "realheight=\"50\"/><sprite image=\"0\" left=\"32\" top=\"0\" width=\"32\" height=\"32\" x=\"20\" y=\"5\"/></frame>"
    "<frame><sprite image=\"1\" left=\"0\" top=\"0\" width=\"16\" height=\"16\" x=\"10\" y=\"5\"/></frame>"
    "</animation></animations>";

// Writes one animation of two frames into the program folder and registers it, then draws it
// through the batcher. Nothing is drawn by SetUp, so each test sees the first load of a page
// itself. Quads pile up in the queue until a Flush, which is why some tests read quad 2 or 4 and
// others read quad 0 again.
class SpriteDraw : public render_test::RecordingBatcher {
 protected:
  void SetUp() override {
    RecordingBatcher::SetUp();
    g_quadBatcher = batcher.get();  // the batcher the screen-change pruning empties
    grInstallSpriteLibrary();
    const imagegen::Picture page = Page();
    ASSERT_TRUE(imagegen::WriteBytes(env.program() + "/data/fx/two_00.png", imagegen::PngBytes(page, true)));
    // Only page 0 gets a mask. Page 1 holds the same picture without one, so a hit test on frame 1
    // has nothing to ask.
    ASSERT_TRUE(imagegen::WriteBytes(env.program() + "/data/fx/two_00.alpha", animwriter::HitMaskBytes(page)));
    ASSERT_TRUE(imagegen::WriteBytes(env.program() + "/data/fx/two_01.png", imagegen::PngBytes(page, true)));
    env.WriteProgramFile("data/fx/two.xml", kDescription);
    LoadAnimationFile("data\\fx\\two.xml");
    // The cache holds just this animation, so entry 0 is it. The plain pointer does not count as a
    // holder: pruning still treats the animation as unused unless a test takes a reference of its
    // own.
    two = gSpriteAnimationCache->EntryAt(0).value.Get();
  }
  void TearDown() override {
    // The caches go first, while the batcher and the device beneath them still stand.
    ClearResourceCaches();
    g_quadBatcher = nullptr;
    RecordingBatcher::TearDown();
  }

  // The left and right edge of the queued quad q (six vertices each).
  std::pair<float, float> Span(int q) const {
    // Starting from opposite extremes lets the first vertex set both edges. Taking the least and
    // greatest x makes the result independent of vertex order, so a mirrored quad still gives its
    // left edge first. Quad 1 reads vertices 6 to 11.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 6 * q; i < 6 * q + 6; ++i) {
      lo = std::min(lo, QueuedPosition(i).x);
      hi = std::max(hi, QueuedPosition(i).x);
    }
    return {lo, hi};
  }

  // The top and bottom edge of quad q, and of its texture rows.
  std::pair<float, float> Rows(int q, bool texture = false) const {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 6 * q; i < 6 * q + 6; ++i) {
      const float y = texture ? QueuedTexCoord(i).y : QueuedPosition(i).y;
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
    return {lo, hi};
  }

  testing_support::EngineEnv env;
  SpriteAnimation* two = nullptr;
};

TEST_F(SpriteDraw, APageLoadsOnTheFirstDrawAndTurnsItsPiecesIntoFractionsOnce) {
  // Registering the description has loaded no picture.
  EXPECT_EQ(gImageCache->Count(), 0);
  two->DrawFrame(*batcher, 0, 100, 200, 0, 0, Color{255, 255, 255, 255});
  ASSERT_EQ(batcher->vertexCount, 12);
  EXPECT_EQ(gImageCache->Count(), 1) << "page 1 is not needed yet";
  // Piece A lies at x 10 with width 32, drawn at 100: 110 to 142. B at x 20 gives 120 to 152.
  EXPECT_EQ(Span(0), std::make_pair(110.0f, 142.0f));
  EXPECT_EQ(Span(1), std::make_pair(120.0f, 152.0f));
  // Vertex 6 is the first of the second quad. B starts at pixel 32 of a page 64 wide, so its
  // fraction is 32 / 64 = 0.5; its height of 32 on a page 32 high becomes 1.
  EXPECT_EQ(QueuedTexCoord(6).x, 0.5f) << "B starts half-way across the page";
  EXPECT_EQ(two->frames[0][1].texLeft, 0.5f);
  EXPECT_EQ(two->frames[0][1].texHeight, 1.0f);

  // The animation must let its page go before pruning can drop the image, which then has no holder
  // left. The next draw loads the file afresh while the pieces already hold fractions; dividing
  // again would turn 0.5 into 0.5 / 64.
  two->ReleasePages();
  PruneUnusedResources();
  EXPECT_EQ(gImageCache->Count(), 0);
  two->DrawFrame(*batcher, 0, 0, 0, 0, 0, Color{255, 255, 255, 255});
  EXPECT_EQ(two->frames[0][1].texLeft, 0.5f) << "a reloaded page keeps its fractions";
  EXPECT_EQ(two->frames[0][1].texWidth, 0.5f);
}

TEST_F(SpriteDraw, AFlippedPieceCoversTheMirroredPixels) {
  two->DrawFrame(*batcher, 0, 100, 200, 1, 0, Color{255, 255, 255, 255});
  ASSERT_EQ(batcher->vertexCount, 12);
  // The mirror runs within the real width of 100, not within the piece or the box: 158 to 190.
  EXPECT_EQ(Span(0), std::make_pair(100.0f + 100 - 10 - 32, 100.0f + 100 - 10)) << "x 10, width 32 in 100";
  batcher->Flush();
  // Frame 1 gives no real size in the description, yet mirrors within the same 100 by 50, so the
  // size serves the whole animation. Its piece lands on x 74 to 90 and y 29 to 45.
  two->DrawFrame(*batcher, 1, 0, 0, 1, 1, Color{255, 255, 255, 255});
  EXPECT_EQ(Span(0), std::make_pair(100.0f - 10 - 16, 100.0f - 10));
  float top = 1e9f, bottom = -1e9f;
  for (int i = 0; i < 6; ++i) {
    top = std::min(top, QueuedPosition(i).y);
    bottom = std::max(bottom, QueuedPosition(i).y);
  }
  EXPECT_EQ(top, 50.0f - 5 - 16) << "y 5, height 16 in 50";
  EXPECT_EQ(bottom, 50.0f - 5);
}

TEST_F(SpriteDraw, NothingIsDrawnOrLoadedForAClearColourOrAFrameOutsideTheList) {
  // Alpha 0 ends the draw before the page is asked for. Frame 2 is one past the last, and -1 lies
  // before the first.
  two->DrawFrame(*batcher, 0, 0, 0, 0, 0, Color{255, 255, 255, 0});
  two->DrawFrame(*batcher, 2, 0, 0, 0, 0, Color{255, 255, 255, 255});
  two->DrawFrame(*batcher, -1, 0, 0, 0, 0, Color{255, 255, 255, 255});
  two->DrawFrameRotated(*batcher, 0, 0, 0, 10, 10, 0, 0, 1.0f, {0.5f, 0.5f}, Color{255, 255, 255, 0});
  EXPECT_EQ(batcher->vertexCount, 0);
  EXPECT_EQ(gImageCache->Count(), 0);
}

TEST_F(SpriteDraw, TheHitTestAsksTheFirstPieceThatHoldsThePoint) {
  // The answer is 1 for a solid pixel, 0 for a clear one and -1 when there is nothing to ask.
  // Points count from the frame's origin: x 15 is column 5 of A, and x 25 is column 15, inside the
  // stripe.
  EXPECT_EQ(two->HitTest(0, 15, 10), 1) << "A, red";
  EXPECT_EQ(two->HitTest(0, 25, 10), 0) << "A holds it at its clear stripe; B, drawn over it, is not asked";
  EXPECT_EQ(two->HitTest(0, 45, 10), 1) << "only B holds it";
  EXPECT_EQ(two->HitTest(0, 60, 10), -1) << "no piece";
  EXPECT_EQ(two->HitTest(0, 15, 40), -1);
  EXPECT_EQ(two->HitTest(1, 15, 10), -1) << "page 1 has no mask";
  // The two ends differ: a frame past the last answers -1, a negative one throws.
  EXPECT_EQ(two->HitTest(2, 5, 5), -1);
  EXPECT_THROW(two->HitTest(-1, 5, 5), GameError);
}

// Page 1 taken away before its first use: its piece is neither drawn nor hit, page 0 still is,
// and one line names the page however often it is asked for, across a screen change.
TEST_F(SpriteDraw, APageThatCannotBeLoadedIsLeftOutWithOneLine) {
  testing_support::LogCapture log;
  // The file goes after registration but before the first draw, so the load itself is what fails.
  std::filesystem::remove(env.program() + "/data/fx/two_01.png");
  for (int i = 0; i < 3; ++i) {
    two->DrawFrame(*batcher, 1, 0, 0, 0, 0, Color{255, 255, 255, 255});
    two->DrawFrameRotated(*batcher, 1, 0, 0, 84, 64, 0, 0, 1.0f, {0.5f, 0.5f}, Color{255, 255, 255, 255});
    EXPECT_EQ(two->HitTest(1, 15, 10), -1);
    SecondRef<Image> image;
    TextureRect tex;
    two->GetPieceImage(two->frames[1][0], image, tex);
    EXPECT_FALSE(image);
    // Pruning stands in for the screen change. The failure has to be remembered across it, or each
    // round would add a line to the log.
    PruneUnusedResources();
  }
  EXPECT_EQ(batcher->vertexCount, 0);
  const std::vector<std::string> lines = log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("two_01.png") != std::string::npos; }),
            1);
  two->DrawFrame(*batcher, 0, 0, 0, 0, 0, Color{255, 255, 255, 255});
  EXPECT_EQ(batcher->vertexCount, 12) << "the other page draws";
  EXPECT_EQ(two->HitTest(0, 15, 10), 1);
}

TEST_F(SpriteDraw, ARotatedFrameFillsItsRectangleAndTurnsAboutOnePoint) {
  // The box is x 10 .. 52, y 5 .. 37: drawn into (0, 0, 84, 64) every piece doubles.
  two->DrawFrameRotated(*batcher, 0, 0, 0, 84, 64, 0, 0, 0.0f, {0.5f, 0.5f}, Color{255, 255, 255, 255});
  // The box is 42 by 32, so both scales are 2. A starts at the box's edge and covers 0 to 64; B
  // starts 10 further in and covers 20 to 84.
  EXPECT_EQ(Span(0), std::make_pair(0.0f, 64.0f));
  EXPECT_EQ(Span(1), std::make_pair(20.0f, 84.0f));
  two->DrawFrameRotated(*batcher, 0, 0, 0, 84, 64, 1, 0, 0.0f, {0.5f, 0.5f}, Color{255, 255, 255, 255});
  EXPECT_EQ(Span(2), std::make_pair(20.0f, 84.0f)) << "flipped within the rectangle";
  EXPECT_EQ(Span(3), std::make_pair(0.0f, 64.0f));
  // A half turn about the centre (42, 32) puts piece A's corner (0, 0) at (84, 64).
  two->DrawFrameRotated(*batcher, 0, 0, 0, 84, 64, 0, 0, kPi, {0.5f, 0.5f}, Color{255, 255, 255, 255});
  // A covered 0 to 64, so the half turn takes it to 84 - 64 = 20 up to 84. The sine of kPi is not
  // exactly zero, hence the tolerance.
  EXPECT_NEAR(Span(4).second, 84.0f, 1e-3f);
  EXPECT_NEAR(Span(4).first, 20.0f, 1e-3f);
}

// Made 10 pixels taller, the box (y 5 .. 37, middle 21) keeps its upper half in place, moves its
// lower half down by 10 and stretches the pixel row above the middle over the gap; a piece wholly
// above the middle stays as it is, and no extra draws the frame as it stands.
TEST_F(SpriteDraw, AFrameMadeTallerStretchesTheRowAboveItsMiddle) {
  const Color white{255, 255, 255, 255};
  two->DrawFrameTaller(*batcher, 0, 0, 100, 10, white);
  ASSERT_EQ(batcher->vertexCount, 6 * 6) << "each piece in three parts";
  // Drawn at y 100, the box runs from 105 to 137 with its middle at 121. The gap of 10 is filled
  // from page row 15, texture 15 / 32 to 16 / 32, and the lower half moves from 121 .. 137 to 131
  // .. 147.
  const struct Part {
    std::pair<float, float> rows, texture;
  } parts[] = {{{105, 121}, {0, 0.5f}}, {{121, 131}, {15 / 32.0f, 0.5f}}, {{131, 147}, {0.5f, 1}}};
  // The three parts of A come first, then those of B, so q % 3 picks the part and quad 4 belongs
  // to B.
  for (int q = 0; q < 6; ++q) {
    EXPECT_EQ(Rows(q), parts[q % 3].rows) << q;
    EXPECT_EQ(Rows(q, true), parts[q % 3].texture) << q;
  }
  EXPECT_EQ(Span(0), std::make_pair(10.0f, 42.0f));
  EXPECT_EQ(Span(4), std::make_pair(20.0f, 52.0f));

  batcher->Flush();
  two->DrawFrameTaller(*batcher, 1, 0, 100, 10, white);  // y 5 .. 21, above the middle
  ASSERT_EQ(batcher->vertexCount, 6);
  EXPECT_EQ(Rows(0), std::make_pair(105.0f, 121.0f));
  batcher->Flush();
  two->DrawFrameTaller(*batcher, 0, 0, 100, 0, white);
  ASSERT_EQ(batcher->vertexCount, 12);
  EXPECT_EQ(Rows(1), std::make_pair(105.0f, 137.0f));
}

TEST_F(SpriteDraw, NamesDifferingInCaseShareOneImageAndPruningKeepsWhatIsHeld) {
  SecondRef<Image> a = GetImage("data\\fx\\two_00.png");
  SecondRef<Image> b = GetImage("DATA\\FX\\TWO_00.PNG");
  EXPECT_EQ(a, b);
  EXPECT_EQ(SpriteLib.Size(), 1u) << "loaded once";
  ResourceRef<Image> held = GetImage("data\\fx\\two_01.png");  // as an object's field
  // With both references gone, only the animation's own use keeps page 0 in memory.
  a = nullptr;
  b = nullptr;
  two->DrawFrame(*batcher, 0, 0, 0, 0, 0, Color{255, 255, 255, 255});  // the page through the animation
  batcher->Flush();
  PruneUnusedResources();
  ASSERT_EQ(gImageCache->Count(), 1) << "the animation let its page go, the held image stays";
  EXPECT_EQ(gImageCache->EntryAt(0).key, "data\\fx\\two_01.png");
  EXPECT_FALSE(two->pages[0]);

  // The same prune as before now spares page 0, because this reference marks the animation as in
  // use.
  SecondRef<SpriteAnimation> inUse = FindSpriteAnimation("data\\fx\\two");
  two->DrawFrame(*batcher, 0, 0, 0, 0, 0, Color{255, 255, 255, 255});
  PruneUnusedResources();
  EXPECT_TRUE(two->pages[0]) << "an animation something holds keeps its pages";
  EXPECT_EQ(gImageCache->Count(), 2);
  EXPECT_THROW(GetImage("data\\fx\\none.png"), GameError);
  // A failed load leaves no entry behind in the cache.
  EXPECT_EQ(gImageCache->Count(), 2);
}

TEST_F(SpriteDraw, AFontIsLoadedOnceWithItsPageAndAnotherExtensionIsRefused) {
  std::string error;
  ASSERT_TRUE(fontbaker::BakeFile(std::string(fontbaker::kDejaVuFolder) + "/DejaVuSans.ttf", 12, "ascii",
                                  env.program() + "/data/fonts/sans.font", &error))
      << error;
  SecondRef<BitmapFont> font = GetFont("data\\fonts\\sans.font");
  ASSERT_TRUE(font && font->page);
  EXPECT_GT(font->glyphCount, 32);
  EXPECT_EQ(GetFont("Data\\Fonts\\SANS.FONT"), font);
  EXPECT_EQ(GetImage("data\\fonts\\sans.png"), font->page) << "the page comes through the image cache";
  EXPECT_EQ(gFontCache->Count(), 1);

  // The file exists, so the refusal comes from its extension and not from a missing file.
  ASSERT_TRUE(imagegen::WriteBytes(env.program() + "/data/fonts/sans.txt", {'1'}));
  EXPECT_THROW(GetFont("data\\fonts\\sans.txt"), GameError);
  EXPECT_THROW(GetFont("data\\fonts\\none.font"), GameError) << "no page";
  EXPECT_EQ(gFontCache->Count(), 1);
}

TEST_F(SpriteDraw, APlayerDrawsItsCurrentFrameMovedByItsRecordsOffset) {
  Handle<Game::Animation> player = Game::Animation::MakeFromCString("data\\fx\\two");
  // This time falls within the second frame, whose single piece covers 300 + 10 to 326.
  player->elapsedTime = 0.15f;
  player->Draw(*batcher, {300, 100}, Color{255, 255, 255, 255});
  ASSERT_EQ(batcher->vertexCount, 6) << "frame 1: one piece";
  EXPECT_EQ(Span(0), std::make_pair(310.0f, 326.0f));
  batcher->Flush();

  MetadataNative::Animation record;
  record.Path = "data\\fx\\two";
  record.Offset = {7, -3};
  Handle<Game::Animation> following = Game::Animation::MakeFromMetadata(&record);
  following->Draw(*batcher, {300, 100}, Color{255, 255, 255, 255});
  EXPECT_EQ(Span(0), std::make_pair(317.0f, 349.0f)) << "frame 0's piece A at x 10, moved by 7";
  // Piece A's y 5 plus the offset's -3 at 100 gives 102.
  EXPECT_EQ(QueuedPosition(0).y, 102.0f);
}

TEST_F(SpriteDraw, AnAnimationObjectStandsOnItsPlacementAndDrawsThere) {
  Handle<Game::AnimationObject> object = Create<Game::AnimationObject>(String("data\\fx\\two"));
  EXPECT_EQ(object->width, 42.0f) << "the box: x 10 .. 52";
  EXPECT_EQ(object->height, 32.0f);
  EXPECT_EQ(object->x, 0.0f) << "no placement record: the place stays";
  Game::GameObjectEditor record;
  record.X = 200;
  record.Y = 300;
  // The object keeps a plain pointer to this local record. The record is destroyed before the
  // object, so the pointer is cleared at the end of the test.
  object->placement = &record;
  object->ApplyPlacement();
  EXPECT_EQ(object->x, 210.0f) << "the record's place plus the box's corner";
  EXPECT_EQ(object->y, 305.0f);
  object->Draw(*batcher);
  // Drawing starts from 200 and the piece adds its own 10. Starting from the object's x of 210
  // would count the box's corner twice and give 220.
  EXPECT_EQ(Span(0), std::make_pair(210.0f, 242.0f)) << "drawn from the record's place, without the box";

  // An unusual colour shows whether the failed change has touched the object: the throw must come
  // before any field is altered.
  object->colour = Color{1, 2, 3, 4};
  EXPECT_THROW(object->SetAnimation("data\\fx\\none"), GameError);
  EXPECT_EQ(object->animation->spriteAnimation.Get(), two) << "the old animation stays";
  EXPECT_EQ(object->colour, (Color{1, 2, 3, 4}));
  EXPECT_EQ(object->width, 42.0f);
  object->placement = nullptr;
}

}  // namespace
