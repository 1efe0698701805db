/*
 * Does the float, angle and matrix arithmetic of the game layer. Conversions to integers check the
 * range first, because an out-of-range cast is undefined in C++. Both matrix sizes share one
 * multiplication routine, and the transforms about a point are built from translations and that
 * product.
 */
#include "runtime/geometry.h"

#include <algorithm>
#include <cmath>

float FloorF(float x) { return static_cast<float>(std::floor(static_cast<double>(x))); }
float CeilF(float x) { return static_cast<float>(std::ceil(static_cast<double>(x))); }
float SqrtF(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
float SinF(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
float CosF(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }

int32_t TruncToInt32(float x) {
  // 2147483648 is 2 to the 31st, one past the largest int32, hence the strict comparison; NaN
  // fails both tests.
  if (x >= -2147483648.0f && x < 2147483648.0f) return static_cast<int32_t>(x);
  return INT32_MIN;
}

int32_t SaturateToInt32(float x) {
  if (!(x == x)) return 0;
  if (x >= 2147483520.0f) return INT32_MAX;
  if (x <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(x);
}

int32_t NearestPixel(float x) {
  const float down = FloorF(x);
  // Negative halves go down too: -2.5 gives -3, while -2.4 gives -2.
  return SaturateToInt32(x - down > 0.5f ? CeilF(x) : down);
}

float AngleBetween(Point a, Point b) {
  const float lengthA = SqrtF(a.x * a.x + a.y * a.y);
  const float lengthB = SqrtF(b.x * b.x + b.y * b.y);
  if (lengthA == 0.0f || lengthB == 0.0f) return 0.0f;
  // Rounding can push the quotient just past 1 or -1, where acos returns NaN.
  const float d = std::clamp((a.x * b.x + a.y * b.y) / (lengthB * lengthA), -1.0f, 1.0f);
  const float theta = static_cast<float>(std::acos(static_cast<double>(d)));
  // For a = (-1, 0) and b = (0, -1) the cross product is 1, so the result is 3 pi/2 rather than
  // pi/2.
  return a.x * b.y - a.y * b.x > 0.0f ? kTwoPi - theta : theta;
}

namespace {

template <int N>
void MultiplySquare(const float* a, const float* b, float* out) {
  // The local buffer lets out be one of the operands; writing there directly would overwrite
  // inputs still to be read.
  float result[N * N];
  for (int r = 0; r < N; ++r) {
    for (int c = 0; c < N; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < N; ++k) sum += a[r * N + k] * b[k * N + c];
      result[r * N + c] = sum;
    }
  }
  std::copy(result, result + N * N, out);
}

}  // namespace

void Matrix4::Multiply(const Matrix4& other, Matrix4& out) const { MultiplySquare<4>(m, other.m, out.m); }

Matrix4 Matrix4::TranslationXYZ(float x, float y, float z) {
  Matrix4 t;
  t.m[12] = x;
  t.m[13] = y;
  t.m[14] = z;
  return t;
}

Matrix4 Matrix4::RotationX(float angle) {
  const float c = CosF(angle);
  const float s = SinF(angle);
  return Matrix4{{1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}};
}

Matrix4 Matrix4::RotationY(float angle) {
  const float c = CosF(angle);
  const float s = SinF(angle);
  return Matrix4{{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}};
}

Matrix4 Matrix4::Scaling(float x, float y, float z) { return Matrix4{{x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}}; }

Matrix4 Matrix4::PerspectiveLH(float w, float h, float n, float f) {
  Matrix4 p{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  p.m[0] = 2 * n / w;
  p.m[5] = 2 * n / h;
  // After the divide by z, depth runs from 0 at z = n to 1 at z = f; n and f must differ, or this
  // divides by zero.
  p.m[10] = f / (f - n);
  p.m[11] = 1;
  p.m[14] = n * f / (n - f);
  return p;
}

Matrix4 Matrix4::AboutPoint(const Matrix4& m, Point3 p) {
  return TranslationXYZ(-p.x, -p.y, -p.z) * m * Translation(p);
}

void Matrix3::Multiply(const Matrix3& other, Matrix3& out) const {
  MultiplySquare<3>(m, other.m, out.m);
  out.identityFlag = 0;
}

Matrix3 Matrix3::Rotation(float angle) {
  const float c = CosF(angle);
  const float s = SinF(angle);
  return Matrix3{{c, s, 0, -s, c, 0, 0, 0, 1}, 0};
}

Matrix3 Matrix3::Scaling(float s) { return Matrix3{{s, 0, 0, 0, s, 0, 0, 0, 1}, 0}; }

Matrix3 Matrix3::Translation(Point p) { return Matrix3{{1, 0, 0, 0, 1, 0, p.x, p.y, 1}, 0}; }

Matrix3 Matrix3::AboutPoint(const Matrix3& m, Point p) {
  Matrix3 out;
  Translation(Point{-p.x, -p.y}).Multiply(m, out);
  out.Multiply(Translation(p), out);
  return out;
}
