/*
 * Checks the animation writer at two levels. Most tests render a recipe held in a string and look
 * at the resulting animations and page pictures in memory; the last two convert recipe files in a
 * temporary folder and read back what was written. A sprite ties the two halves of a result
 * together: image, left and top say where its pixels lie on a page, while x and y say where they
 * go in the frame. The pixel checks go back and forth between those two coordinate systems.
 */
#include "tools/animwriter/animwriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/test_support.h"

namespace {

using animwriter::Animation;
using animwriter::Sprite;
using imagegen::Picture;
using testing_support::ReadFile;
using testing_support::TempDir;

struct Rendered {
  std::vector<Animation> animations;
  std::vector<Picture> pages;
  std::string error;
  bool ok = false;
};

// Failure is returned rather than asserted here, so the same helper serves recipes that must be
// refused; callers check ok before they index the vectors.
Rendered Render(std::string_view recipe) {
  Rendered r;
  r.ok = animwriter::RenderRecipe(recipe, &r.animations, &r.pages, &r.error);
  return r;
}

TEST(AnimWriter, FramesAreTrimmedAndEqualPiecesShareOnePlace) {
  const Rendered r = Render("animation run worker 4 40 56 facing=e pose=run shadow=1\n");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.animations.size(), 1u);
  ASSERT_EQ(r.animations[0].frames.size(), 4u);
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.pages[0].width, 256);
  for (const animwriter::Frame& f : r.animations[0].frames) {
    ASSERT_EQ(f.sprites.size(), 2u) << "the shadow, then the figure";
    const Sprite& shadow = f.sprites[0];
    // An equal left edge on the page shows that the frames reuse one stored shadow instead of
    // packing four.
    EXPECT_EQ(shadow.left, r.animations[0].frames[0].sprites[0].left) << "one shadow for every frame";
    EXPECT_EQ(shadow.realWidth, 40);
    EXPECT_EQ(shadow.realHeight, 56);
    const Sprite& figure = f.sprites[1];
    // The figure's offset is that of its trimmed piece, so it starts inside the 40 x 56 frame,
    // while realWidth and realHeight keep the untrimmed size.
    EXPECT_GT(figure.x, 0);
    EXPECT_LE(figure.x + figure.width, 40);
    EXPECT_LE(figure.y + figure.height, 56);
    // The trimmed piece touches its box on every side: something is painted on each edge.
    const Picture& page = r.pages[static_cast<size_t>(figure.image)];
    // Byte 3 of a pixel is its alpha, so one non-zero value along an edge is enough to show that
    // trimming stopped there.
    bool top = false, left = false;
    for (int x = 0; x < figure.width; ++x) top |= page.At(figure.left + x, figure.top)[3] != 0;
    for (int y = 0; y < figure.height; ++y) left |= page.At(figure.left, figure.top + y)[3] != 0;
    EXPECT_TRUE(top && left);
  }
}

TEST(AnimWriter, AMirrorNegatesTheTextureWidthAndMovesThePieceAcross) {
  const Rendered r = Render("page 128\nanimation e worker 2 40 56 facing=e pose=run\nmirror w e\n");
  ASSERT_TRUE(r.ok) << r.error;
  const Sprite& e = r.animations[0].frames[1].sprites[0];
  const Sprite& w = r.animations[1].frames[1].sprites[0];
  EXPECT_EQ(r.animations[1].name, "w");
  // The mirror stores no pixels of its own: it points at the same place on the page, and the
  // negative width marks the flip.
  EXPECT_EQ(w.width, -e.width);
  EXPECT_EQ(w.left, e.left);
  // In a frame 40 wide, a piece at x 5 that is 20 wide covers 5 to 25; seen in the mirror it
  // covers 15 to 35, and 40 - 5 - 20 = 15.
  EXPECT_EQ(w.x, 40 - e.x - e.width);
}

