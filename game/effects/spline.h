#pragma once
// Game::Spline: the game's curved path, a natural cubic spline through integer control points in
// screen or level coordinates, open or closed, sampled once so that a mover can ask every step for
// the point at distance s along it. The effects that fly to the goals panel and the star slots,
// the ship and the ferry, the walkers on the level's spline links and the sheep all use it.
//
// Each coordinate is its own cubic per segment, over the knots t = 0, 1, 2, ...: open, the second
// derivative is 0 at both ends; closed, the curve runs on from the last point back to the first
// and the equations wrap around. With n points an open spline has n - 1 segments, a closed one n,
// and fewer than 3 points have none: 0 points sit at (0, 0), 1 point is that point, 2 points are
// the straight line between them. Each segment is sampled at `Granularity()` equal steps of its
// parameter (24 unless a document or a copy says otherwise); the sample polyline gives the
// segment lengths and the total length. PointAtDistance walks the segment lengths and evaluates
// one cubic pair, with the parameter proportional to the distance into the segment, so the speed
// along a segment is not exactly uniform; before the start it gives point 0, past the end the
// last listed point (for a closed spline not point 0, where the curve ends). It allocates nothing.
//
// Every change of the points (AppendPoint, AppendPoints, Clear, SyncWithPoints, Load, a copy) ends
// with a full Rebuild, so the tables always match the points, granularity and closed flag; appending
// one point costs a whole rebuild, so documents, records and the effects' flights are taken in one.
//
// Sources:
//   Handle<Game::Spline> star = Game::Spline::CreateFromFile("data\\splines\\star_path.xml");
//   Handle<Game::Spline> road = Game::Spline::CreateFromPoints(levelMap->record->Splines.At(0));
//   Handle<Game::Spline> path = Game::Spline::CreateCopy(star);  // then Clear and AppendPoint
// A spline built from a level's spline record stays bound to it (it does not own it): it follows
// the record's "Points" and "Closed" when SyncWithPoints is called and the record's stamp (or its
// point list's) has moved. The record must outlive every SyncWithPoints and every read of
// BoundRecord(); the level's spline list (game/actors/spline_list_view.h) lets its splines go
// when the level's metadata is read again.
//
// The "naturalcubicspline" document, XML text or binary XML: the reader walks every element
// start at any depth. <naturalcubicspline granularity="24" isclosed="false"> sets the options
// (other attributes are ignored; an element after the points still applies); each <point x="" y="">
// appends a point in document order (an absent coordinate is 0); other elements are ignored.
// "granularity", "x" and "y" must be integers (an integer value, or decimal digits with an
// optional '-'); "isclosed" a truth value or "true", "false", "1", "0" in any case. Refused:
//   - a value of another kind ("12.5", a float value), a text-parse error, a broken binary
//     document, a document cut short inside an element, more than kMaxDocumentPoints points:
//     GameError naming the file, nothing changed;
//   - a granularity below 0 or above kMaxGranularity: one log line, the granularity stays.
// A file that cannot be opened gives an empty spline and one log line.
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_records.h"
#include "presentation/map_grid.h"  // GridLinkState, the state the walk grid's links read
#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class XmlBinReader;

namespace Game {

using IntPoint = ::MetadataNative::IntPoint;

// One coordinate of one segment: ((d t + c) t + b) t + a for t from 0 (the segment's first point)
// to 1 (its last).
struct CubicHelper {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;

  float Value(float t) const { return ((d * t + c) * t + b) * t + a; }
};

class Spline final : public BaseClass {
 public:
  static constexpr int32_t kDefaultGranularity = 24;
  // What a document may ask for: at most 256 x 4,096 samples, 8 MiB.
  static constexpr int32_t kMaxGranularity = 256;
  static constexpr int32_t kMaxDocumentPoints = 4096;

  // No points, granularity 24, open.
  Spline();
  // Granularity 24, open, then Load(path); throws what Load throws.
  explicit Spline(const String& path);
  // Bound to `record`, then SyncWithPoints.
  explicit Spline(const ::MetadataNative::Spline& record);
  // Granularity 24, open, then CopyFrom(other).
  explicit Spline(const Handle<Spline>& other);
  ~Spline() override = default;
  Spline(const Spline&) = delete;
  Spline& operator=(const Spline&) = delete;

