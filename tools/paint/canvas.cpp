/*
 * Rasterises shapes given as signed distance functions into a picture of 8-bit RGBA pixels. The
 * shape functions wrap closures in closures, so a distance is worked out only when a pixel asks
 * for it. Fill, Stroke and Soft turn that distance into a coverage and pass it to Cover, which
 * gets the pixels to visit from PixelRange, maps each centre back with ToCanvas, asks the paint
 * for a colour and blends. Origin and turn steer both mappings, so they must be set before the
 * painting they are meant for.
 */
#include "tools/paint/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace paint {

namespace {

// Stands in for infinity: the start value of minimum searches and the half size of the plane. Real
// coordinates must stay well below it.
constexpr double kFar = 1e9;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Without points the extremes stay swapped, so the width is about -2e9; on a canvas that is not
// turned, PixelRange then yields an empty range.
Box Around(const std::vector<Point>& points, double margin) {
  double x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
  for (const Point& p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin};
}

Box Joined(const Box& a, const Box& b) {
  const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// Projects p on the segment and clamps to its ends: for a (0,0), b (10,0), p (13,4), t is cut from
// 1.3 to 1 and the distance is 5. A segment of no length counts as the point a.
double SegmentDistance(Point p, Point a, Point b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double len2 = vx * vx + vy * vy;
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

}  // namespace

Colour Shade(Colour c, double f) {
  return {std::clamp(c.r * f, 0.0, 255.0), std::clamp(c.g * f, 0.0, 255.0), std::clamp(c.b * f, 0.0, 255.0), c.a};
}

Colour Mix(Colour a, Colour b, double t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour WithAlpha(Colour c, double alpha) { return {c.r, c.g, c.b, Clamp01(alpha)}; }

// Writes `out` only on success, so a caller's colour survives bad text. Six digits leave the
// preset 255, an alpha of 1; a last pair of "80" gives 128 / 255, about 0.5.
bool ParseColour(std::string_view text, Colour* out) {
  if (text.size() != 6 && text.size() != 8) return false;
  int v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    v[i / 2] = hi * 16 + lo;
  }
  *out = {static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2]), v[3] / 255.0};
  return true;
}

// ---- Shapes

Shape Everywhere() {
  // A constant distance this deep gives full coverage at ordinary blur widths, and PixelRange cuts
  // the huge box down to the picture.
  return {{-kFar, -kFar, 2 * kFar, 2 * kFar}, [](double, double) { return -kFar; }};
}

Shape Rect(Box b, double radius) {
  // A radius above half the shorter side would make hx or hy negative and spoil the distance.
  radius = std::clamp(radius, 0.0, std::min(b.w, b.h) / 2);
  const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
  const double hx = b.w / 2 - radius, hy = b.h / 2 - radius;
  return {b, [=](double x, double y) {
            const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
            // The first term measures to the inner box from outside, the second is negative inside
            // it. A 10 by 10 box with radius 2 has hx = hy = 3, so its centre gives 0 - 3 - 2 =
            // -5.
            return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
          }};
}

// Both radii are divisors and must be above 0.
Shape Ellipse(double cx, double cy, double rx, double ry) {
  return {{cx - rx, cy - ry, 2 * rx, 2 * ry}, [=](double x, double y) {
            const double nx = (x - cx) / rx, ny = (y - cy) / ry;
            const double len = std::sqrt(nx * nx + ny * ny);
            // The distance along the normal, near enough for the edge and a blur about it.
            if (len == 0) return -std::min(rx, ry);
            const double gx = nx / rx, gy = ny / ry;
            // Divides len - 1 by the length of len's gradient, a first-order estimate that is
            // exact for circles: radius 5 at 10 from the centre gives 1 * 2 / 0.4 = 5. The
            // gradient has no direction at the centre, hence the early return.
            return (len - 1.0) * len / std::sqrt(gx * gx + gy * gy);
          }};
}

Shape Circle(double cx, double cy, double r) { return Ellipse(cx, cy, r, r); }

Shape Capsule(Point a, Point b, double r) {
  return {Around({a, b}, r), [=](double x, double y) { return SegmentDistance({x, y}, a, b) - r; }};
}