TEST(AnimWriter, PiecesThatDoNotFitGoOnTheNextPage) {
  const Rendered r = Render("page 64\nanimation star star 6 40 40\n");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_GE(r.pages.size(), 2u);
  // Page indexes count from 0, so the last frame must lie on the page numbered one less than the
  // page count.
  EXPECT_EQ(r.animations[0].frames.back().sprites[0].image, static_cast<int32_t>(r.pages.size()) - 1);
}

TEST(AnimWriter, MistakesNameTheirLine) {
  struct Case {
    const char* recipe;
    const char* error;
  };
  // Empty lines count towards the line number, as the second case shows. In the page size case the
  // 300 x 300 star paints 284 x 270 pixels after trimming; a ring of one pixel on each side makes
  // that 286 x 272, too large for 256 x 256. The last case shows that a mirror's name is not
  // accepted as a source of layers, although an animation called b exists by then.
  const Case cases[] = {
      {"animation a worker 0 40 56\n", "line 1: animation NAME"},
      {"\nanimation a dragon 1 40 56\n", "line 2: unknown painter"},
      {"animation a worker 1 40 56 facing=up\n", "line 1: facing \"up\""},
      {"animation a star 1 8 8 colour=red\n", "line 1: colour"},
      {"mirror b a\n", "line 1: no animation \"a\""},
      {"animation a star 1 8 8\nanimation b star 2 300 300\n", "line 2: frame 1 of \"b\" paints 284 x 270 pixels, which "
       "with their one-pixel ring do not fit a page of 256 x 256"},
      {"page 32\nanimation a star 1 64 64\n", "line 2: frame 1 of \"a\" paints"},
      {"animation a star 1 8 8\npage 64\n", "line 2: \"page\" comes before"},
      {"frame\n", "line 1: unknown statement"},
      {"page 64 8\n", "line 1: page WIDTH [HEIGHT] (16 .. 4096)"},
      {"layer star 0 0 8 8\n", "line 1: a layer follows an animation"},
      {"animation a star 1 8 8 view=0,0,8\n", "line 1: view=X,Y,W,H"},
      {"animation a star 1 8 8 area=0,0,0,8\n", "line 1: area=X,Y,W,H"},
      {"animation a star 1 8 8 shadow=1\n", "line 1: no shadow for painter star"},
      {"animation a worker 1 40 56 shadow=2\n", "line 1: shadow \"2\" is neither 0 nor 1"},
      {"animation a star 1 8 8\nlayer glow 0 0 8 8 size=2\n", "line 2: painter glow has no key \"size\""},
      {"animation a star 1 8 8 bleed=-1\n", "line 1: bleed=N"},
      {"animation a star 1 8 8 origin=4\n", "line 1: origin=X,Y"},
      {"animation a star 1 8 8 origin=4,y\n", "line 1: origin=X,Y"},
      {"animation a star 1 8 8 layers=b\n", "line 1: no animation \"b\" before this line"},
      {"animation a star 1 8 8\nmirror b a\nanimation c star 1 8 8 layers=b\n", "line 3: no animation \"b\""},
  };
  for (const Case& c : cases) {
    const Rendered r = Render(c.recipe);
    EXPECT_FALSE(r.ok) << c.recipe;
    // rfind with position 0 can match only at the very start, so the message must begin with the
    // expected text; what follows it is free.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
  }
}