  // The factories: a spline read from a document (the game's fixed flight paths), one bound to a
  // level's spline record, a copy of another.
  static Handle<Spline> CreateFromFile(const String& path);
  static Handle<Spline> CreateFromPoints(const ::MetadataNative::Spline& record);
  static Handle<Spline> CreateCopy(const Handle<Spline>& other);

  // Clears the spline and reads a "naturalcubicspline" document through the file manager. On a
  // refusal (GameError) the spline is left as it was.
  void Load(const String& path);
  // The same over a document already loaded into `reader` (which the walk consumes).
  void ReadDocument(XmlBinReader& reader);

  // Points, granularity, closed flag and every table of `other`; the bound record, the link state
  // and the seen stamp stay. The result equals a spline with the same points, granularity and
  // closed flag. CopyFrom takes the handle (an empty one throws GameError) and drops it.
  void Assign(const Spline& other);
  void CopyFrom(Handle<Spline> other);

  // Follows the bound record: when the larger (unsigned) of the record's stamp and its "Points"
  // list's stamp differs from the one seen last, the spline is rebuilt from "Closed" and "Points".
  // Nothing happens for an unbound spline.
  void SyncWithPoints();

  // Empties the points and rebuilds.
  void Clear();
  // Appends a point and rebuilds.
  void AppendPoint(int32_t x, int32_t y);
  // Appends the points in order and rebuilds once: the same tables as appending them one by one,
  // for the cost of the last append alone.
  void AppendPoints(const Array<IntPoint>& more);
  // Recomputes the cubics, samples, segment lengths and total length from the points.
  void Rebuild();

  // The point at arc length s from the start (see the top of this file); NaN gives the last point.
  Point PointAtDistance(float s) const;
  // The sample polyline's length from the start to one sample step short of control point k
  // (k clamped to 0 ... SegmentCount()); 0 while k x granularity < 2.
  float LengthToPoint(int32_t k) const;

  float TotalLength() const { return link.totalLength; }
  int32_t PointCount() const { return points_.Count(); }
  int32_t SegmentCount() const { return segmentLengths_.Count(); }
  int32_t Granularity() const { return granularity_; }
  bool IsClosed() const { return closed_; }
  const Array<IntPoint>& Points() const { return points_; }
  const Array<Point>& Samples() const { return samples_; }
  const Array<float>& SegmentLengths() const { return segmentLengths_; }
  const Array<CubicHelper>& XCubics() const { return xCubics_; }
  const Array<CubicHelper>& YCubics() const { return yCubics_; }
  // The level spline record the spline follows ("Name", "Layer", "Directed"), or null.
  const ::MetadataNative::Spline* BoundRecord() const { return record_; }

  // Total length (kept by Rebuild), enabled and allowed walker: read by the walk grid's links
  // through a pointer to this member, written by the level map and the ferry.
  GridLinkState link{};

  // The path solvers: the cubics of one coordinate through `values` (none for fewer than 3).
  static void SolveOpen(const Array<float>& values, Array<CubicHelper>& out);
  static void SolveClosed(const Array<float>& values, Array<CubicHelper>& out);

 private:
  // Replaces the points without a rebuild.
  void SetPoints(const Array<IntPoint>& points);
  Point ControlPoint(int32_t i) const { return {xValues_[i], yValues_[i]}; }
  Point SegmentPoint(int32_t i, float t) const { return {xCubics_[i].Value(t), yCubics_[i].Value(t)}; }

  const ::MetadataNative::Spline* record_ = nullptr;
  uint32_t seenStamp_ = 0;
  Array<CubicHelper> yCubics_{};
  Array<CubicHelper> xCubics_{};
  Array<float> xValues_{};
  Array<float> yValues_{};
  Array<IntPoint> points_{};
  Array<Point> samples_{};
  Array<float> segmentLengths_{};
  int32_t granularity_ = kDefaultGranularity;
  bool closed_ = false;
};

}  // namespace Game
