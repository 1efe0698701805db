// Where opaque pictures hide what was drawn before them: the rectangles they cover together, and
// only where every pixel they draw from, and its neighbours, has alpha 255.
#include "presentation/opaque_cover.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 10 x 10 picture, opaque but for the pixels listed (x, y) at alpha 254.
std::shared_ptr<const OpaquePixels> Picture(std::initializer_list<std::pair<int, int>> notOpaque = {}) {
  std::vector<uint8_t> alpha(100, 255);
  for (const auto& [x, y] : notOpaque) alpha[static_cast<size_t>(y * 10 + x)] = 254;
  return OpaquePixels::FromAlpha(10, 10, alpha);
}

TEST(OpaquePixels, CountsThePixelsBelowFullAlphaInARectangle) {
  const auto p = Picture({{0, 0}, {5, 5}, {9, 9}});
  EXPECT_EQ(p->NotOpaqueIn(0, 0, 10, 10), 3);
  EXPECT_EQ(p->NotOpaqueIn(1, 1, 9, 9), 1);
  EXPECT_EQ(p->NotOpaqueIn(6, 0, 10, 5), 0);
  EXPECT_EQ(OpaquePixels::Solid(4, 3)->NotOpaqueIn(0, 0, 4, 3), 0);
  EXPECT_EQ(OpaquePixels::FromAlpha(10, 10, std::vector<uint8_t>(99, 255))->width, 0) << "too few bytes: no pixels";
}

TEST(OpaqueCover, HidesOnlyWhatTheRectanglesCoverWithOpaquePixels) {
  // Two pictures side by side over x 0 .. 200, y 0 .. 100, each drawn 10 times its size from the
  // middle 8 x 8 of its pixels (so that one pixel round the drawn ones stays inside the picture).
  const QuadRect middle{1, 1, 8, 8};
  struct Case {
    const char* what;
    std::shared_ptr<const OpaquePixels> right;
    QuadRect rightAt;
    QuadRect area;
    bool hidden;
  };
  const std::vector<Case> cases = {
      {"within one picture", Picture(), {80, 0, 80, 80}, {10, 10, 30, 30}, true},
      {"across the seam of two", Picture(), {80, 0, 80, 80}, {70, 10, 20, 30}, true},
      {"past the pictures' bottom", Picture(), {80, 0, 80, 80}, {10, 70, 30, 20}, false},
      {"over a gap between them", Picture(), {80.5f, 0, 80, 80}, {70, 10, 20, 30}, false},
      {"across a seam a float's rounding leaves", Picture(), {80.0001f, 0, 80, 80}, {70, 10, 20, 30}, true},
      {"drawn from a pixel not opaque", Picture({{3, 4}}), {80, 0, 80, 80}, {100, 30, 5, 5}, false},
      {"beside a pixel not opaque (filtering)", Picture({{3, 4}}), {80, 0, 80, 80}, {100, 41, 5, 5}, false},
      {"well away from a pixel not opaque", Picture({{3, 4}}), {80, 0, 80, 80}, {140, 60, 5, 5}, true},
  };
  for (const Case& c : cases) {
    OpaqueCover cover;
    cover.Add({0, 0, 80, 80}, Picture(), middle);
    cover.Add(c.rightAt, c.right, middle);
    EXPECT_EQ(cover.Hides(c.area), c.hidden) << c.what;
  }
}

TEST(OpaqueCover, APictureDrawnFromItsEdgePixelsOrMirroredHidesNothing) {
  OpaqueCover edge;
  edge.Add({0, 0, 100, 100}, Picture(), {0, 0, 10, 10});
  EXPECT_TRUE(edge.Hides({40, 40, 10, 10}));
  EXPECT_FALSE(edge.Hides({0, 40, 10, 10})) << "its filtering reaches past the picture's left edge";
  OpaqueCover mirrored;
  mirrored.Add({100, 0, -100, 100}, Picture(), {1, 1, 8, 8});
  EXPECT_FALSE(mirrored.Hides({40, 40, 10, 10}));
  EXPECT_FALSE(OpaqueCover{}.Hides({0, 0, 1, 1})) << "nothing drawn hides nothing";
}

}  // namespace
