/*
 * Builds, combines, applies and inverts row-vector matrices, and solves the cubic that turns a
 * key's time into a curve parameter. Nothing is shared between calls, and matrix results are built
 * in a local first, so an output matrix may be the input itself.
 */
#include "presentation/keyframe_math.h"

#include <cmath>

Matrix3f Matrix3f::Translation(float x, float y) {
  Matrix3f r;
  r.m[6] = x;
  r.m[7] = y;
  return r;
}

Matrix3f Matrix3f::Scaling(float sx, float sy) {
  Matrix3f r;
  r.m[0] = sx;
  r.m[4] = sy;
  return r;
}

Matrix3f Matrix3f::Rotation(float radians) {
  const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
  const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
  Matrix3f r;
  r.m[0] = c;
  r.m[1] = s;
  r.m[3] = -s;
  r.m[4] = c;
  return r;
}

// Order matters: Scaling(2, 2) x Translation(5, 0) sends (1, 0) to (7, 0), the reverse product to
// (12, 0).
Matrix3f Matrix3f::Multiply(const Matrix3f& a, const Matrix3f& b) {
  Matrix3f r;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      r.m[row * 3 + col] = a.m[row * 3] * b.m[col] + a.m[row * 3 + 1] * b.m[3 + col] + a.m[row * 3 + 2] * b.m[6 + col];
    }
  }
  return r;
}

bool Matrix3f::TransformPoint(float x, float y, float* outX, float* outY) const {
  const float w = x * m[2] + y * m[5] + m[8];
  if (!(std::fabs(w) >= 0.00001f)) return false;
  *outX = (x * m[0] + y * m[3] + m[6]) / w;
  *outY = (x * m[1] + y * m[4] + m[7]) / w;
  return true;
}

bool Matrix3f::AffineInverse(Matrix3f& out) const {
  if (!(std::fabs(m[8] - 1.0f) <= 0.001f && std::fabs(m[2]) <= 0.001f && std::fabs(m[5]) <= 0.001f)) return false;
  const float inv = 1.0f / (m[0] * m[4] - m[1] * m[3]);
  Matrix3f r;
  r.m[0] = m[4] * inv;
  r.m[1] = -m[1] * inv;
  r.m[3] = -m[3] * inv;
  r.m[4] = m[0] * inv;
  // Uses the inverted entries above, so it must follow them: scale 2 with offset 6 inverts to
  // scale 0.5 with offset -3.
  r.m[6] = -(m[6] * r.m[0] + m[7] * r.m[3]);
  r.m[7] = -(m[6] * r.m[1] + m[7] * r.m[4]);
  r.m[2] = r.m[5] = 0.0f;
  r.m[8] = 1.0f;
  out = r;
  return true;
}

int SolveCubic(double a, double b, double c, double roots[3]) {
  const double q = (a * a - 3.0 * b) / 9.0;
  const double r = (2.0 * a * a * a - 9.0 * a * b + 27.0 * c) / 54.0;
  const double q3 = q * q * q;
  const double third = a / 3.0;
  // This test implies q > 0 and an acos argument strictly between -1 and 1. The roots are not
  // sorted: x^3 - x = 0 gives about -1, 1, 0.
  if (q3 > r * r) {
    constexpr double kTwoPi = 6.2831854820251465;  // 2 pi as a single-precision value
    const double theta = std::acos(r / std::sqrt(q3));
    const double k = -2.0 * std::sqrt(q);
    roots[0] = k * std::cos(theta / 3.0) - third;
    roots[1] = k * std::cos((theta + kTwoPi) / 3.0) - third;
    roots[2] = k * std::cos((theta - kTwoPi) / 3.0) - third;
    return 3;
  }
  const double sign = r <= 0.0 ? -1.0 : 1.0;
  const double bigA = -sign * std::cbrt(std::sqrt(r * r - q3) + std::fabs(r));
  const double bigB = std::fabs(bigA) > 0.00001 ? q / bigA : 0.0;
  roots[0] = bigA + bigB - third;
  // Written even when 1 is returned, but it is a root only when the result is 2: x^3 - 3x + 2 = 0
  // gives -2 and the double root 1.
  roots[1] = -(bigA + bigB) / 2.0 - third;
  const double z = std::fabs(bigA - bigB) * std::sqrt(3.0) / 2.0;
  return std::fabs(z) < 0.00001 ? 2 : 1;
}
