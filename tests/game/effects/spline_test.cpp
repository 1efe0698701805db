// Game::Spline: the curve through its points, sampling and lengths, the distance queries, copies,
// binding to a level spline record, and the "naturalcubicspline" document.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/metadata/metadata_records.h"
#include "data/xml_bin_reader.h"
#include "data/xml_bin_writer.h"
#include "engine/platform/sys_folders_testing.h"
#include "game/effects/spline.h"
#include "runtime/error.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/test_support.h"

namespace {

using Game::IntPoint;
using Game::Spline;

// A "naturalcubicspline" document in XML text.
std::string Document(const std::vector<IntPoint>& points, const std::string& options = "") {
  // The options go into the tag as they stand, so the caller writes complete attributes with their
  // quotes, such as granularity="10".
  std::string text = "<?xml version=\"1.0\"?>\n<naturalcubicspline " + options + ">\n";
  for (const IntPoint& p : points) {
    text += "  <point x=\"" + std::to_string(p.x) + "\" y=\"" + std::to_string(p.y) + "\"/>\n";
  }
  return text + "</naturalcubicspline>\n";
}

// A spline read from a document in memory; GameError passes through.
Handle<Spline> Read(const void* data, size_t size) {
  // The name given to the reader is the one that error messages carry; the memory passed in has to
  // live only until this function returns.
  XmlBinReader reader;
  reader.LoadMemory(data, size, "test.xml");
  Handle<Spline> spline = Create<Spline>();
  spline->ReadDocument(reader);
  return spline;
}
Handle<Spline> Read(const std::string& text) { return Read(text.data(), text.size()); }

// Goes through the document and not AppendPoint, because granularity and the closed flag are set
// here as document options.
Handle<Spline> Through(const std::vector<IntPoint>& points, const std::string& options = "") {
  return Read(Document(points, options));
}

void ExpectNear(Point actual, Point expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

Point AsPoint(IntPoint p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// First and second derivative of a cubic at t.
float Slope(const Game::CubicHelper& c, float t) { return c.b + 2.0f * c.c * t + 3.0f * c.d * t * t; }
// The cubic is a + b t + c t^2 + d t^3 with t from 0 to 1 over a segment, so with c = 1 and d = 2
// the bend at t = 0.5 is 2 + 6 = 8.
float Bend(const Game::CubicHelper& c, float t) { return 2.0f * c.c + 6.0f * c.d * t; }

// The cubics of one coordinate join smoothly: equal slope and bend where one segment meets the
// next (and, closed, where the last meets the first).
void ExpectSmooth(const Array<Game::CubicHelper>& cubics, bool closed, const char* axis) {
  const int32_t m = cubics.Count();
  // Four cubics have three inner joints when open. When closed the loop runs once more, and the
  // modulo pairs the last cubic with the first.
  for (int32_t i = 0; i + 1 < m || (closed && i < m); ++i) {
    const Game::CubicHelper& a = cubics[i];
    const Game::CubicHelper& b = cubics[(i + 1) % m];
    EXPECT_NEAR(Slope(a, 1.0f), Slope(b, 0.0f), 0.05f) << axis << " slope at the end of segment " << i;
    EXPECT_NEAR(Bend(a, 1.0f), Bend(b, 0.0f), 0.05f) << axis << " bend at the end of segment " << i;
  }
}

// Five points with no two equal neighbours: four segments when open, five when closed. Many counts
// below rest on this.
const std::vector<IntPoint> kFive = {{100, 600}, {300, 420}, {520, 380}, {700, 470}, {900, 300}};

// A curve needs three points. Below that there are no cubics and no samples, and the distance
// queries are answered from the points themselves: nothing gives (0, 0), one point gives itself,
// two give the straight line between them.
TEST(Spline, FewerThanThreePointsHaveNoSegments) {
  struct Case {
    const char* what;
    std::vector<IntPoint> points;
    float distance;
    Point expected;
  };
  // The pair (0, 0) and (30, 40) is 50 long, so 25 is exactly halfway at (15, 20). Distances
  // outside the line are held to its ends, and a distance that is not a number gives the last
  // point.
  const Case cases[] = {
      {"no points", {}, 10.0f, {0, 0}},
      {"no points, before the start", {}, -5.0f, {0, 0}},
      {"one point", {{7, -3}}, 0.0f, {7, -3}},
      {"one point, further on", {{7, -3}}, 100.0f, {7, -3}},
      {"two points, halfway", {{0, 0}, {30, 40}}, 25.0f, {15, 20}},
      {"two points, before the start", {{0, 0}, {30, 40}}, -1.0f, {0, 0}},
      {"two points, past the end", {{0, 0}, {30, 40}}, 60.0f, {30, 40}},
      {"two points, at the end", {{0, 0}, {30, 40}}, 50.0f, {30, 40}},
      {"two points, no number", {{0, 0}, {30, 40}}, std::nanf(""), {30, 40}},
      {"two equal points", {{5, 5}, {5, 5}}, 0.0f, {5, 5}},  // no length to divide by
      {"two equal points, further on", {{5, 5}, {5, 5}}, 3.0f, {5, 5}},
      {"two equal points, before the start", {{5, 5}, {5, 5}}, -3.0f, {5, 5}},
  };
  for (const Case& c : cases) {
    Handle<Spline> spline = Through(c.points);
    EXPECT_EQ(spline->SegmentCount(), 0) << c.what;
    EXPECT_TRUE(spline->Samples().IsEmpty()) << c.what;
    EXPECT_EQ(spline->PointAtDistance(c.distance), c.expected) << c.what;
  }
  EXPECT_EQ(Through({})->TotalLength(), 0.0f);
  EXPECT_EQ(Through({{0, 0}, {30, 40}})->TotalLength(), 50.0f);
  EXPECT_EQ(Through({{5, 5}, {5, 5}})->TotalLength(), 0.0f);
  // Closed, fewer than 3 points are no curve either: the straight line.
  Handle<Spline> closedPair = Through({{0, 0}, {30, 40}}, "isclosed=\"true\"");
  EXPECT_EQ(closedPair->SegmentCount(), 0);
  EXPECT_EQ(closedPair->PointAtDistance(25.0f), (Point{15, 20}));
}

TEST(Spline, OpenCurvePassesThroughItsPointsWithNaturalEnds) {
  Handle<Spline> spline = Through(kFive, "granularity=\"10\"");
  const int32_t n = static_cast<int32_t>(kFive.size());
  ASSERT_EQ(spline->SegmentCount(), n - 1);
  // Neighbouring segments share the sample at their joint, so four segments of 10 steps give 41
  // samples and not 44.
  ASSERT_EQ(spline->Samples().Count(), (n - 1) * 10 + 1);
  for (int32_t i = 0; i < n; ++i) {
    // Point i is the sample at i times the granularity: point 2 is sample 20.
    ExpectNear(spline->Samples()[i * 10], AsPoint(kFive[static_cast<size_t>(i)]), 0.01f, "sample of point " + std::to_string(i));
  }
  ExpectSmooth(spline->XCubics(), false, "x");
  ExpectSmooth(spline->YCubics(), false, "y");
  // Natural ends mean that the second derivative is zero at the start of the first cubic and at
  // the end of the last one.
  EXPECT_NEAR(Bend(spline->XCubics()[0], 0.0f), 0.0f, 0.01f) << "natural start";
  EXPECT_NEAR(Bend(spline->YCubics()[n - 2], 1.0f), 0.0f, 0.05f) << "natural end";

  float sum = 0.0f;
  for (float length : spline->SegmentLengths()) sum += length;
  EXPECT_NEAR(spline->TotalLength(), sum, 0.01f);
  EXPECT_GT(spline->TotalLength(), 0.0f);

  EXPECT_EQ(spline->PointAtDistance(0.0f), AsPoint(kFive.front()));
  // Past the end the listed point is returned as it is, so the comparison can be exact where the
  // samples need a tolerance.
  EXPECT_EQ(spline->PointAtDistance(spline->TotalLength() + 0.5f), AsPoint(kFive.back()));
  EXPECT_EQ(spline->PointAtDistance(std::nanf("")), AsPoint(kFive.back()));
  // The start of segment 2 lies at the length of the first two segments.
  const float toPoint2 = spline->SegmentLengths()[0] + spline->SegmentLengths()[1];
  // The small addition puts the distance just inside segment 2, clear of the rounding at the
  // joint.
  ExpectNear(spline->PointAtDistance(toPoint2 + 0.001f), AsPoint(kFive[2]), 0.05f, "point 2 by distance");
}

TEST(Spline, ClosedCurveWrapsAroundToItsFirstPoint) {
  const std::vector<IntPoint> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  Handle<Spline> spline = Through(square, "isclosed=\"true\" granularity=\"8\"");
  ASSERT_TRUE(spline->IsClosed());
  ASSERT_EQ(spline->SegmentCount(), 4);
  // The closing segment from point 3 back to point 0 adds its 8 steps: 4 x 8 + 1 = 33 samples.
  ASSERT_EQ(spline->Samples().Count(), 4 * 8 + 1);
  ExpectNear(spline->Samples()[4 * 8], {0, 0}, 0.01f, "the last segment ends at point 0");
  ExpectSmooth(spline->XCubics(), true, "x");
  ExpectSmooth(spline->YCubics(), true, "y");
  // A symmetric loop has four equal segments.
  for (float length : spline->SegmentLengths()) EXPECT_NEAR(length, spline->SegmentLengths()[0], 0.01f);
  // Past its length a closed curve does not wrap: the answer is the last point of the list, (0,
  // 100), although the curve itself ends at (0, 0).
  EXPECT_EQ(spline->PointAtDistance(spline->TotalLength() + 1.0f), (Point{0, 100})) << "the last listed point";

  // Three points are the smallest closed curve.
  Handle<Spline> triangle = Through({{0, 0}, {60, 0}, {30, 50}}, "isclosed=\"1\"");
  EXPECT_EQ(triangle->SegmentCount(), 3);
  ExpectSmooth(triangle->XCubics(), true, "x");
  ExpectSmooth(triangle->YCubics(), true, "y");
}

TEST(Spline, LengthToPointStopsOneSampleShortOfThePoint) {
  Handle<Spline> spline = Through(kFive, "granularity=\"4\"");
  const Array<Point>& samples = spline->Samples();
  // Adds up the straight pieces between samples 0 and `last` from the sample table alone, as an
  // independent measure of what LengthToPoint returns.
  const auto polyline = [&](int32_t last) {
    float length = 0.0f;
    for (int32_t j = 1; j <= last; ++j) {
      const float dx = samples[j].x - samples[j - 1].x;
      const float dy = samples[j].y - samples[j - 1].y;
      length += std::sqrt(dx * dx + dy * dy);
    }
    return length;
  };
  EXPECT_EQ(spline->LengthToPoint(0), 0.0f);
  EXPECT_EQ(spline->LengthToPoint(-3), 0.0f);
  // With granularity 4, point 1 is sample 4 but the sum stops at sample 3; in general it stops at
  // k x granularity - 1, so point 2 stops at sample 7.
  EXPECT_NEAR(spline->LengthToPoint(1), polyline(3), 1e-3f);
  EXPECT_NEAR(spline->LengthToPoint(2), polyline(7), 1e-3f);
  EXPECT_EQ(spline->LengthToPoint(99), spline->LengthToPoint(4)) << "clamped to the segment count";
  // The whole curve has samples 0 to 16, and point 4 stops at 15, so the difference from the total
  // is the last piece alone.
  EXPECT_NEAR(spline->LengthToPoint(4), spline->TotalLength() - (polyline(16) - polyline(15)), 1e-2f);
  // k x granularity below 2 gives nothing.
  EXPECT_EQ(Through(kFive, "granularity=\"1\"")->LengthToPoint(1), 0.0f);
  // With one step a segment, point 2 stops at sample 1, which leaves one piece to count; point 1
  // stops at sample 0 and has none.
  EXPECT_GT(Through(kFive, "granularity=\"1\"")->LengthToPoint(2), 0.0f);
}

// Zero steps a segment still builds the four cubics, but the curve is not sampled beyond its
// start, so it has no length at all.
TEST(Spline, GranularityZeroKeepsOnlyTheFirstSample) {
  Handle<Spline> spline = Through(kFive, "granularity=\"0\"");
  EXPECT_EQ(spline->Granularity(), 0);
  EXPECT_EQ(spline->SegmentCount(), 4);
  ASSERT_EQ(spline->Samples().Count(), 1);
  EXPECT_EQ(spline->Samples()[0], AsPoint(kFive.front()));
  for (float length : spline->SegmentLengths()) EXPECT_EQ(length, 0.0f);
  EXPECT_EQ(spline->TotalLength(), 0.0f);
  // With a total length of zero even distance 0 counts as the end and gives the last point, where
  // a sampled curve gives the first.
  for (float s : {0.0f, 1.0f, 500.0f}) EXPECT_EQ(spline->PointAtDistance(s), AsPoint(kFive.back())) << s;
  EXPECT_EQ(spline->LengthToPoint(4), 0.0f);
}

TEST(Spline, AppendAndClearRebuildEveryTime) {
  Handle<Spline> spline = Create<Spline>();
  // These are the values of a spline that no document has touched: 24 steps a segment, open, its
  // link enabled and with -1 as the allowed walker.
  EXPECT_EQ(spline->Granularity(), 24);
  EXPECT_FALSE(spline->IsClosed());
  EXPECT_EQ(spline->link.enabled, 1);
  EXPECT_EQ(spline->link.allowedWalker, -1);
  for (const IntPoint& p : kFive) spline->AppendPoint(p.x, p.y);
  Handle<Spline> read = Through(kFive);
  // Exact equality is possible because each append works the tables out again from all the points,
  // so no rounding is carried from one append to the next.
  EXPECT_EQ(spline->TotalLength(), read->TotalLength()) << "one rebuild per point gives the document's curve";
  EXPECT_EQ(spline->Samples().Count(), 4 * 24 + 1);
  // Clearing must empty the derived tables with the points; otherwise the length and the samples
  // would describe a curve that is gone.
  spline->Clear();
  EXPECT_EQ(spline->PointCount(), 0);
  EXPECT_EQ(spline->SegmentCount(), 0);
  EXPECT_TRUE(spline->Samples().IsEmpty());
  EXPECT_EQ(spline->TotalLength(), 0.0f);
}

TEST(Spline, PointsAppendedTogetherGiveTheTablesOfPointsAppendedOneByOne) {
  for (const std::string options : {"", "isclosed=\"true\"", "granularity=\"5\""}) {
    SCOPED_TRACE(options);
    // Both start from a document with options and no points, so closed and granularity are already
    // in force when the first point arrives.
    Handle<Spline> one = Read(Document({}, options));
    Handle<Spline> together = Read(Document({}, options));
    Array<IntPoint> points;
    for (const IntPoint& p : kFive) {
      one->AppendPoint(p.x, p.y);
      points.Append(p);
    }
    // One point goes in alone first, so that AppendPoints is shown to add to a list that already
    // has a point, not to replace it.
    together->AppendPoint(kFive[0].x, kFive[0].y);
    points.RemoveAt(0);
    together->AppendPoints(points);
    // Both ways end in the same computation on the same points, so floats are compared exactly
    // here and in the tables below.
    EXPECT_EQ(together->TotalLength(), one->TotalLength());
    ASSERT_EQ(together->Samples().Count(), one->Samples().Count());
    for (int32_t i = 0; i < one->Samples().Count(); ++i) EXPECT_EQ(together->Samples()[i], one->Samples()[i]) << i;
    ASSERT_EQ(together->SegmentCount(), one->SegmentCount());
    for (int32_t i = 0; i < one->SegmentCount(); ++i) {
      EXPECT_EQ(together->SegmentLengths()[i], one->SegmentLengths()[i]) << i;
      EXPECT_EQ(together->XCubics()[i].d, one->XCubics()[i].d) << i;
      EXPECT_EQ(together->YCubics()[i].c, one->YCubics()[i].c) << i;
    }
  }
  // Its own points once more.
  Handle<Spline> twice = Through({{0, 0}, {10, 0}});
  // The argument is the very list that grows. It must be read as it was before the call: two
  // points become four, in the order 0, 1, 0, 1, and not more.
  twice->AppendPoints(twice->Points());
  EXPECT_EQ(twice->PointCount(), 4);
  EXPECT_EQ(twice->Points()[3], (IntPoint{10, 0}));
}

TEST(Spline, CopiesEqualTheirSourceButKeepTheirOwnLinkState) {
  Handle<Spline> source = Through(kFive, "granularity=\"7\" isclosed=\"true\"");
  // Both link values are moved away from their defaults, so that a copy which took them over would
  // be seen.
  source->link.enabled = 0;
  source->link.allowedWalker = 42;
  Handle<Spline> copy = Spline::CreateCopy(source);
  EXPECT_EQ(copy->Granularity(), 7);
  EXPECT_TRUE(copy->IsClosed());
  EXPECT_EQ(copy->TotalLength(), source->TotalLength());
  ASSERT_EQ(copy->Samples().Count(), source->Samples().Count());
  for (int32_t i = 0; i < copy->Samples().Count(); ++i) EXPECT_EQ(copy->Samples()[i], source->Samples()[i]);
  EXPECT_EQ(copy->link.enabled, 1);
  EXPECT_EQ(copy->link.allowedWalker, -1);
  // The copy equals a spline built from the same points and options.
  Handle<Spline> rebuilt = Create<Spline>();
  // Points and options are carried over and the tables are then worked out anew; equal results
  // show that the copy's tables match its points.
  rebuilt->Assign(*copy);
  rebuilt->Rebuild();
  EXPECT_EQ(rebuilt->TotalLength(), copy->TotalLength());
  EXPECT_EQ(rebuilt->PointAtDistance(123.0f), copy->PointAtDistance(123.0f));

  // A copy is the caller's to rebuild: clearing it leaves the source alone.
  copy->Clear();
  copy->AppendPoint(1, 2);
  EXPECT_EQ(source->PointCount(), 5);
  // An empty source is refused by an error; it does not give an empty spline.
  EXPECT_THROW(Spline::CreateCopy(Handle<Spline>()), GameError);
}

TEST(Spline, BoundSplineFollowsItsRecordOnlyWhenAStampMoves) {
  // The spline keeps the address of this record and reads it again on each sync, so the record is
  // declared first and outlives the spline.
  MetadataNative::Spline record;
  for (const IntPoint& p : kFive) record.Points.Append(p);
  Handle<Spline> spline = Spline::CreateFromPoints(record);
  EXPECT_EQ(spline->BoundRecord(), &record);
  ASSERT_EQ(spline->PointCount(), 5);
  const float length = spline->TotalLength();

  // Unchanged stamps: the tables stay as they were, even if the points were touched in place.
  record.Points.items[0].value = {0, 0};
  record.Closed = true;
  spline->SyncWithPoints();
  EXPECT_EQ(spline->TotalLength(), length);
  EXPECT_EQ(spline->Points()[0], kFive[0]);
  EXPECT_FALSE(spline->IsClosed());

  // The points list's stamp moves: rebuilt from "Points" and "Closed".
  ++record.Points.node.stamp;
  // One moved stamp is enough to take over all pending changes: the point and the closed flag
  // changed above arrive together.
  spline->SyncWithPoints();
  EXPECT_EQ(spline->Points()[0], (IntPoint{0, 0}));
  EXPECT_TRUE(spline->IsClosed());
  // Closed now, so the five points have five segments where they had four.
  EXPECT_EQ(spline->SegmentCount(), 5);

  // The record's own stamp moves; stamps compare unsigned, so a stamp past 2^31 is the larger.
  record.Points.Clear();
  record.Points.Append({1, 1});
  // As a signed number this would be the lowest of all and the change would be missed; compared
  // unsigned it is above the stamps seen so far.
  record.node.stamp = 0x80000000u;
  spline->SyncWithPoints();
  EXPECT_EQ(spline->PointCount(), 1);
  // The list's own stamp stays far below the record's, and the larger of the two decides. The new
  // point is therefore not noticed until the record's stamp moves as well.
  record.Points.Append({9, 9});
  spline->SyncWithPoints();
  EXPECT_EQ(spline->PointCount(), 1) << "0x80000000 is still the larger stamp";
  ++record.node.stamp;
  spline->SyncWithPoints();
  EXPECT_EQ(spline->PointCount(), 2);

  // A spline made any other way follows nothing.
  Handle<Spline> free = Through(kFive);
  // With no record bound this does nothing; the five points stay.
  free->SyncWithPoints();
  EXPECT_EQ(free->BoundRecord(), nullptr);
  EXPECT_EQ(free->PointCount(), 5);
}

// --- The document ----------------------------------------------------------------------------

TEST(SplineDocument, OptionsAndValuesInTheirKinds) {
  struct Case {
    const char* what;
    std::string text;
    int32_t granularity;
    bool closed;
    int32_t points;
  };
  const std::string pts = "<point x=\"0\" y=\"0\"/><point x=\"50\" y=\"20\"/><point x=\"90\" y=\"-30\"/>";
  // The document is searched by element and not by place: options may follow the points, points
  // may lie at any depth, and the root's name does not matter. Names and the word true are matched
  // in any case, and "-0" reads as 0.
  const Case cases[] = {
      {"no options", "<naturalcubicspline>" + pts + "</naturalcubicspline>", 24, false, 3},
      {"TRUE in capitals", "<naturalcubicspline isclosed=\"TRUE\">" + pts + "</naturalcubicspline>", 24, true, 3},
      {"0 is open", "<naturalcubicspline isclosed=\"0\" granularity=\"-0\">" + pts + "</naturalcubicspline>", 0, false, 3},
      {"options after the points", "<root>" + pts + "<naturalcubicspline granularity=\"5\" isclosed=\"true\"/></root>", 5, true, 3},
      {"points at any depth, other elements ignored",
       "<a><b><point x=\"1\"/></b><c x=\"5\"/><point y=\"2\" z=\"9.5\"/></a>", 24, false, 2},
      {"element names in any case", "<NaturalCubicSpline Granularity=\"3\"><Point X=\"4\" Y=\"5\"/></NaturalCubicSpline>", 3, false, 1},
  };
  for (const Case& c : cases) {
    Handle<Spline> spline = Read(c.text);
    EXPECT_EQ(spline->Granularity(), c.granularity) << c.what;
    EXPECT_EQ(spline->IsClosed(), c.closed) << c.what;
    EXPECT_EQ(spline->PointCount(), c.points) << c.what;
  }
  Handle<Spline> absent = Read("<a><point x=\"1\"/><point y=\"2\"/></a>");
  // An attribute that is left out counts as 0, and the point is still added.
  EXPECT_EQ(absent->Points()[0], (IntPoint{1, 0}));
  EXPECT_EQ(absent->Points()[1], (IntPoint{0, 2}));
}

TEST(SplineDocument, WrongValuesAreRefusedAndChangeNothing) {
  // Numbers must be whole and without spaces around them, and a document must be complete to its
  // last closing tag. The two that are cut short begin with a good point, so they fail only after
  // something has been read.
  const char* refused[] = {
      "<a><point x=\"12.5\" y=\"0\"/></a>",
      "<a><point x=\"1\" y=\" 3\"/></a>",
      "<naturalcubicspline granularity=\"ten\"/>",
      "<naturalcubicspline isclosed=\"yes\"/>",
      "<a><point x=\"1\" y=\"2\"/><point x=\"3\"",  // cut short in a tag
      "<a><point x=\"1\" y=\"2\"/>",                    // cut short in an element
  };
  for (const char* text : refused) {
    // Each text is read into a spline that already holds five points and the default granularity,
    // so a half-applied document would change what is checked below.
    Handle<Spline> spline = Through(kFive);
    XmlBinReader reader;
    reader.LoadMemory(text, std::char_traits<char>::length(text), "bad.xml");
    try {
      spline->ReadDocument(reader);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const GameError& error) {
      EXPECT_NE(std::string(error.what()).find("bad.xml"), std::string::npos) << error.what();
    }
    // Five and not one or six: the good point at the start of a broken document neither replaces
    // the old points nor joins them.
    EXPECT_EQ(spline->PointCount(), 5) << text;
    EXPECT_EQ(spline->Granularity(), 24) << text;
  }
  try {
    Read("<a><point x=\"12.5\"/></a>");
  } catch (const GameError& error) {
    // The message has to name the attribute as well, so that a wrong value can be found in a long
    // document.
    EXPECT_NE(std::string(error.what()).find("\"x\""), std::string::npos) << "names the attribute: " << error.what();
  }

  std::string many = "<a>";
  // The loop runs up to and including the limit, which makes one point too many; an empty element
  // is enough, since it counts as a point at (0, 0).
  for (int32_t i = 0; i <= Spline::kMaxDocumentPoints; ++i) many += "<point/>";
  EXPECT_THROW(Read(many + "</a>"), GameError);
}

TEST(SplineDocument, GranularityOutsideItsRangeIsLoggedAndKept) {
  // The range is 0 to 256. A whole number outside it is only logged and the default of 24 stays,
  // unlike a value that is no number, which refuses the document.
  for (const char* value : {"-1", "-2147483648", "257"}) {
    // A new capture for each value, so that the line logged for an earlier one cannot satisfy the
    // check.
    testing_support::LogCapture log;
    Handle<Spline> spline = Through(kFive, std::string("granularity=\"") + value + "\"");
    EXPECT_EQ(spline->Granularity(), 24) << value;
    EXPECT_EQ(spline->Samples().Count(), 4 * 24 + 1) << value;
    EXPECT_TRUE(log.Contains("granularity")) << value;
  }
  // The upper limit itself is accepted: 4 x 256 + 1 = 1025 samples.
  EXPECT_EQ(Through(kFive, "granularity=\"256\"")->Samples().Count(), 4 * 256 + 1);
  // Beyond 32 bits it is no number, refused as a text is.
  for (const char* value : {"4294967295", "ten"}) {
    EXPECT_THROW(Through(kFive, std::string("granularity=\"") + value + "\""), GameError) << value;
  }
}

TEST(SplineDocument, BinaryValueKinds) {
  // Builds a document of three points. The options are written right after the element begins,
  // because attributes belong before its children; writePoint then runs once for each point with
  // its index.
  const auto binary = [](auto writeOptions, auto writePoint) {
    XmlBinWriter writer("spline.bin");
    writer.BeginElement("naturalcubicspline");
    writeOptions(writer);
    for (int32_t i = 0; i < 3; ++i) {
      writer.BeginElement("point");
      writePoint(writer, i);
      writer.EndElement();
    }
    writer.EndElement();
    return writer.ToBytes();
  };
  // Typed values and text may be mixed: x is stored as a number and y as a string, which is read
  // by the same rules as in an XML document.
  const std::vector<uint8_t> good = binary(
      [](XmlBinWriter& w) {
        w.WriteIntAttribute("granularity", 6);
        w.WriteBoolAttribute("isclosed", true);
      },
      [](XmlBinWriter& w, int32_t i) {
        w.WriteIntAttribute("x", i * 40);
        // Gives "-1", "-2" and "-3" for the three points; together with x = 40 i the last one is
        // (80, -3).
        w.WriteStringAttribute("y", WString(u"-" + std::u16string(1, static_cast<char16_t>(u'1' + i))));
      });
  Handle<Spline> spline = Read(good.data(), good.size());
  EXPECT_EQ(spline->Granularity(), 6);
  EXPECT_TRUE(spline->IsClosed());
  ASSERT_EQ(spline->PointCount(), 3);
  EXPECT_EQ(spline->Points()[2], (IntPoint{80, -3}));

  // The stored kind decides, not the value: 1.0 is whole and is still refused as a coordinate, and
  // so is the granularity of 8.0 below.
  const std::vector<uint8_t> floatX = binary([](XmlBinWriter&) {}, [](XmlBinWriter& w, int32_t) { w.WriteFloatAttribute("x", 1.0f); });
  EXPECT_THROW(Read(floatX.data(), floatX.size()), GameError);
  const std::vector<uint8_t> boolY = binary([](XmlBinWriter&) {}, [](XmlBinWriter& w, int32_t) { w.WriteBoolAttribute("y", true); });
  EXPECT_THROW(Read(boolY.data(), boolY.size()), GameError);
  // A stored number 1 is refused as the closed flag, although the text "1" is accepted in an XML
  // document; the binary form wants a true boolean.
  const std::vector<uint8_t> intClosed = binary([](XmlBinWriter& w) { w.WriteIntAttribute("isclosed", 1); }, [](XmlBinWriter&, int32_t) {});
  EXPECT_THROW(Read(intClosed.data(), intClosed.size()), GameError);
  const std::vector<uint8_t> floatSteps =
      binary([](XmlBinWriter& w) { w.WriteFloatAttribute("granularity", 8.0f); }, [](XmlBinWriter&, int32_t) {});
  EXPECT_THROW(Read(floatSteps.data(), floatSteps.size()), GameError);
}

TEST(SplineDocument, FilesThroughTheFileManager) {
  // Sets up the engine's file access with a program folder of its own; it has to exist before
  // files are written or opened.
  testing_support::EngineEnv env;
  env.WriteProgramFile("data/splines/arc.xml", Document(kFive, "granularity=\"12\""));
  env.WriteProgramFile("data/splines/bad.xml", "<a><point x=\"12.5\"/></a>");
  // The file was written as arc.xml with forward slashes; neither the capital letter nor the
  // backslashes may keep it from being found.
  Handle<Spline> arc = Spline::CreateFromFile("data\\splines\\Arc.xml");
  EXPECT_EQ(arc->PointCount(), 5);
  EXPECT_EQ(arc->Granularity(), 12);

  // A refused document leaves the constructor; the factory frees the slot.
  const int32_t live = HandleTable::liveCount;
  EXPECT_THROW(Spline::CreateFromFile("data\\splines\\bad.xml"), GameError);
  // The count is back where it was, so a constructor that throws leaves no occupied slot in the
  // handle table.
  EXPECT_EQ(HandleTable::liveCount, live);

  // Opened only now, so that lines from the refused document above are not mixed in.
  testing_support::LogCapture log;
  // A missing file is milder than a bad one: it gives an empty spline that can still be asked for
  // points, and a log line instead of an error.
  Handle<Spline> missing = Spline::CreateFromFile("data\\splines\\missing.xml");
  EXPECT_EQ(missing->PointCount(), 0);
  EXPECT_EQ(missing->PointAtDistance(3.0f), (Point{0, 0}));
  EXPECT_TRUE(log.Contains("missing.xml")) << "one line names the file";
}

TEST(SplineDocument, TheSixSampleFlightPaths) {
  testing_support::EngineEnv env;
  // Comes after the environment is set up, so that the names below are looked up in the sample's
  // folder and not in the test's own.
  sysSetProgramFolder(testing_support::SampleDir().string());
  testing_support::LogCapture log;
  for (const char* name : {"test", "test1", "test2", "star_path", "star_path_easy", "star_lost_trail"}) {
    Handle<Spline> spline = Spline::CreateFromFile(String("data\\splines\\") + name + ".xml");
    // Three is the least that makes a curve; with fewer, the flight would be a straight line or a
    // single spot.
    EXPECT_GE(spline->PointCount(), 3) << name;
    EXPECT_GT(spline->TotalLength(), 100.0f) << name;
  }
  // The message is evaluated only when the check fails, so taking the first line does not touch an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

}  // namespace
