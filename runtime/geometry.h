#pragma once
// Float helpers, clamped integer sums, points, rectangles and matrices of the game layer.
//
// The float wrappers widen to double, call the C library and round back to float, so every build
// computes the same values. Matrices are row-major and points are row vectors multiplied on the
// left (p' = p x M): a translation sits in the last row, and A x B applies A first.

#include <algorithm>
#include <cstdint>

inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kTwoPi = 6.2831855f;

float FloorF(float x);
float CeilF(float x);
float SqrtF(float x);
float SinF(float radians);
float CosF(float radians);
// float -> int32 truncating towards zero; out of range and NaN give INT32_MIN (as the processor's
// conversion does), never undefined behaviour.
int32_t TruncToInt32(float x);
// float -> int32 truncating towards zero, clamped to the int32 range; NaN gives 0.
int32_t SaturateToInt32(float x);
// a + b, held at the ends of the int32 range instead of overflowing.
inline int32_t AddClamped(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}
// The nearest whole pixel, an exact half going down: floor(x), or ceil(x) when x - floor(x) is
// above 0.5 (254.5 gives 254, 254.51 gives 255); clamped like SaturateToInt32.
int32_t NearestPixel(float x);

struct Point {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const Point&, const Point&) = default;
};

// An axis-aligned rectangle of the game's logical screen: its top left corner and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  friend bool operator==(const Rect&, const Rect&) = default;

  // The overlap of a and b. Rectangles that only touch overlap in a line (width or height 0);
  // rectangles apart give all zeros.
  static Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float width = std::min(a.x + a.width, b.x + b.width) - left;
    if (width < 0.0f) return {};
    const float height = std::min(a.y + a.height, b.y + b.height) - top;
    if (height < 0.0f) return {};
    return {left, top, width, height};
  }
};

struct Point3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// The angle from b to a in [0, 2 pi): arccos of their normalised dot product, measured past pi
// when a lies clockwise of b (for b straight up, (0, -1), a vector to the left). 0 when either
// vector has no length.
float AngleBetween(Point a, Point b);

struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static const Matrix4 Identity;  // the global identity matrix (constant data)

  void SetIdentity() { *this = Matrix4(); }
  float& At(int row, int column) { return m[row * 4 + column]; }
  float At(int row, int column) const { return m[row * 4 + column]; }
  // out = this x other (out may be either operand).
  void Multiply(const Matrix4& other, Matrix4& out) const;
  friend Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 out;
    a.Multiply(b, out);
    return out;
  }

  static Matrix4 Translation(Point3 p) { return TranslationXYZ(p.x, p.y, p.z); }
  static Matrix4 TranslationXYZ(float x, float y, float z);
  static Matrix4 RotationX(float angle);
  static Matrix4 RotationY(float angle);
  static Matrix4 Scaling(float x, float y, float z);
  // The left-handed perspective projection: [0][0] = 2n/w, [1][1] = 2n/h, [2][2] = f/(f-n),
  // [2][3] = 1, [3][2] = n f/(n-f).
  static Matrix4 PerspectiveLH(float w, float h, float n, float f);
  // m applied about the point p: Translation(-p) x m x Translation(p).
  static Matrix4 AboutPoint(const Matrix4& m, Point3 p);
};
inline constexpr Matrix4 Matrix4::Identity{};

// 2D transforms of row vectors {x, y, 1}. The flag is 1 only in the global identity matrix.
struct Matrix3 {
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  uint8_t identityFlag = 0;

  static const Matrix3 Identity;

  float At(int row, int column) const { return m[row * 3 + column]; }
  // out = this x other (out may be either operand); out's flag becomes 0.
  void Multiply(const Matrix3& other, Matrix3& out) const;
  // this = this x other; the flag becomes 0.
  void MultiplyInPlace(const Matrix3& other) { Multiply(other, *this); }

  static Matrix3 Rotation(float angle);  // rows (c, s, 0), (-s, c, 0), (0, 0, 1)
  static Matrix3 Scaling(float s);
  static Matrix3 Translation(Point p);
  // m applied about the point p: T(-p) x m x T(p).
  static Matrix3 AboutPoint(const Matrix3& m, Point p);
};
inline constexpr Matrix3 Matrix3::Identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}, 1};
