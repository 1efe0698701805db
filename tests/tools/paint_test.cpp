// The painting kit, the painters and the picture recipes (tools/paint).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/test_support.h"
#include "tools/paint/canvas.h"
#include "tools/paint/painters.h"
#include "tools/paint/recipe.h"
#include "tools/paint/text.h"

namespace {

using imagegen::Picture;
using testing_support::ReadFile;
using testing_support::TempDir;

struct Rendered {
  Picture picture;
  std::string error;
  bool ok = false;
};

// Parses and paints in one go. The && skips painting when parsing fails, so error holds the
// message of whichever step failed first, and picture keeps its default state after a parse error.
Rendered Render(std::string_view recipe) {
  Rendered r;
  paint::PictureRecipe parsed;
  r.ok = paint::ParsePicture(recipe, &parsed, &r.error) && paint::RenderPicture(parsed, &r.picture, &r.error);
  return r;
}

// Counts pixels whose alpha, the fourth channel, is not zero. Even the faintest trace of paint
// counts, whatever its colour.
int Inked(const Picture& p) {
  int n = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) n += p.At(x, y)[3] != 0;
  }
  return n;
}

TEST(PaintCanvas, AViewShowsItsRectangleOfTheCanvasScaledOntoThePicture) {
  // Ten pixels across show twenty canvas units from x 10: the square 10 .. 20 fills the left half.
  Picture p(10, 5);
  paint::Canvas canvas(&p, {10, 0, 20, 10});
  // 20 units over 10 pixels make 2 units a pixel. Pixel 4 covers 18 .. 20 and pixel 5 covers 20 ..
  // 22, so the square's edge falls between pixels and no column is half covered.
  EXPECT_EQ(canvas.PixelSize(), 2.0);
  canvas.Fill(paint::Rect({10, 0, 10, 10}), paint::Colour{255, 0, 0, 1});
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(p.At(x, 2)[3], x < 5 ? 255 : 0) << x;
    EXPECT_EQ(p.At(x, 2)[0], x < 5 ? 255 : 0) << x;
  }
  // The origin moves what painters draw; a soft edge spreads over its blur.
  Picture q(20, 1);
  paint::Canvas moved(&q);
  moved.SetOrigin({5, 0});
  // With the origin at 5 the rectangle covers x 5 .. 15 of the picture. It reaches from y -5 to 5
  // so that its top and bottom edges stay more than 4 units from the only row and their blur
  // cannot dim it.
  moved.Soft(paint::Rect({0, -5, 10, 10}), 4, paint::Colour{0, 0, 255, 1});
  // Pixels are sampled at their centres: 2.5 lies 2.5 units outside the left edge and must be
  // clear, 10.5 lies 4.5 units inside the right edge and must be solid, and 15.5 lies just past
  // that edge, where the blur is about half.
  EXPECT_EQ(q.At(2, 0)[3], 0);
  EXPECT_EQ(q.At(10, 0)[3], 255);
  EXPECT_GT(q.At(15, 0)[3], 64) << "half way down the blur at the edge";
  EXPECT_LT(q.At(15, 0)[3], 192);
  EXPECT_EQ(q.At(18, 0)[3], 0);
}

// A shape is a signed distance function: negative inside, zero on the outline, positive outside.
// Filling, soft edges and the operators that combine shapes build on these values, so the sizes
// are checked and not just the signs.
TEST(PaintCanvas, ShapesMeasureTheirDistance) {
  struct Case {
    const char* what;
    paint::Shape shape;
    paint::Point at;
    double distance;
  };
  // The rounded corner is an arc of radius 4 around (4, 4), and (-3, -3) is hypot(7, 7) from that
  // centre. For the cut-out, (3, 5) is 3 inside the large box and 2 inside the removed one; the
  // larger of -3 and +2 wins, giving 2. Growing by 2 takes 2 off the distance: 3 becomes 1.
  const Case cases[] = {
      {"inside a box", paint::Rect({0, 0, 10, 10}), {5, 2}, -2},
      {"past a rounded corner", paint::Rect({0, 0, 10, 10}, 4), {-3, -3}, std::hypot(7, 7) - 4},
      {"off a circle", paint::Circle(0, 0, 5), {8, 0}, 3},
      {"beside a capsule", paint::Capsule({0, 0}, {10, 0}, 2), {5, 5}, 3},
      {"inside a triangle", paint::Polygon({{0, 0}, {10, 0}, {0, 10}}), {1, 2}, -1},
      {"cut out", paint::Subtract(paint::Rect({0, 0, 10, 10}), paint::Rect({0, 0, 5, 10})), {3, 5}, 2},
      {"grown", paint::Grow(paint::Circle(0, 0, 5), 2), {8, 0}, 1},
      {"moved", paint::Move(paint::Circle(0, 0, 5), 10, 0), {10, 0}, -5},
      {"along a band that widens", paint::Band({{0, 0}, {10, 0}}, 2, 6), {10, 5}, 2},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.shape.distance(c.at.x, c.at.y), c.distance, 1e-9) << c.what;
}

