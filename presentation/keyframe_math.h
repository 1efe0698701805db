#pragma once
// The keyframe player's 3 x 3 matrices and the cubic solver behind its eased keys.
//
// Matrix3f is used with row vectors: a point (x, y) maps to ((x m0 + y m3 + m6) / w,
// (x m1 + y m4 + m7) / w) with w = x m2 + y m5 + m8, and A x B applies A first.

struct Matrix3f {
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  void SetIdentity() { *this = Matrix3f(); }

  static Matrix3f Translation(float x, float y);
  static Matrix3f Scaling(float sx, float sy);
  static Matrix3f Rotation(float radians);  // sine and cosine in double precision
  static Matrix3f Multiply(const Matrix3f& a, const Matrix3f& b);
  friend Matrix3f operator*(const Matrix3f& a, const Matrix3f& b) { return Multiply(a, b); }

  // Maps (x, y); false (the outputs untouched) when |w| < 0.00001.
  bool TransformPoint(float x, float y, float* outX, float* outY) const;
  // The inverse of an affine matrix (|m8 - 1|, |m2| and |m5| at most 0.001); false, `out`
  // untouched, for any other.
  bool AffineInverse(Matrix3f& out) const;
};

// The real roots of x^3 + a x^2 + b x + c = 0 (trigonometric and Cardano forms); returns how many
// were written to roots (1, 2 or 3).
int SolveCubic(double a, double b, double c, double roots[3]);
