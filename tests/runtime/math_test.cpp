/*
 * Pins the random generator to exact draws and the geometry helpers to values worked out by hand.
 * The generator's state is one global word, so the tests set it before an exact draw and read it
 * back to see whether a draw happened. Matrices follow the row-vector convention: in a product the
 * left factor applies first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/random.h"

namespace {

// The state whose next step yields `next`.
uint32_t StateBefore(uint32_t next) {
  // The square of an odd number is 1 modulo 8, so the number is its own inverse in the low 3 bits.
  // Each pass doubles the correct bits, 3, 6, 12, 24, 48, so five passes more than cover 32.
  uint32_t inverse = 214013u;  // Newton's iteration for the inverse of an odd number modulo 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
  // Undoes next = state * 214013 + 2531011; unsigned wrap-around supplies the modulus 2^32.
  return (next - 2531011u) * inverse;
}

TEST(Random, IntegersFollowTheExactSequence) {
  HandleTable::randomState = 0;
  // The new state 2531011 xor 77 is 2530958, and modulo 10 that leaves 8.
  EXPECT_EQ(RandomInt(0, 9), 8);
  EXPECT_EQ(HandleTable::randomState, 2531011u);

  EXPECT_EQ(RandomInt(5, 5), 5);
  EXPECT_EQ(HandleTable::randomState, 2531011u);  // equal bounds do not draw

  HandleTable::randomState = 77;
  const int32_t forward = RandomInt(0, 9);
  HandleTable::randomState = 77;
  EXPECT_EQ(RandomInt(9, 0), forward);

  HandleTable::randomState = 0;
  // The full range has 2^32 values, a width that wraps to 0 in 32 bits, so the draw is added
  // without a modulus.
  EXPECT_EQ(RandomInt(INT_MIN, INT_MAX), static_cast<int32_t>(INT_MIN + (2531011u ^ 77u)));  // no modulus of 0
  for (int i = 0; i < 1000; ++i) {
    const int32_t v = RandomInt(-3, 3);
    EXPECT_TRUE(v >= -3 && v <= 3);
  }
}

TEST(Random, FloatsReachBothEnds) {
  HandleTable::randomState = 0;
  // The top 16 bits of 2531011 (0x269EC3) are 0x26 = 38. Dividing by 65535 instead of 65536 is
  // what makes the upper end reachable.
  EXPECT_FLOAT_EQ(RandomFloat(0.0f, 1.0f), 38.0f / 65535.0f);
  EXPECT_EQ(HandleTable::randomState, 2531011u);

  HandleTable::randomState = StateBefore(0xFFFF1234u);  // top 16 bits all ones
  EXPECT_EQ(RandomFloat(2.0f, 1.0f), 2.0f);
  HandleTable::randomState = StateBefore(0x0000FFFFu);
  EXPECT_EQ(RandomFloat(2.0f, 1.0f), 1.0f);
  for (int i = 0; i < 1000; ++i) {
    const float v = RandomFloat(2.0f, 1.0f);
    EXPECT_TRUE(v >= 1.0f && v <= 2.0f);
  }
}

TEST(Geometry, AngleBetween) {
  // Angles grow clockwise from up, with y pointing down: right is pi/2, down is pi and left is 3
  // pi/2.
  EXPECT_EQ(AngleBetween({0, -1}, {0, -1}), 0.0f);
  EXPECT_FLOAT_EQ(AngleBetween({1, 0}, {0, -1}), kHalfPi);
  EXPECT_FLOAT_EQ(AngleBetween({-1, 0}, {0, -1}), kTwoPi - kHalfPi);  // left of up measures past pi
  EXPECT_FLOAT_EQ(AngleBetween({0, 5}, {0, -1}), kPi);
  EXPECT_EQ(AngleBetween({0, 0}, {0, -1}), 0.0f);  // no direction: 0, not NaN
}

TEST(Geometry, RectIntersectTouchingGivesALineApartGivesZeros) {
  const struct {
    Rect a, b, overlap;
  } cases[] = {
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},  // touching on the right edge
      {{0, 0, 10, 10}, {11, 0, 5, 5}, {}},             // apart
      {{0, 0, 10, 10}, {0, 12, 5, 5}, {}},             // apart below
      {{0, 0, 10, 10}, {4, 6, 10, 10}, {4, 6, 6, 4}},  // corners overlapping
      {{2, 2, 3, 3}, {0, 0, 10, 10}, {2, 2, 3, 3}},    // inside
  };
  for (const auto& c : cases) {
    // Rects apart on one axis give all zeros, even where the other axis overlaps.
    EXPECT_EQ(Rect::Intersect(c.a, c.b), c.overlap) << c.b.x << "," << c.b.y;
    EXPECT_EQ(Rect::Intersect(c.b, c.a), c.overlap) << "the other way round";
  }
}

TEST(Geometry, MatricesComposeAsRowVectors) {
  // Translating first and scaling second doubles the offset to (2, 4, 6); the other order would
  // leave it at (1, 2, 3).
  const Matrix4 m = Matrix4::TranslationXYZ(1, 2, 3) * Matrix4::Scaling(2, 2, 2);
  EXPECT_EQ(m.At(3, 0), 2.0f);
  EXPECT_EQ(m.At(3, 1), 4.0f);
  EXPECT_EQ(m.At(3, 2), 6.0f);
  EXPECT_EQ(m.At(3, 3), 1.0f);
  EXPECT_EQ(m.At(0, 0), 2.0f);

  // Width 2, height 4, near 1, far 3: 2 x 1 / 2 = 1, 2 x 1 / 4 = 0.5, 3 / (3 - 1) = 1.5.
  const Matrix4 p = Matrix4::PerspectiveLH(2, 4, 1, 3);
  EXPECT_EQ(p.At(0, 0), 1.0f);
  EXPECT_EQ(p.At(1, 1), 0.5f);
  EXPECT_EQ(p.At(2, 2), 1.5f);
  EXPECT_EQ(p.At(2, 3), 1.0f);
  EXPECT_EQ(p.At(3, 2), -1.5f);
  EXPECT_EQ(p.At(3, 3), 0.0f);

  // A rotation about a point leaves that point where it is: [x y 1] x M.
  const Matrix3 r = Matrix3::AboutPoint(Matrix3::Rotation(0.7f), Point{10, 20});
  EXPECT_NEAR(10 * r.At(0, 0) + 20 * r.At(1, 0) + r.At(2, 0), 10.0f, 1e-4f);
  EXPECT_NEAR(10 * r.At(0, 1) + 20 * r.At(1, 1) + r.At(2, 1), 20.0f, 1e-4f);
  EXPECT_EQ(r.identityFlag, 0);
  EXPECT_EQ(Matrix3::Identity.identityFlag, 1);

  // In place, with itself as the other operand: the square, not a half-overwritten mix.
  Matrix3 t = Matrix3::Translation(Point{3, 4});
  t.MultiplyInPlace(Matrix3::Scaling(2));
  EXPECT_EQ(t.At(2, 0), 6.0f);
  EXPECT_EQ(t.At(2, 1), 8.0f);
  Matrix3 sq{{1, 2, 0, 3, 4, 0, 0, 0, 1}, 1};
  // The first entry becomes 1 x 1 + 2 x 3 = 7. If that 7 were read back for the second entry, it
  // would be 7 x 2 + 2 x 4 = 22 instead of 10.
  sq.MultiplyInPlace(sq);
  EXPECT_EQ(sq.At(0, 0), 7.0f);
  EXPECT_EQ(sq.At(0, 1), 10.0f);
  EXPECT_EQ(sq.At(1, 0), 15.0f);
  EXPECT_EQ(sq.At(1, 1), 22.0f);
  EXPECT_EQ(sq.identityFlag, 0);
  EXPECT_EQ(Matrix4::Identity.At(2, 2), 1.0f);
  EXPECT_EQ(Matrix4::RotationX(kHalfPi).At(1, 2), 1.0f);
}

TEST(Geometry, FloatWrappersAndTruncation) {
  EXPECT_EQ(FloorF(-1.5f), -2.0f);
  EXPECT_EQ(CeilF(1.25f), 2.0f);
  EXPECT_EQ(SqrtF(9.0f), 3.0f);
  EXPECT_EQ(TruncToInt32(-2.9f), -2);
  // A plain cast is undefined for values out of range, so these must yield a fixed result.
  EXPECT_EQ(TruncToInt32(3e9f), INT32_MIN);
  EXPECT_EQ(TruncToInt32(std::numeric_limits<float>::quiet_NaN()), INT32_MIN);
}

TEST(Geometry, NearestPixelRoundsHalvesDown) {
  // The rule matches ceil(v - 0.5): 254.5 gives 254 and -1.5 gives -2. Huge values saturate at the
  // end of their own sign, unlike in TruncToInt32.
  const std::pair<float, int32_t> cases[] = {{254.5f, 254}, {254.51f, 255}, {254.49f, 254}, {-1.5f, -2},
                                             {-1.49f, -1}, {3.0f, 3},       {1e20f, INT32_MAX}, {-1e20f, INT32_MIN}};
  for (const auto& [v, expected] : cases) EXPECT_EQ(NearestPixel(v), expected) << v;
}

}  // namespace
