#pragma once
// The painting kit of the picture tools: flat shapes with smooth edges, gradients, soft shadows and
// glows, outlines and value noise, drawn into an imagegen::Picture.
//
// Painters work in canvas units. A canvas shows one rectangle of canvas units (its view) on the
// picture's pixels, so that one painter can paint a whole scene while each of several pictures
// shows a piece of it (the pieces of a bar, the side bands beside a ground). Painters draw relative
// to the canvas origin, which the caller moves to the corner of the painter's rectangle.
//
// A shape is a signed distance function (canvas units, negative inside) with a box that holds it.
// A pixel takes the share of a shape that its centre's distance gives over one pixel's width, so
// edges are smooth at any scale; a soft fill spreads that edge over a blur width (shadows, glows).
// Colours are straight (not premultiplied) in 0 .. 255, alpha in 0 .. 1, composed source-over.
// Everything is computed in doubles in a fixed order: the same calls give the same bytes.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "tools/imagegen/imagegen.h"

namespace paint {

using imagegen::Picture;

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};

// Channels times f, kept in range (f above 1 brightens); alpha kept.
Colour Shade(Colour c, double f);
// From a to b by t (0 .. 1), alpha too.
Colour Mix(Colour a, Colour b, double t);
Colour WithAlpha(Colour c, double alpha);
// "RRGGBB" or "RRGGBBAA" in hexadecimal; false for anything else.
bool ParseColour(std::string_view text, Colour* out);

struct Point {
  double x = 0, y = 0;
};

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

struct Shape {
  Box bounds;  // holds every point of distance below 0 (a shape may paint a little beyond)
  std::function<double(double x, double y)> distance;
};

Shape Everywhere();                    // the whole plane (backgrounds)
Shape Rect(Box b, double radius = 0);  // rounded corners of `radius`
Shape Ellipse(double cx, double cy, double rx, double ry);
Shape Circle(double cx, double cy, double r);
Shape Capsule(Point a, Point b, double r);
Shape Polygon(std::vector<Point> points);         // any simple or self-crossing outline (even-odd)
Shape Path(std::vector<Point> points, double r);  // a polyline of width 2r with round ends
// A band along a polyline, its width going from `startWidth` to `endWidth` along its length.
Shape Band(std::vector<Point> line, double startWidth, double endWidth);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape cut);
Shape Intersect(Shape a, Shape b);
Shape Grow(Shape s, double by);  // outwards by `by` (inwards for a negative value)
Shape Move(Shape s, double dx, double dy);

// A smooth curve through the points (Catmull-Rom), `steps` pieces between two of them.
std::vector<Point> Curve(const std::vector<Point>& points, int steps);

// The colour of a fill at a point (canvas units, relative to the origin).
using Paint = std::function<Colour(double x, double y)>;
Paint Solid(Colour c);
// From `top` at y0 to `bottom` at y1, held beyond.
Paint Vertical(double y0, double y1, Colour top, Colour bottom);
// Along the line from (x0, y0) to (x1, y1).
Paint Linear(Point from, Point to, Colour a, Colour b);
// From `inner` at the centre to `outer` at radius r and beyond.
Paint Radial(Point centre, double r, Colour inner, Colour outer);

// Deterministic randomness: a hash of three numbers, a number in 0 .. 1 from it, smooth value
// noise in 0 .. 1 with features one unit apart, and a sum of `octaves` noises halving in size.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c);
double Random(uint32_t seed, uint32_t a, uint32_t b = 0);
double Noise(double x, double y, uint32_t seed);
double Fbm(double x, double y, uint32_t seed, int octaves);

// A costly function of the plane (a height map, a ridge) worked out once on a grid over a box,
// `step` apart, and read anywhere by bilinear interpolation (held at the box's edges).
class Sampled {
 public:
  Sampled(Box box, double step, const std::function<double(double x, double y)>& f);
  double operator()(double x, double y) const;

 private:
  Box box_;
  double step_;
  int columns_, rows_;
  std::vector<double> values_;
};

// Smooth step from 0 at e0 to 1 at e1 (either order).
double SmoothStep(double e0, double e1, double x);

class Canvas {
 public:
  // The canvas shows `view` (canvas units) on the whole picture.
  Canvas(Picture* picture, Box view);
  // One canvas unit a pixel.
  explicit Canvas(Picture* picture);

  void SetOrigin(Point origin) { origin_ = origin; }
  Point Origin() const { return origin_; }
  // Everything painted from now on is turned by `degrees` anticlockwise as the picture shows it
  // (its x axis towards the picture's top for a positive turn) about `pivot` (relative to the
  // origin now; the pivot stays put when the origin moves). A turn of 0 paints straight again.
  void SetTurn(double degrees, Point pivot);
  double Turn() const { return turn_; }
  Point TurnPivot() const { return {pivot_.x - origin_.x, pivot_.y - origin_.y}; }
  // Canvas units across one pixel (the mean of both directions).
  double PixelSize() const { return pixel_; }
  Picture& Pixels() { return *picture_; }
  // The part of the canvas the picture shows, relative to the origin.
  Box Visible() const { return {view_.x - origin_.x, view_.y - origin_.y, view_.w, view_.h}; }

  void Fill(const Shape& s, const Paint& paint);
  void Fill(const Shape& s, Colour c) { Fill(s, Solid(c)); }
  // The band of `width` centred on the shape's edge.
  void Stroke(const Shape& s, double width, Colour c);
  // The shape with its edge spread over `blur` canvas units (a shadow, a glow).
  void Soft(const Shape& s, double blur, const Paint& paint);
  void Soft(const Shape& s, double blur, Colour c) { Soft(s, blur, Solid(c)); }

 private:
  // Pixels whose centre may lie within `margin` of `b` (relative to the origin).
  void PixelRange(const Box& b, double margin, int* x0, int* y0, int* x1, int* y1) const;
  Point ToCanvas(int px, int py) const;
  // Runs `cover(x, y)` (a coverage 0 .. 1 at a point relative to the origin) over the box's pixels
  // and blends `paint` by it.
  void Cover(const Box& b, double margin, const std::function<double(double, double)>& cover, const Paint& paint);

  Picture* picture_;
  Box view_;
  double scaleX_, scaleY_;  // pixels per canvas unit
  double pixel_;
  Point origin_;
  double turn_ = 0;         // degrees; 0 paints straight
  double cos_ = 1, sin_ = 0;
  Point pivot_;             // where the turn is about, without the origin
};

}  // namespace paint