// A scene cut into pieces by views: each piece holds the pixels of its part of the whole, so the
// pieces drawn side by side give the scene back (a bar's caps and track, a ground's side bands).
TEST(AnimWriter, PiecesCutByViewsHoldTheirPartOfTheScene) {
  // All three share one scene 300 wide. The cap views its columns 0 to 21 and the track columns 22
  // to 277.
  const Rendered r = Render(
      "page 512 128\n"
      "animation whole bar 1 300 34 full=1\n"
      "animation cap bar 1 22 34 view=0,0,22,34 area=0,0,300,34 full=1\n"
      "animation track bar 1 256 34 view=22,0,256,34 area=0,0,300,34 full=1\n");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(r.pages[0].width, 512);
  EXPECT_EQ(r.pages[0].height, 128);
  const Sprite& whole = r.animations[0].frames[0].sprites[0];
  // The whole bar must start at column 0 and keep its full width, because the comparison below
  // uses scene columns as columns of this piece without subtracting whole.x.
  ASSERT_EQ(whole.x, 0);
  ASSERT_EQ(whole.width, 300);
  const Picture& page = r.pages[0];
  for (size_t a = 1; a < 3; ++a) {
    const Sprite& piece = r.animations[a].frames[0].sprites[0];
    const int sceneX = a == 1 ? 0 : 22;
    EXPECT_EQ(piece.realWidth, a == 1 ? 22 : 256);
    // Mismatches are counted, so a bad piece gives one failure with a total instead of one for
    // each of up to 256 x 34 pixels.
    int wrong = 0;
    for (int y = 0; y < piece.height; ++y) {
      for (int x = 0; x < piece.width; ++x) {
        const uint8_t* got = page.At(piece.left + x, piece.top + y);
        // A piece's pixel is turned into a scene position, then into a page position inside the
        // whole bar. For the track, x = 5 with piece.x = 0 is scene column 22 + 0 + 5 = 27. Rows
        // subtract whole.y because the stored bar begins at its first painted row.
        const uint8_t* want = page.At(whole.left + sceneX + piece.x + x, whole.top + piece.y + y - whole.y);
        wrong += !std::equal(got, got + 4, want);
      }
    }
    EXPECT_EQ(wrong, 0) << r.animations[a].name;
  }
}

// Pieces that take the layers of the scene they cut continue what the scene paints past its own
// frame: a road that runs on beyond a ground picture's edge shows in its side band; without the
// key the band is bare.
TEST(AnimWriter, PiecesWithTheScenesLayersContinueItPastItsEdge) {
  // The scene runs from x -50 to 150. The ground shows 0 to 100 and both bands show 100 to 150,
  // and the layer puts a star 40 wide at x 80, so its middle falls on the border. Only the first
  // band names the ground's layers.
  const Rendered r = Render(
      "page 512 128\n"
      "animation ground grass 1 100 40 area=-50,0,200,40\n"
      "layer star 80 10 40 20 colour=ff0000\n"
      "animation band grass 1 50 40 view=100,0,50,40 area=-50,0,200,40 layers=ground\n"
      "animation bare grass 1 50 40 view=100,0,50,40 area=-50,0,200,40\n");
  ASSERT_TRUE(r.ok) << r.error;
  const Picture& page = r.pages[0];
  // The red star's right half lies beyond the ground's frame (x 100 .. 120 of the scene).
  const auto red = [&](size_t animation, int sceneX, int sceneY) {
    const Sprite& s = r.animations[animation].frames[0].sprites[0];
    // Scene x 100 is column 0 of a band, so scene x 102 is its column 2; s.x is then taken off
    // because the stored piece is trimmed.
    const int originX = animation == 0 ? 0 : 100;
    const uint8_t* p = page.At(s.left + sceneX - originX - s.x, s.top + sceneY - s.y);
    // Red must be strong and green weak, so grass showing through does not pass.
    return p[0] > 200 && p[1] < 80;
  };
  EXPECT_TRUE(red(0, 98, 20)) << "the star on the ground";
  EXPECT_TRUE(red(1, 102, 20)) << "and on past its edge in the band";
  EXPECT_FALSE(red(2, 102, 20)) << "a band without the ground's layers";
}

