#include "game/effects/spline.h"

#include <algorithm>
#include <cstdint>

#include "game/app/game.h"
#include "runtime/error.h"

namespace Game {

namespace {

float Distance(Point p, Point q) {
  const float dx = q.x - p.x;
  const float dy = q.y - p.y;
  return SqrtF(dx * dx + dy * dy);
}

// A scratch table of n zeros.
Array<float> Zeroed(int32_t n) {
  Array<float> values;
  values.ResizeZeroed(n);
  return values;
}

// The cubic of one segment from its end values and end derivatives.
CubicHelper SegmentCubic(float v0, float v1, float d0, float d1) {
  return {v0, d0, (v1 - v0) * 3.0f - d0 * 2.0f - d1, (v0 - v1) * 2.0f + d0 + d1};
}

}  // namespace

Spline::Spline() { Clear(); }

Spline::Spline(const String& path) { Load(path); }

Spline::Spline(const ::MetadataNative::Spline& record) : record_(&record) { SyncWithPoints(); }

Spline::Spline(const Handle<Spline>& other) { CopyFrom(other); }

Handle<Spline> Spline::CreateFromFile(const String& path) { return Create<Spline>(path); }

// The game's start-up reads its fixed splines through this reader.
[[maybe_unused]] static const bool kSplineReaderRegistered = (SetSplineFileReader(&Spline::CreateFromFile), true);

Handle<Spline> Spline::CreateFromPoints(const ::MetadataNative::Spline& record) { return Create<Spline>(record); }

Handle<Spline> Spline::CreateCopy(const Handle<Spline>& other) { return Create<Spline>(other); }

void Spline::Assign(const Spline& other) {
  if (this == &other) return;
  // The source's tables already match its points (every change ends in a rebuild), so they are
  // taken as they stand instead of being computed again.
  link.totalLength = other.link.totalLength;
  granularity_ = other.granularity_;
  closed_ = other.closed_;
  yCubics_ = other.yCubics_;
  xCubics_ = other.xCubics_;
  xValues_ = other.xValues_;
  yValues_ = other.yValues_;
  points_ = other.points_;
  samples_ = other.samples_;
  segmentLengths_ = other.segmentLengths_;
}

void Spline::CopyFrom(Handle<Spline> other) {
  if (!other) ThrowGameError("spline: a copy of an empty spline handle");
  Assign(*other);
}

void Spline::SyncWithPoints() {
  if (!record_) return;
  const uint32_t stamp = std::max(record_->node.stamp, record_->Points.node.stamp);
  if (stamp == seenStamp_) return;
  closed_ = record_->Closed;
  Array<IntPoint> points;
  points.ResizeZeroed(record_->Points.Count());
  for (int32_t i = 0; i < points.Count(); ++i) points[i] = record_->Points.At(i);
  SetPoints(points);
  Rebuild();
  seenStamp_ = stamp;
}

void Spline::Clear() {
  points_.Clear();
  xValues_.Clear();
  yValues_.Clear();
  link.totalLength = 0.0f;
  Rebuild();
}

void Spline::AppendPoint(int32_t x, int32_t y) {
  points_.Append(IntPoint{x, y});
  xValues_.Append(static_cast<float>(x));
  yValues_.Append(static_cast<float>(y));
  Rebuild();
}

void Spline::AppendPoints(const Array<IntPoint>& more) {
  if (&more == &points_) {
    const Array<IntPoint> own = more;  // its own points again: the list grows under the loop
    return AppendPoints(own);
  }
  for (const IntPoint& p : more) {
    points_.Append(p);
    xValues_.Append(static_cast<float>(p.x));
    yValues_.Append(static_cast<float>(p.y));
  }
  Rebuild();
}

void Spline::SetPoints(const Array<IntPoint>& points) {
  const int32_t n = points.Count();
  points_ = points;
  xValues_.ResizeZeroed(n);
  yValues_.ResizeZeroed(n);
  for (int32_t i = 0; i < n; ++i) {
    xValues_[i] = static_cast<float>(points[i].x);
    yValues_[i] = static_cast<float>(points[i].y);
  }
}

void Spline::Rebuild() {
  if (closed_) {
    SolveClosed(xValues_, xCubics_);
    SolveClosed(yValues_, yCubics_);
  } else {
    SolveOpen(xValues_, xCubics_);
    SolveOpen(yValues_, yCubics_);
  }
  const int32_t segments = xCubics_.Count();
  const int32_t steps = std::max(granularity_, 0);
  const int64_t sampleCount = segments > 0 ? static_cast<int64_t>(segments) * steps + 1 : 0;
  if (sampleCount > INT32_MAX) ThrowGameError("spline: %d segments of %d samples are too many", segments, steps);
  samples_.Clear();
  segmentLengths_.Clear();
  if (segments > 0) {
    // Sized once: appending sample by sample would move the table at every growth step.
    samples_.ResizeZeroed(static_cast<int32_t>(sampleCount));
    segmentLengths_.ResizeZeroed(segments);
    samples_[0] = SegmentPoint(0, 0.0f);
    for (int32_t i = 0; i < segments; ++i) {
      float length = 0.0f;
      for (int32_t w = 1; w <= steps; ++w) {
        const float t = static_cast<float>(w) / static_cast<float>(steps);
        const int32_t at = i * steps + w;
        samples_[at] = SegmentPoint(i, t);
        length += Distance(samples_[at - 1], samples_[at]);
      }
      segmentLengths_[i] = length;
    }
  }
  // The total runs over the whole sample table in one sum, which may differ from the sum of the
  // segment lengths in the last bits.
  float total = 0.0f;
  for (int32_t j = 1; j < samples_.Count(); ++j) total += Distance(samples_[j - 1], samples_[j]);
  if (segments == 0 && points_.Count() >= 2) total = Distance(ControlPoint(0), ControlPoint(1));
  link.totalLength = total;
}

Point Spline::PointAtDistance(float s) const {
  const int32_t n = points_.Count();
  if (n == 0) return {};
  if (s < 0.0f) return ControlPoint(0);
  if (!(s <= link.totalLength)) return ControlPoint(n - 1);  // past the end, or NaN
  if (!samples_.IsEmpty()) {
    float r = s;
    for (int32_t i = 0; i < segmentLengths_.Count(); ++i) {
      const float length = segmentLengths_[i];
      r -= length;
      if (r < 0.0f) return SegmentPoint(i, (r + length) / length);
    }
    return ControlPoint(n - 1);  // at the end, or past the segments' sum by rounding
  }
  if (n >= 2) {
    // Two equal points have no length: the first one stands for the whole line.
    if (link.totalLength == 0.0f) return ControlPoint(0);
    const float f = s / link.totalLength;
    const Point p0 = ControlPoint(0);
    const Point p1 = ControlPoint(1);
    return {(p1.x - p0.x) * f + p0.x, (p1.y - p0.y) * f + p0.y};
  }
  return ControlPoint(0);
}

float Spline::LengthToPoint(int32_t k) const {
  const int64_t end = std::clamp<int64_t>(k, 0, segmentLengths_.Count()) * std::max(granularity_, 0);
  float length = 0.0f;
  for (int64_t j = 1; j < end; ++j) {
    length += Distance(samples_[static_cast<int32_t>(j - 1)], samples_[static_cast<int32_t>(j)]);
  }
  return length;
}

void Spline::SolveOpen(const Array<float>& values, Array<CubicHelper>& out) {
  out.Clear();
  if (values.Count() < 3) return;
  const int32_t n = values.Count() - 1;
  const Array<float>& v = values;
  Array<float> gamma = Zeroed(n + 1);
  Array<float> delta = Zeroed(n + 1);
  Array<float> derivative = Zeroed(n + 1);

  gamma[0] = 0.5f;
  for (int32_t i = 1; i < n; ++i) gamma[i] = 1.0f / (4.0f - gamma[i - 1]);
  gamma[n] = 1.0f / (2.0f - gamma[n - 1]);

  delta[0] = (v[1] - v[0]) * 3.0f * gamma[0];
  for (int32_t i = 1; i < n; ++i) delta[i] = ((v[i + 1] - v[i - 1]) * 3.0f - delta[i - 1]) * gamma[i];
  delta[n] = ((v[n] - v[n - 1]) * 3.0f - delta[n - 1]) * gamma[n];

  derivative[n] = delta[n];
  for (int32_t i = n - 1; i >= 0; --i) derivative[i] = delta[i] - gamma[i] * derivative[i + 1];

  out.ResizeZeroed(n);
  for (int32_t i = 0; i < n; ++i) out[i] = SegmentCubic(v[i], v[i + 1], derivative[i], derivative[i + 1]);
}

void Spline::SolveClosed(const Array<float>& values, Array<CubicHelper>& out) {
  out.Clear();
  if (values.Count() < 3) return;
  const int32_t n = values.Count() - 1;
  const Array<float>& v = values;
  // Elimination of the cyclic tridiagonal system D(k-1) + 4 D(k) + D(k+1) = 3 (v(k+1) - v(k-1)),
  // indices modulo n + 1: V and W are the two eliminated columns, H, F and G carry the last row.
  Array<float> V = Zeroed(n + 1);
  Array<float> W = Zeroed(n + 1);
  Array<float> Y = Zeroed(n + 1);
  Array<float> D = Zeroed(n + 1);

  V[1] = W[1] = 0.25f;
  Y[0] = (v[1] - v[n]) * 0.75f;
  float H = 4.0f;
  float F = (v[0] - v[n - 1]) * 3.0f;
  float G = 1.0f;
  for (int32_t k = 1; k < n; ++k) {
    const float z = 1.0f / (4.0f - V[k]);
    V[k + 1] = z;
    W[k + 1] = -(W[k] * z);
    Y[k] = ((v[k + 1] - v[k - 1]) * 3.0f - Y[k - 1]) * z;
    H = H - G * W[k];
    F = F - Y[k - 1] * G;
    G = -(G * V[k]);
  }
  Y[n] = F - Y[n - 1] * (G + 1.0f);
  D[n] = Y[n] / (H - (V[n] + W[n]) * (G + 1.0f));
  D[n - 1] = Y[n - 1] - (W[n] + V[n]) * D[n];
  for (int32_t k = n - 2; k >= 0; --k) D[k] = Y[k] - D[k + 1] * V[k + 1] - D[n] * W[k + 1];

  out.ResizeZeroed(n + 1);
  for (int32_t k = 0; k < n; ++k) out[k] = SegmentCubic(v[k], v[k + 1], D[k], D[k + 1]);
  out[n] = SegmentCubic(v[n], v[0], D[n], D[0]);
}

}  // namespace Game