TEST(PaintCanvas, SampledFieldsInterpolateAndHoldAtTheirEdges) {
  // The field is sampled every 0.5 units and blended linearly between samples. A plane is linear,
  // so blending gives it back exactly and the tolerance can be tiny.
  const paint::Sampled plane({0, 0, 10, 4}, 0.5, [](double x, double y) { return x + 2 * y; });
  EXPECT_NEAR(plane(3.3, 1.7), 3.3 + 3.4, 1e-9) << "a plane comes back exactly between the samples";
  EXPECT_NEAR(plane(-5, 1), 0 + 2, 1e-9) << "held at the left edge";
  EXPECT_NEAR(plane(12, 9), 10 + 8, 1e-9) << "held past the far corner";
  // A rectangle of height 0 yields a single row of samples, used for any y. At x 1.5 the result is
  // (1 + 4) / 2 = 2.5 and not the true square 2.25, which shows that the samples are blended and
  // the function is not called again.
  const paint::Sampled row({-2, 0, 4, 0}, 1, [](double x, double) { return x * x; });
  EXPECT_NEAR(row(1.5, 7), 2.5, 1e-9) << "one row: between 1 and 4";
}

// A turned canvas paints every shape turned about its pivot, anticlockwise as the picture shows
// it; a turn of 0 paints straight again, pixel for pixel as before the turn.
TEST(PaintCanvas, ATurnPaintsShapesTurnedAboutItsPivot) {
  const paint::Colour red{255, 0, 0, 1};
  const auto bar = [](paint::Canvas& c) { c.Fill(paint::Rect({10, 18, 20, 4}), paint::Colour{255, 0, 0, 1}); };
  Picture straight(40, 40), again(40, 40), turned(40, 40), diagonal(40, 40);
  paint::Canvas s(&straight), a(&again), t(&turned), d(&diagonal);
  bar(s);
  // The second SetTurn has to replace the first one, not add to it; otherwise the bar would stay
  // upright and differ from the straight picture.
  a.SetTurn(90, {20, 20});
  a.SetTurn(0, {0, 0});
  bar(a);
  EXPECT_EQ(straight.rgba, again.rgba);
  t.SetTurn(90, {20, 20});
  bar(t);
  // The bar covers x 10 .. 30 and y 18 .. 22, centred on the pivot (20, 20). A quarter turn swaps
  // its extents to x 18 .. 22 and y 10 .. 30. The loop stays one pixel away from the ends.
  for (int i = 11; i < 29; ++i) {
    EXPECT_EQ(turned.At(20, i)[3], 255) << "down the middle, row " << i;
    EXPECT_EQ(turned.At(i, 20)[3], i >= 18 && i < 22 ? 255 : 0) << "across, column " << i;
  }
  // 45 degrees: the bar rises to the right, from the lower left to the upper right.
  d.SetOrigin({5, 5});
  d.SetTurn(45, {15, 15});
  d.Fill(paint::Rect({5, 13, 20, 4}), red);
  // The centre of pixel (26, 13) is 6.5 right of the pivot and 6.5 above it, about 9.2 along the
  // turned bar, which reaches 10 each way. The pixels of the other diagonal lie the same distance
  // across it, far beyond its half width of 2.
  EXPECT_EQ(diagonal.At(26, 13)[3], 255) << "upper right";
  EXPECT_EQ(diagonal.At(13, 26)[3], 255) << "lower left";
  EXPECT_EQ(diagonal.At(13, 13)[3], 0) << "upper left";
  EXPECT_EQ(diagonal.At(26, 26)[3], 0) << "lower right";
  EXPECT_EQ(d.TurnPivot().x, 15.0) << "relative to the origin";
}