// A bled frame paints past its edges: its offsets still count from the frame's corner and its real
// size stays the frame's, so its mirror turns about the frame's middle; an origin moves the
// offsets by itself.
TEST(AnimWriter, BleedAndOriginMoveOffsetsNotTheRealSize) {
  // The area starts at -10, so the star's middle lies on the frame's left edge and the plain frame
  // keeps only its right half. A bleed of 12 reaches past the star's 10 hidden columns, so the
  // bled frame keeps all of it.
  const Rendered r = Render(
      "page 256\n"
      "animation plain star 1 20 20 area=-10,0,20,20\n"
      "animation bled star 1 20 20 area=-10,0,20,20 bleed=12\n"
      "mirror flipped bled\n"
      "animation corner star 1 20 20\n"
      "animation foot star 1 20 20 origin=10,20\n");
  ASSERT_TRUE(r.ok) << r.error;
  const Sprite& plain = r.animations[0].frames[0].sprites[0];
  const Sprite& bled = r.animations[1].frames[0].sprites[0];
  const Sprite& flipped = r.animations[2].frames[0].sprites[0];
  const Sprite& corner = r.animations[3].frames[0].sprites[0];
  const Sprite& foot = r.animations[4].frames[0].sprites[0];
  EXPECT_EQ(plain.x, 0) << "the star cut at the frame's left edge";
  EXPECT_LT(bled.x, 0) << "the whole star, reaching left of the frame";
  // Both pieces end at the same column: the bleed uncovers the left half and leaves the right one
  // where it was.
  EXPECT_EQ(bled.x + bled.width, plain.x + plain.width);
  EXPECT_EQ(bled.realWidth, 20);
  EXPECT_EQ(bled.realHeight, 20);
  // The real width of 20 is what the mirror turns about. A piece at x -9 and 18 wide would go to
  // 20 + 9 - 18 = 11.
  EXPECT_EQ(flipped.x, 20 - bled.x - bled.width);
  // The origin is subtracted from the offsets: 10 across and 20 down, the middle of the frame's
  // bottom edge.
  EXPECT_EQ(foot.x, corner.x - 10);
  EXPECT_EQ(foot.y, corner.y - 20) << "the star stands above its origin";
  EXPECT_EQ(foot.left, corner.left) << "the same pixels, one place";
}

// A piece takes the first row with room for it, on any page so far: a small one fills the end of
// a row that a wide one could not.
TEST(AnimWriter, PiecesFillTheFirstRowWithRoom) {
  // The big star takes at most 38 columns with its ring, which leaves at least 26 of the 64. The
  // wide bar needs more than that and opens a new row; the small star needs at most 14 and goes
  // back to the first one.
  const Rendered r = Render(
      "page 64\n"
      "animation big star 1 36 36\n"
      "animation wide bar 1 60 10 rim=3\n"
      "animation small star 1 12 12\n");
  ASSERT_TRUE(r.ok) << r.error;
  const Sprite& big = r.animations[0].frames[0].sprites[0];
  const Sprite& wide = r.animations[1].frames[0].sprites[0];
  const Sprite& small = r.animations[2].frames[0].sprites[0];
  ASSERT_EQ(r.pages.size(), 1u);
  // The comparison is strict because the rings of the two pieces lie between them.
  EXPECT_GT(wide.top, big.top + big.height) << "a row of its own below the big one";
  EXPECT_EQ(small.top, big.top) << "beside the big one";
  EXPECT_GT(small.left, big.left + big.width);
}

// Each piece sits in a ring of its own edge pixels, so a stretched piece samples itself there.
TEST(AnimWriter, PiecesSitInARingOfTheirEdgePixels) {
  const Rendered r = Render("page 128\nanimation a panel 1 40 30 shadow=0\nanimation b panel 1 30 20 shadow=0\n");
  ASSERT_TRUE(r.ok) << r.error;
  const Picture& page = r.pages[0];
  for (const Animation& a : r.animations) {
    const Sprite& s = a.frames[0].sprites[0];
    // The ring needs one pixel above and one to the left, so a piece cannot start at the page's
    // own edge.
    ASSERT_GE(s.left, 1);
    ASSERT_GE(s.top, 1);
    // The loop runs one row past both ends to take in the ring's corners. For a piece 30 high, row
    // -1 is compared with row 0 and row 30 with row 29.
    for (int y = -1; y <= s.height; ++y) {
      const int inside = std::clamp(y, 0, s.height - 1);
      const uint8_t* left = page.At(s.left - 1, s.top + y);
      const uint8_t* right = page.At(s.left + s.width, s.top + y);
      EXPECT_TRUE(std::equal(left, left + 4, page.At(s.left, s.top + inside))) << a.name << " row " << y;
      EXPECT_TRUE(std::equal(right, right + 4, page.At(s.left + s.width - 1, s.top + inside)))
          << a.name << " row " << y;
    }
  }
}