Shape Polygon(std::vector<Point> points) {
  // Must be worked out before the capture below moves the points away; Path and Band keep the same
  // order.
  const Box bounds = Around(points, 0);
  return {bounds, [points = std::move(points)](double x, double y) {
            double d = kFar;
            bool inside = false;
            // j trails i by one and starts at the last point, which closes the outline without
            // repeating its first point.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
              const Point& a = points[i];
              const Point& b = points[j];
              d = std::min(d, SegmentDistance({x, y}, a, b));
              // Counts edges crossed by a ray towards larger x; an odd count means inside. The
              // strict comparisons count a shared corner consistently, and a level edge fails the
              // first test, so the division never meets a zero height.
              if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            return inside ? -d : d;
          }};
}

Shape Path(std::vector<Point> points, double r) {
  const Box bounds = Around(points, r);
  return {bounds, [points = std::move(points), r](double x, double y) {
            double d = kFar;
            for (size_t i = 0; i + 1 < points.size(); ++i)
              d = std::min(d, SegmentDistance({x, y}, points[i], points[i + 1]));
            // A lone point has no segment for the loop, so it is measured directly and becomes a
            // dot of radius r.
            if (points.size() == 1) d = std::hypot(x - points[0].x, y - points[0].y);
            return d - r;
          }};
}

// The first and last points double as their own missing neighbours. For positive `steps` the
// result has (n - 1) * steps + 1 points: 4 points with 8 steps give 25.
std::vector<Point> Curve(const std::vector<Point>& p, int steps) {
  std::vector<Point> out;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const Point p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, p.size() - 1)];
    for (int s = 0; s < steps; ++s) {
      const double t = static_cast<double>(s) / steps, t2 = t * t, t3 = t2 * t;
      const auto at = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  // Spans stop short of their end because the next one starts there; only the last point has to be
  // added.
  if (!p.empty()) out.push_back(p.back());
  return out;
}

