// The route display: where its dots go (straight stretches, spline stretches, the split), and how
// they fade in, leave in a wave and go when the route is dismissed.

#include <gtest/gtest.h>

#include <vector>

#include "game/actors/path_object.h"
#include "game/app/tween_curves.h"
#include "runtime/error.h"
#include "tests/game/actors/level_fixture.h"
#include "tests/game/actors/map_object_art.h"

namespace {

using Game::PathObject;

// One game step of 17 ms, in seconds.
constexpr float kStep = 0.017f;

// Lets a test write its route inline. Waypoints given as two numbers keep the defaults of their
// other fields.
Array<PathWaypoint> Route(std::initializer_list<PathWaypoint> points) {
  Array<PathWaypoint> route;
  for (const PathWaypoint& p : points) route.Append(p);
  return route;
}

class PathObjectTest : public level_test::LevelFixture {
 protected:
  // The dots need their green and red pictures and the tween curves, so both are set up before a
  // test makes a route.
  void SetUp() override {
    LevelFixture::SetUp();
    map_object_test::RegisterArt("data\\images\\objects\\path\\art.xml", {"green", "red"});
    InitTweenCurves();
  }

  // The dots' positions in route order, as plain points that can be compared with a whole expected
  // list at once.
  static std::vector<Point> Dots(const PathObject& route) {
    std::vector<Point> seen;
    for (const Handle<Game::PathPoint>& dot : route.dots) seen.push_back({dot->x, dot->y});
    return seen;
  }
};

TEST_F(PathObjectTest, DotsGoEveryFortyPixelsOfTheWalkTheGoalOnlyOnThatRhythm) {
  struct Case {
    const char* what;
    Array<PathWaypoint> route;
    std::vector<Point> dots;
  };
  // Spacing is measured along the walk, not from each corner. Round the corner, 30 px of the first
  // leg leave 10 for the second, so the dot falls at (30, 10) and the next, 40 further, on the
  // goal. The diagonal is 100 long with slope 0.6 to 0.8, so 40 px along it is (24, 32). Two equal
  // points make a walk of no length, which still gets its first dot.
  const Case cases[] = {
      {"100 px straight", Route({{0, 0}, {100, 0}}), {{0, 0}, {40, 0}, {80, 0}}},
      {"two equal points", Route({{50, 60}, {50, 60}}), {{50, 60}}},
      {"the goal on the rhythm", Route({{0, 0}, {0, 80}}), {{0, 0}, {0, 40}, {0, 80}}},
      {"the rest carried round a corner", Route({{0, 0}, {30, 0}, {30, 50}}), {{0, 0}, {30, 10}, {30, 50}}},
      {"a diagonal on whole pixels", Route({{0, 0}, {60, 80}}), {{0, 0}, {24, 32}, {48, 64}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Handle<PathObject> route = PathObject::Make(c.route, {100000.0f, 100000.0f});
    EXPECT_EQ(Dots(*route), c.dots);
    EXPECT_EQ(route->splitIndex, PathObject::kNoSplit) << "no dot within 1000 px: all green";
    for (const Handle<Game::PathPoint>& dot : route->dots) EXPECT_EQ(dot->layer, -1);
  }
  // A route without waypoints is an error, not an empty display.
  EXPECT_THROW(PathObject::Make(Array<PathWaypoint>(), {0.0f, 0.0f}), GameError);
}

TEST_F(PathObjectTest, ASplineStretchCarriesTheSpacingAlongTheSplineOnItsLayer) {
  // The spline runs straight and level for 100 px, so the expected dots can be worked out by hand.
  // Its layer differs from the -1 of dots on straight stretches.
  AddSpline("ferry", {{170, 100}, {220, 100}, {270, 100}}).Layer = 7;
  MakeMap();
  // 70 px straight: a dot at 40, 30 px left over; the spline of 100 then at 10, 50 and 90.
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    const Handle<PathObject> route =
        reverse ? PathObject::Make(Route({{340, 100}, {270, 100}, {170, 100, 0, 10000}}), {100000.0f, 100000.0f})
                : PathObject::Make(Route({{100, 100}, {170, 100}, {270, 100, 0, 0}}), {100000.0f, 100000.0f});
    ASSERT_EQ(route->dots.Count(), 5);
    // Forward the dots stand at x 100, 140, 180, 220 and 260; in reverse at 340, 300, 260, 220 and
    // 180. Either way the first two lie on the straight stretch and the last three on the spline.
    const float first = reverse ? 340.0f : 100.0f, sign = reverse ? -1.0f : 1.0f;
    for (int32_t j = 0; j < 5; ++j) {
      EXPECT_NEAR(route->dots[j]->x, first + sign * 40.0f * static_cast<float>(j), 0.5f) << j;
      EXPECT_NEAR(route->dots[j]->y, 100.0f, 0.5f) << j;
      EXPECT_EQ(route->dots[j]->layer, j < 2 ? -1 : 7) << j;
    }
  }
}

TEST_F(PathObjectTest, TheDotNearestTheSplitPointAndAllAfterItAreRed) {
  const Handle<PathObject> route = PathObject::Make(Route({{0, 0}, {200, 0}}), {90.0f, 30.0f});
  EXPECT_EQ(route->splitIndex, 2);  // 80 is nearer 90 than 120 is
  route->Update(kStep);
  std::vector<int32_t> kinds;
  for (const Handle<Game::PathPoint>& dot : route->dots) kinds.push_back(dot->kind);
  // Kind 0 is a green dot and kind 1 a red one; the dot at the split index is itself red.
  EXPECT_EQ(kinds, (std::vector<int32_t>{0, 0, 1, 1, 1, 1}));  // 0 ... 200 px
  // Equally near: the first.
  EXPECT_EQ(PathObject::Make(Route({{0, 0}, {200, 0}}), {60.0f, 0.0f})->splitIndex, 1);
}

TEST_F(PathObjectTest, DotsFadeInTogetherThenLeaveInAWaveAndTheRouteGoesWithTheLast) {
  const Handle<PathObject> route = PathObject::Make(Route({{0, 0}, {100, 0}}), {100000.0f, 100000.0f});
  // Age at half the step time: full alpha at age 0.1, after 0.2 s (12 steps of 17 ms).
  route->Update(0.1f);
  // After 0.1 s the age is 0.05, halfway to full alpha, so each dot is partly transparent.
  for (const Handle<Game::PathPoint>& dot : route->dots) {
    EXPECT_GT(dot->colour.a, 0);
    EXPECT_LT(dot->colour.a, 255);
  }
  route->Update(0.1f);  // every dot at 0.1: the wave starts
  EXPECT_EQ(route->waveStarted, 1);
  // The wave comes from a head start in age: 0.02 for the first of three dots, 0.01 for the second
  // and none for the last. The last dot therefore finishes last and decides when the route goes.
  EXPECT_FLOAT_EQ(route->dots[0]->age, 0.12f);
  EXPECT_FLOAT_EQ(route->dots[1]->age, 0.11f);
  EXPECT_FLOAT_EQ(route->dots[2]->age, 0.10f);
  int steps = 0;
  // The step limit ends the loop if removal is never requested; the age check after it then fails
  // instead of the test hanging.
  while (!route->removeRequested && steps < 1000) {
    route->Update(kStep);
    ++steps;
    if (!route->removeRequested) {
      EXPECT_LT(route->dots[2]->age, 1.0f);
    }
  }
  EXPECT_GE(route->dots[2]->age, 1.0f) << "removed in the step the last dot's age reaches 1";
  EXPECT_EQ(route->dots[0]->colour.a, 0);
}

TEST_F(PathObjectTest, ADismissedRouteFadesOutWithinAThirdOfASecondAndGoes) {
  const Handle<PathObject> route = PathObject::Make(Route({{0, 0}, {100, 0}}), {100000.0f, 100000.0f});
  // A single update of 0.2 s brings the dots to full alpha, so what follows measures the fade out
  // alone.
  route->Update(0.2f);
  // Setting fade above zero is what dismisses the route. It then falls by 3 a second: 0.1 s takes
  // it from 1 to 0.7.
  route->fade = 1.0f;
  route->Update(0.1f);
  EXPECT_NEAR(route->fade, 0.7f, 1e-6f);
  for (const Handle<Game::PathPoint>& dot : route->dots) {
    // The alpha is cut to a whole number, not rounded: 255 times 0.7 is 178.5 and gives 178.
    EXPECT_EQ(dot->colour.a, static_cast<uint8_t>(255.0f * route->fade)) << "all dots together";
  }
  EXPECT_EQ(route->removeRequested, 0);
  // This step would take off 0.75 where 0.7 is left, so fade stops at exactly zero, and removal is
  // requested in the same update.
  route->Update(0.25f);
  EXPECT_EQ(route->fade, 0.0f);
  EXPECT_EQ(route->removeRequested, 1);
  for (const Handle<Game::PathPoint>& dot : route->dots) EXPECT_EQ(dot->colour.a, 0);
}

TEST_F(PathObjectTest, TheDotsJoinAndLeaveTheScreenWithTheRoute) {
  const Handle<PathObject> route = PathObject::Make(Route({{0, 0}, {100, 0}}), {100000.0f, 100000.0f});
  level->AddObject(route);
  // The route itself and its three dots, at 0, 40 and 80 px. Removing the route has to take the
  // dots off too, or they would stay on the level without an owner.
  EXPECT_EQ(level->objects.Count(), 4);
  level->RemoveObject(route);
  EXPECT_EQ(level->objects.Count(), 0);
}

}  // namespace