TEST(AnimWriter, LayersPaintOverEveryFrame) {
  const Rendered r = Render("animation spark glow 3 16 16 colour=2040ff\nlayer star 4 4 8 8 colour=ff0000\n");
  ASSERT_TRUE(r.ok) << r.error;
  for (const animwriter::Frame& f : r.animations[0].frames) {
    const Sprite& s = f.sprites[0];
    // The star covers 4 to 12 in both directions, so its middle is the frame's pixel 8, 8. The
    // glow's own colour has little red and full blue there, so it would fail both checks below.
    const uint8_t* centre = r.pages[0].At(s.left + 8 - s.x, s.top + 8 - s.y);
    EXPECT_GT(centre[0], 200) << "the star's red over the glow";
    EXPECT_LT(centre[2], 60);
  }
}

TEST(AnimWriter, ARecipeWithAPieceTooLargeForItsPageLeavesTheOutputAsItWas) {
  TempDir dir;
  const auto fits = dir.Write("fits.anim.txt", "page 64\nanimation spark star 1 16 16\n");
  const auto tooLarge = dir.Write("large.anim.txt", "page 64\nanimation spark star 1 80 80\n");
  const std::filesystem::path target = dir.path() / "fx.xml";
  // The good recipe goes first, so that there is an output for the failing one to spoil.
  ASSERT_TRUE(animwriter::ConvertRecipe(fits, target));
  const std::string before = ReadFile(target), page = ReadFile(dir.path() / "fx_00.png");
  // Capturing starts after the first conversion, so the message found below comes from the second.
  testing_support::LogCapture log;
  EXPECT_FALSE(animwriter::ConvertRecipe(tooLarge, target));
  EXPECT_TRUE(log.Contains("large.anim.txt: line 2: frame 1 of \"spark\" paints"));
  EXPECT_EQ(ReadFile(target), before);
  EXPECT_EQ(ReadFile(dir.path() / "fx_00.png"), page);
}

TEST(AnimWriter, TheSampleStepWritesPagesMasksAndTheSortedList) {
  TempDir dir;
  const auto recipe = dir.Write("r.anim.txt", "page 64\nanimation spark star 2 16 16\n");
  std::filesystem::create_directories(dir.path() / "out/data/b");
  // The file in b is converted before a.xml, so the order in the list cannot simply be the order
  // of writing.
  ASSERT_TRUE(animwriter::ConvertRecipe(recipe, dir.path() / "out/data/b/fx.xml"));
  ASSERT_TRUE(animwriter::ConvertRecipe(recipe, dir.path() / "out/data/a.xml"));
  // An XML file of another kind sits in the same tree and must stay out of the list.
  dir.Write("out/data/other.xml", "<level/>\n");
  EXPECT_NE(ReadFile(dir.path() / "out/data/b/fx.xml").find("<animation name=\"spark\">"), std::string::npos);
  const std::string mask = ReadFile(dir.path() / "out/data/b/fx_00.alpha");
  // The mask holds one bit for each pixel of the page: 512 bytes for 64 x 64.
  EXPECT_EQ(mask.size(), 64u * 64u / 8u);
  EXPECT_FALSE(ReadFile(dir.path() / "out/data/b/fx_00.png").empty());
  ASSERT_TRUE(animwriter::BuildList(dir.path(), dir.path() / "out"));
  EXPECT_EQ(ReadFile(dir.path() / "out/data/animations.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<animations>\n"
            "  <animation filename=\"data\\a.xml\"/>\n"
            "  <animation filename=\"data\\b\\fx.xml\"/>\n"
            "</animations>\n");
}

}  // namespace