Shape Band(std::vector<Point> line, double startWidth, double endWidth) {
  std::vector<double> along(line.size(), 0.0);
  for (size_t i = 1; i < line.size(); ++i) {
    along[i] = along[i - 1] + std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
  }
  // An empty line or one whose points coincide has no length; 1 keeps the division by `total`
  // below valid.
  const double total = along.empty() || along.back() <= 0 ? 1.0 : along.back();
  const Box bounds = Around(line, std::max(startWidth, endWidth) / 2);
  return {bounds, [line = std::move(line), along = std::move(along), total, startWidth, endWidth](double x, double y) {
            double best = kFar;
            for (size_t i = 0; i + 1 < line.size(); ++i) {
              const Point a = line[i], b = line[i + 1];
              const double vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
              const double t = len2 > 0 ? std::clamp(((x - a.x) * vx + (y - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
              // s is the share of the whole length, not of the segment, so the taper runs evenly
              // over uneven points. Widths 10 to 2 give r = 3 at the half-way mark.
              const double s = (along[i] + t * (along[i + 1] - along[i])) / total;
              const double r = (startWidth + (endWidth - startWidth) * s) / 2;
              // The radius varies along the line, so it is taken off before comparing: the nearest
              // segment need not be the one whose band reaches furthest.
              best = std::min(best, std::hypot(x - a.x - t * vx, y - a.y - t * vy) - r);
            }
            return best;
          }};
}

Shape Union(Shape a, Shape b) {
  return {Joined(a.bounds, b.bounds), [a = std::move(a.distance), b = std::move(b.distance)](double x, double y) {
            return std::min(a(x, y), b(x, y));
          }};
}

// Negating the cut's distance turns it inside out, and the larger value keeps points in `a` but
// outside the cut. Removing area never outgrows a's box.
Shape Subtract(Shape a, Shape cut) {
  return {a.bounds, [a = std::move(a.distance), c = std::move(cut.distance)](double x, double y) {
            return std::max(a(x, y), -c(x, y));
          }};
}

Shape Intersect(Shape a, Shape b) {
  const double x0 = std::max(a.bounds.x, b.bounds.x), y0 = std::max(a.bounds.y, b.bounds.y);
  const double x1 = std::min(a.bounds.x + a.bounds.w, b.bounds.x + b.bounds.w);
  const double y1 = std::min(a.bounds.y + a.bounds.h, b.bounds.y + b.bounds.h);
  // Boxes that do not meet would give a negative size: spans 0 .. 4 and 6 .. 9 give x0 = 6 and x1
  // = 4, held at width 0.
  return {{x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)},
          [a = std::move(a.distance), b = std::move(b.distance)](double x, double y) {
            return std::max(a(x, y), b(x, y));
          }};
}

Shape Grow(Shape s, double by) {
  const Box b = s.bounds;
  return {{b.x - by, b.y - by, b.w + 2 * by, b.h + 2 * by},
          [d = std::move(s.distance), by](double x, double y) { return d(x, y) - by; }};
}

Shape Move(Shape s, double dx, double dy) {
  const Box b = s.bounds;
  return {{b.x + dx, b.y + dy, b.w, b.h},
          [d = std::move(s.distance), dx, dy](double x, double y) { return d(x - dx, y - dy); }};
}

// ---- Paints

Paint Solid(Colour c) {
  return [c](double, double) { return c; };
}

Paint Vertical(double y0, double y1, Colour top, Colour bottom) {
  // Mix clamps the share, which holds the end colours beyond y0 and y1; equal ends would divide by
  // zero and give `top` instead.
  return [=](double, double y) { return Mix(top, bottom, y1 == y0 ? 0.0 : (y - y0) / (y1 - y0)); };
}

Paint Linear(Point from, Point to, Colour a, Colour b) {
  const double vx = to.x - from.x, vy = to.y - from.y;
  const double len2 = vx * vx + vy * vy;
  return [=](double x, double y) { return Mix(a, b, len2 > 0 ? ((x - from.x) * vx + (y - from.y) * vy) / len2 : 0.0); };
}

Paint Radial(Point centre, double r, Colour inner, Colour outer) {
  return [=](double x, double y) { return Mix(inner, outer, std::hypot(x - centre.x, y - centre.y) / r); };
}

// ---- Randomness

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  // Unsigned products wrap modulo 2^32, so results repeat exactly. Separate multipliers make the
  // order of the arguments matter, and the right shifts below bring high bits down, which
  // multiplication alone cannot do.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Divides by 2^32, so the result can be 0 but stays below 1.
double Random(uint32_t seed, uint32_t a, uint32_t b) { return Hash(seed, a, b) / 4294967296.0; }

double Noise(double x, double y, uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  // The step through int64_t is needed because converting a negative double straight to unsigned
  // is undefined. Cell -1 becomes 4294967295 and ix + 1 wraps to 0, so neighbouring cells share
  // corners across zero too.
  const auto ix = static_cast<uint32_t>(static_cast<int64_t>(fx)), iy = static_cast<uint32_t>(static_cast<int64_t>(fy));
  const double tx = x - fx, ty = y - fy;
  // The eased weights are flat at both ends, which avoids creases along cell borders: 0.25 becomes
  // 0.15625.
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const double a = Random(seed, ix, iy), b = Random(seed, ix + 1, iy);
  const double c = Random(seed, ix, iy + 1), d = Random(seed, ix + 1, iy + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double Fbm(double x, double y, uint32_t seed, int octaves) {
  double sum = 0, weight = 0.5, total = 0;
  for (int i = 0; i < octaves; ++i) {
    // A seed of its own gives each octave a different lattice, and the factor 2.03 instead of 2
    // keeps their cell borders from lining up.
    sum += Noise(x, y, seed + static_cast<uint32_t>(i) * 101u) * weight;
    total += weight;
    x *= 2.03;
    y *= 2.03;
    weight *= 0.5;
  }
  // Dividing by the weights used keeps the range of Noise: three octaves add up to 0.875. No
  // octaves give 0.
  return total > 0 ? sum / total : 0.0;
}

// `step` must be above 0. The extra column and row cover the far edges: width 10 with step 4 gives
// four columns at 0, 4, 8 and 12, so f may be asked slightly beyond the box.
Sampled::Sampled(Box box, double step, const std::function<double(double, double)>& f)
    : box_(box),
      step_(step),
      columns_(static_cast<int>(std::ceil(box.w / step)) + 1),
      rows_(static_cast<int>(std::ceil(box.h / step)) + 1) {
  values_.reserve(static_cast<size_t>(columns_) * rows_);
  for (int j = 0; j < rows_; ++j) {
    // Stored row by row, the order the index in operator() expects.
    for (int i = 0; i < columns_; ++i) values_.push_back(f(box.x + i * step, box.y + j * step));
  }
}

double Sampled::operator()(double x, double y) const {
  const double fx = std::clamp((x - box_.x) / step_, 0.0, columns_ - 1.0);
  const double fy = std::clamp((y - box_.y) / step_, 0.0, rows_ - 1.0);
  // Stopping at the last but one column leaves a right-hand neighbour: with four columns the far
  // edge reads i = 2, tx = 1. A single column gives i = 0, and `at` repeats it.
  const int i = std::min(static_cast<int>(fx), std::max(columns_ - 2, 0));
  const int j = std::min(static_cast<int>(fy), std::max(rows_ - 2, 0));
  const double tx = fx - i, ty = fy - j;
  const auto at = [&](int a, int b) {
    return values_[static_cast<size_t>(std::min(b, rows_ - 1)) * columns_ + std::min(a, columns_ - 1)];
  };
  return (at(i, j) * (1 - tx) + at(i + 1, j) * tx) * (1 - ty) + (at(i, j + 1) * (1 - tx) + at(i + 1, j + 1) * tx) * ty;
}

double SmoothStep(double e0, double e1, double x) {
  // Equal edges would divide by zero, so they make a hard step. With e0 above e1 both differences
  // change sign and the ramp falls, which Soft uses.
  if (e0 == e1) return x < e0 ? 0.0 : 1.0;
  const double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// ---- Canvas

Canvas::Canvas(Picture* picture, Box view)
    : picture_(picture),
      view_(view),
      scaleX_(picture->width / view.w),
      scaleY_(picture->height / view.h),
      pixel_((view.w / picture->width + view.h / picture->height) / 2) {}

// The view equals the pixel size, so the scales and pixel_ come out as 1. The picture is kept by
// pointer and must outlive the canvas.
Canvas::Canvas(Picture* picture)
    : Canvas(picture, {0, 0, static_cast<double>(picture->width), static_cast<double>(picture->height)}) {}

void Canvas::SetTurn(double degrees, Point pivot) {
  turn_ = degrees;
  const double a = degrees * std::numbers::pi / 180;
  cos_ = degrees == 0 ? 1 : std::cos(a);
  sin_ = degrees == 0 ? 0 : std::sin(a);
  // Stored with the current origin added, so move the origin first if the pivot is meant relative
  // to the new one.
  pivot_ = {pivot.x + origin_.x, pivot.y + origin_.y};
}

Point Canvas::ToCanvas(int px, int py) const {
  const Point q{view_.x + (px + 0.5) / scaleX_, view_.y + (py + 0.5) / scaleY_};
  if (turn_ == 0) return {q.x - origin_.x, q.y - origin_.y};
  // The point painted there before the turn: the pixel turned back about the pivot.
  const double dx = q.x - pivot_.x, dy = q.y - pivot_.y;
  // The inverse of the rotation in PixelRange; change both together, or turned shapes get clipped
  // by a box lying elsewhere.
  return {pivot_.x + cos_ * dx - sin_ * dy - origin_.x, pivot_.y + sin_ * dx + cos_ * dy - origin_.y};
}

// Gives half-open ranges, one pixel wider than needed against rounding. Clamping happens on
// doubles before the cast, since the box of Everywhere times the scale can exceed an int.
void Canvas::PixelRange(const Box& b, double margin, int* x0, int* y0, int* x1, int* y1) const {
  double left = (b.x - margin + origin_.x - view_.x) * scaleX_;
  double right = (b.x + b.w + margin + origin_.x - view_.x) * scaleX_;
  double top = (b.y - margin + origin_.y - view_.y) * scaleY_;
  double bottom = (b.y + b.h + margin + origin_.y - view_.y) * scaleY_;
  if (turn_ != 0) {
    // The pixels under the box's turned corners.
    const double x[2] = {b.x - margin + origin_.x, b.x + b.w + margin + origin_.x};
    const double y[2] = {b.y - margin + origin_.y, b.y + b.h + margin + origin_.y};
    left = top = kFar;
    right = bottom = -kFar;
    for (const double cx : x) {
      for (const double cy : y) {
        const double dx = cx - pivot_.x, dy = cy - pivot_.y;
        const double tx = (pivot_.x + cos_ * dx + sin_ * dy - view_.x) * scaleX_;
        const double ty = (pivot_.y - sin_ * dx + cos_ * dy - view_.y) * scaleY_;
        left = std::min(left, tx);
        right = std::max(right, tx);
        top = std::min(top, ty);
        bottom = std::max(bottom, ty);
      }
    }
  }
  *x0 = static_cast<int>(std::clamp(std::floor(left) - 1, 0.0, static_cast<double>(picture_->width)));
  *x1 = static_cast<int>(std::clamp(std::ceil(right) + 1, 0.0, static_cast<double>(picture_->width)));
  *y0 = static_cast<int>(std::clamp(std::floor(top) - 1, 0.0, static_cast<double>(picture_->height)));
  *y1 = static_cast<int>(std::clamp(std::ceil(bottom) + 1, 0.0, static_cast<double>(picture_->height)));
}

void Canvas::Cover(const Box& b, double margin, const std::function<double(double, double)>& cover,
                   const Paint& paint) {
  int x0, y0, x1, y1;
  PixelRange(b, margin, &x0, &y0, &x1, &y1);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      const Point p = ToCanvas(px, py);
      const double coverage = cover(p.x, p.y);
      // Skips the paint call as well, so pixels outside the shape keep their bytes.
      if (coverage <= 0.0) continue;
      const Colour c = paint(p.x, p.y);
      uint8_t* d = picture_->At(px, py);
      const double sa = Clamp01(c.a * coverage);
      const double da = d[3] / 255.0;
      const double oa = sa + da * (1.0 - sa);
      // Nothing visible results, and the blend below would divide by zero.
      if (oa <= 0.0) continue;
      const double src[3] = {c.r, c.g, c.b};
      for (int i = 0; i < 3; ++i) {
        // Weighs both colours by alpha and divides by the result's alpha, as pixels are not
        // premultiplied. Half-covering 200 over opaque 100 gives 150; over a transparent pixel it
        // gives 200, whatever colour lay there.
        d[i] = static_cast<uint8_t>(std::lround(std::clamp((src[i] * sa + d[i] * da * (1.0 - sa)) / oa, 0.0, 255.0)));
      }
      d[3] = static_cast<uint8_t>(std::lround(oa * 255.0));
    }
  }
}

void Canvas::Fill(const Shape& s, const Paint& paint) {
  const double px = pixel_;
  // The edge itself gets 0.5, and coverage runs from 1 to 0 between half a pixel inside and half a
  // pixel outside.
  Cover(
      s.bounds, px, [&](double x, double y) { return Clamp01(0.5 - s.distance(x, y) / px); }, paint);
}

void Canvas::Stroke(const Shape& s, double width, Colour c) {
  const double px = pixel_;
  // A line thinner than a pixel is drawn one pixel wide and faded instead, so it cannot slip
  // between centres: width 0.25 at pixel size 1 gets a strength of 0.25.
  const double half = std::max(width, px) / 2;
  Cover(
      s.bounds, half + px,
      [&](double x, double y) {
        return Clamp01(0.5 - (std::fabs(s.distance(x, y)) - half) / px) * std::min(1.0, width / px);
      },
      Solid(c));
}

void Canvas::Soft(const Shape& s, double blur, const Paint& paint) {
  const double spread = std::max(blur, pixel_);
  Cover(
      s.bounds, spread, [&](double x, double y) { return SmoothStep(spread / 2, -spread / 2, s.distance(x, y)); },
      paint);
}

}  // namespace paint