TEST(PaintText, LettersAreAShapeCentredOnTheirInk) {
  paint::Shape shape;
  std::string error;
  paint::TextLayout layout;
  layout.size = 40;
  ASSERT_TRUE(paint::TextShape("I", layout, {50, 50}, 1.0, &shape, &error)) << error;
  Picture p(100, 100);
  paint::Canvas canvas(&p);
  canvas.Fill(shape, paint::Colour{0, 0, 0, 1});
  // The bounds start inverted, so the first inked pixel sets all four. If nothing was painted x1
  // stays -1, which is caught before the centre is computed.
  int x0 = 100, x1 = -1, y0 = 100, y1 = -1;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      // Only pixels at least half covered count as ink, so the soft fringe of the letter does not
      // widen its box.
      if (p.At(x, y)[3] < 128) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  ASSERT_GE(x1, 0);
  // Pixels x0 to x1 span the canvas from x0 to x1 + 1, hence the + 1: columns 48 to 51 are centred
  // on 50, not 49.5.
  EXPECT_NEAR((x0 + x1 + 1) / 2.0, 50, 1.0);
  EXPECT_NEAR((y0 + y1 + 1) / 2.0, 50, 1.0);
  EXPECT_GT(y1 - y0, 20) << "a capital of a 40-unit em";
  EXPECT_LT(x1 - x0, 12) << "an I is narrow";

  struct Case {
    std::string text, face, error;
  };
  // A lone C3 byte opens a two-byte UTF-8 sequence that never ends. EE 80 80 is valid UTF-8 for
  // code point 57344, in the private use area, so it passes the decoder and is refused only
  // because the font has no glyph for it.
  const Case refused[] = {
      {"\xC3", "DejaVuSans.ttf", "is no line of UTF-8"},
      {"", "DejaVuSans.ttf", "is no line of UTF-8"},
      {"\xEE\x80\x80", "DejaVuSans.ttf", "has no letter 57344"},
      {"A", "../DejaVuSans.ttf", "no file name of the DejaVu folder"},
      {"A", "Nothing.ttf", "no such file"},
  };
  for (const Case& c : refused) {
    layout.face = c.face;
    // Without this a message left from the case before could satisfy the next one; the first two
    // cases expect the same text.
    error.clear();
    EXPECT_FALSE(paint::TextShape(c.text, layout, {0, 0}, 1.0, &shape, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Every painter paints with the keys it is given; a picture shows something of each.
TEST(Painters, EachPaintsSomethingWithItsDefaults) {
  // Each entry is a painter's name with optional keys. The loop puts the box between the two, so
  // "druid pose=run facing=nw" becomes "layer druid 0 0 64 64 pose=run facing=nw". A new painter,
  // or a new pose or part of one, is covered by adding a line here.
  const char* layers[] = {
      "worker",
      "worker pose=axe facing=ne",
      "worker pose=carry facing=n",
      "worker pose=happy2",
      "sack",
      "druid",
      "druid pose=run facing=nw",
      "druid pose=cast part=magic",
      "druid pose=dig facing=s",
      "bear",
      "bear pose=run facing=w",
      "bear pose=dig facing=n",
      "bear pose=fun part=butterfly",
      "glow",
      "star",
      "panel",
      "button",
      "bar",
      "ribbon",
      "gradient",
      "sun",
      "clouds",
      "hills",
      "lake",
      "road points=0,60,30,10 width=8,2",
      "forest",
      "tree",
      "house",
      "grass",
      "sea",
      "islands scale=20",
      "emblem",
      "text text=Ab",
      "window",
      "window part=inner",
      "window part=light glow=30",
      "field",
      "icon",
      "icon kind=logs badge=green grey=1",
      "flag text=4",
      "mappoint kind=bonus hover=1",
      "mappoint kind=stars",
      "landmark",
      "landmark kind=ship",
      "landmark kind=white_bear grey=1",
      "halo",
      "vignette reach=20",
      "compass",
      "separator",
      "forest season=winter",
      "tree season=autumn",
      "bar fill=f0b030 full=1",
      "plank",
      "marker",
      "marker kind=dot colour=e04030",
      "caustics cells=2 frame=3",
      "ice",
      "oak part=crown1",
      "oak part=stump",
      "hall",
      "hall part=snow",
      "fishingnet",
      "fishingnet part=full_fish facing=ne winter=1",
      "fishingnet part=platform",
      "icon kind=star_slot",
      "turned painter=crossing span=60,20 angle=45 kind=stonebridge",
      "isle",
      "waterfall",
      "hedge points=4,32,60,20 width=14",
      "hedge points=4,32,32,50,60,32 width=12 season=winter",
      "isles ellipses=32,32,16,12,10,10,6,6",
  };
  for (const char* layer : layers) {
    const std::string name = std::string(layer).substr(0, std::string(layer).find(' '));
    // The rest keeps its leading space, which separates it from the box. An entry without keys has
    // no space to find, so the name is the whole entry and the rest is empty.
    const std::string rest = std::string(layer).size() > name.size() ? std::string(layer).substr(name.size()) : "";
    const Rendered r = Render("picture 64 64\nlayer " + name + " 0 0 64 64" + rest + "\n");
    ASSERT_TRUE(r.ok) << layer << ": " << r.error;
    // More than 40 of the 4096 pixels, about one in a hundred, must be touched: low enough for
    // thin or small subjects, high enough to catch a painter that draws next to nothing.
    EXPECT_GT(Inked(r.picture), 40) << layer;
  }
}

// A landmark's grey form keeps its shape and loses its colours: the same pixels covered, the mean
// spread between the strongest and the weakest channel much smaller.
TEST(Painters, ALandmarksGreyFormIsItsShapeWithoutColour) {
  // The mean gap between the strongest and weakest colour channel. A pure grey has 0, while a
  // pixel of 200, 120, 40 has 160. Pixels with alpha below 200 are skipped so that faint edges and
  // shadows do not sway the mean, and a picture with no solid pixel gives 0 rather than a division
  // by zero.
  const auto colourfulness = [](const Picture& p) {
    double spread = 0;
    int n = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const uint8_t* px = p.At(x, y);
        if (px[3] < 200) continue;
        spread += std::max({px[0], px[1], px[2]}) - std::min({px[0], px[1], px[2]});
        ++n;
      }
    }
    return n ? spread / n : 0.0;
  };
  for (const char* kind : {"bear", "gate", "house", "statue", "totem", "tower", "tree"}) {
    const std::string layer = std::string("picture 64 64\nlayer landmark 0 0 64 64 kind=") + kind;
    const Rendered coloured = Render(layer + "\n");
    const Rendered grey = Render(layer + " grey=1\n");
    ASSERT_TRUE(coloured.ok && grey.ok) << kind << ": " << coloured.error << grey.error;
    EXPECT_EQ(Inked(grey.picture), Inked(coloured.picture)) << kind;
    // The comparison is strict, so it also fails when the coloured form has no colour to lose.
    EXPECT_LT(colourfulness(grey.picture), colourfulness(coloured.picture) * 0.5) << kind;
  }
}

// The game stretches the straight pieces of a frame along their length, so along a band, a beam or
// an edge the picture must not change: every slice across it is the same slice.
TEST(Painters, FramesDoNotChangeAlongTheirStraightPieces) {
  struct Case {
    const char* layer;           // the frame, at 20, 20 in a picture 240 x 360
    int fromX, toX, fromY, toY;  // a stretch of it, from the frame's corner
    bool alongX;                 // its columns (else its rows) are all alike
  };
  // The ranges are half open and relative to the frame's corner. The light starts at -16, outside
  // the frame; the margin of 20 keeps that row at y 4, still inside the picture.
  const Case cases[] = {
      {"window 20 20 200 320", 60, 140, 0, 54, true},               // the top band and its shadow
      {"window 20 20 200 320", 60, 140, 268, 320, true},            // the bottom band and the darkening over it
      {"window 20 20 200 320", 0, 13, 70, 110, false},              // a side beam
      {"window 20 20 200 320 part=inner", 60, 140, 2, 42, true},    // the parchment's darker edge
      {"window 20 20 200 320 part=light", 60, 140, -16, 16, true},  // the light along the top
      {"field 20 20 64 64 edge=8", 16, 48, 0, 8, true},             // a field's top edge
  };
  for (const Case& c : cases) {
    const Rendered r = Render(std::string("picture 240 360\nlayer ") + c.layer + "\n");
    ASSERT_TRUE(r.ok) << c.layer << ": " << r.error;
    int differing = 0, inked = 0;
    for (int y = 20 + c.fromY; y < 20 + c.toY; ++y) {
      for (int x = 20 + c.fromX; x < 20 + c.toX; ++x) {
        const uint8_t* px = r.picture.At(x, y);
        // Each pixel is compared with the one at the start of its own line along the frame: same
        // row, first column for a horizontal piece, or same column, first row for a side. All four
        // channels have to match exactly.
        const uint8_t* first = c.alongX ? r.picture.At(20 + c.fromX, y) : r.picture.At(x, 20 + c.fromY);
        differing += !std::equal(px, px + 4, first);
        inked += px[3] != 0;
      }
    }
    EXPECT_EQ(differing, 0) << c.layer << " at " << c.fromX << "," << c.fromY;
    // An unpainted stretch would be uniform too, so some ink is required for the check to mean
    // anything.
    EXPECT_GT(inked, 0) << c.layer;
  }
}

TEST(PictureRecipes, MistakesNameTheirLineAndReason) {
  struct Case {
    const char* recipe;
    const char* error;
  };
  // Expected texts are matched as prefixes, so several stop before the variable end of a message.
  // A missing key is reported as an empty value, as in span "". A bar needs room between its rims:
  // 2 * 6 is more than a height of 10. For "turned", keys it does not know itself are checked
  // against the painter it wraps, and wrapping itself is refused.
  const Case cases[] = {
      {"", "the recipe has no \"picture WIDTH HEIGHT\""},
      {"layer gradient 0 0 4 4\n", "line 1: \"picture WIDTH HEIGHT\" comes first"},
      {"picture 0 4\n", "line 1: picture WIDTH HEIGHT (1 .. 4096)"},
      {"picture 4097 4\n", "line 1: picture WIDTH HEIGHT"},
      {"picture 4 4.5\n", "line 1: picture WIDTH HEIGHT"},
      {"picture 4 4 quality=0\n", "line 1: quality \"0\" is no number in 1 .. 100"},
      {"picture 4 4 colour=ffffff\n", "line 1: picture has no key \"colour\""},
      {"picture 4 4\npicture 4 4\n", "line 2: a second \"picture\""},
      {"picture 4 4\nsquare 0 0 4 4\n", "line 2: unknown statement \"square\""},
      {"picture 4 4\nlayer dragon 0 0 4 4\n", "line 2: unknown painter \"dragon\""},
      {"picture 4 4\nlayer sun 0 0 4\n", "line 2: layer PAINTER X Y W H"},
      {"picture 4 4\nlayer sun 0 0 -4 4\n", "line 2: layer PAINTER X Y W H"},
      {"picture 4 4\nlayer sun 0 0 4 4 colour=red\n", "line 2: colour \"red\" is not RRGGBB or RRGGBBAA"},
      {"picture 4 4\nlayer sun 0 0 4 4 color=ffffff\n", "line 2: painter sun has no key \"color\""},
      {"picture 4 4\nlayer sun 0 0 4 4 colour=ffffff colour=000000\n", "line 2: key \"colour\" is given twice"},
      {"picture 4 4\nlayer sun 0 0 4 4 bright\n", "line 2: \"bright\" is no key=value"},
      {"picture 4 4\nlayer text 0 0 4 4 text=\"open\n", "line 2: a quote is left open"},
      {"picture 4 4\nlayer text 0 0 4 4\n", "line 2: text needs text=..."},
      {"picture 4 4\nlayer button 0 0 4 4 state=hover\n",
       "line 2: state \"hover\" is none of normal over pressed innactive"},
      {"picture 4 4\nlayer road 0 0 4 4 points=1,2,3,4,5 width=1,2\n", "line 2: points needs pairs of numbers"},
      {"picture 4 4\nlayer road 0 0 4 4 points=1,2,3,4 width=1\n", "line 2: width \"1\" is not 2 numbers"},
      {"picture 4 4\nlayer forest 0 0 4 4 count=1.5\n", "line 2: count \"1.5\" is no whole number"},
      {"picture 4 4\nlayer hills 0 0 4 4 rise=2\n", "line 2: rise \"2\" is no number in 0 .. 1"},
      {"picture 4 4\nlayer hills 0 0 4 4 outline=yes\n", "line 2: outline \"yes\" is neither 0 nor 1"},
      {"picture 4 4\nlayer bar 0 0 10 10 rim=6\n", "line 2: rim 6 leaves no channel in a bar 10 high"},
      {"picture 4 4\nlayer text 0 0 4 4 text=A face=Nothing.ttf\n", "line 2: \"/usr/share/fonts"},
      {"picture 4 4\nlayer turned 0 0 4 4 span=4,2 angle=30\n", "line 2: painter turned needs painter=NAME"},
      {"picture 4 4\nlayer turned 0 0 4 4 painter=sun angle=30\n", "line 2: span \"\" is not 2 numbers"},
      {"picture 4 4\nlayer turned 0 0 4 4 painter=sun span=4,2 angle=400\n", "line 2: angle \"400\" is no number"},
      {"picture 4 4\nlayer turned 0 0 4 4 painter=turned span=4,2\n", "line 2: painter turned needs painter=NAME"},
      {"picture 4 4\nlayer turned 0 0 4 4 painter=sun span=4,2 color=ffffff\n", "line 2: painter sun has no key"},
  };
  for (const Case& c : cases) {
    const Rendered r = Render(c.recipe);
    EXPECT_FALSE(r.ok) << c.recipe;
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.recipe << " -> " << r.error;
  }
  // Comment lines, blank lines and a comment after a statement are all skipped. This is why
  // colours are written without a leading #.
  const Rendered fine =
      Render("# a comment\npicture 4 4 quality=80\n\nlayer gradient 0 0 4 4 from=000000 to=ffffff # light below\n");
  ASSERT_TRUE(fine.ok) << fine.error;
  EXPECT_LT(fine.picture.At(0, 0)[0], fine.picture.At(0, 3)[0]);
}

TEST(PictureRecipes, TheConverterWritesThePictureTheNameAsks) {
  TempDir dir;
  const auto recipe = dir.Write("sky.picture", "picture 8 4\nlayer gradient 0 0 8 4 from=2060c0ff to=2060c0ff\n");
  // The extension of the target picks the format. Nothing here has made the "out" folder, so the
  // converter has to create it.
  ASSERT_TRUE(paint::ConvertPicture(recipe, dir.path() / "out/sky.png"));
  ASSERT_TRUE(paint::ConvertPicture(recipe, dir.path() / "out/sky.jpg"));
  const std::string png = ReadFile(dir.path() / "out/sky.png");
  const std::string jpg = ReadFile(dir.path() / "out/sky.jpg");
  // The PNG signature has the letters after one leading byte, so the comparison starts at 1. A
  // JPEG file opens with its start marker FF D8 and the FF of the next marker.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(jpg.substr(0, 3), "\xFF\xD8\xFF");
  testing_support::LogCapture log;
  EXPECT_FALSE(paint::ConvertPicture(recipe, dir.path() / "out/sky.bmp"));
  EXPECT_TRUE(log.Contains("a picture is written as .png or .jpg, not \".bmp\""));
  const auto bad = dir.Write("bad.picture", "picture 8 4\nlayer gradient 0 0 8 4 kind=round\n");
  EXPECT_FALSE(paint::ConvertPicture(bad, dir.path() / "out/bad.png"));
  EXPECT_TRUE(log.Contains("bad.picture: line 2: kind \"round\" is none of vertical radial"));
  // The recipe is rejected before an output file appears, so a failed conversion cannot be
  // mistaken for a finished one.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out/bad.png"));
}

}  // namespace
