// Game::Task: the route planning of a step (enter points, re-planning, ferries, splines).
#include "game/actors/task.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/actors/ferry_link.h"
#include "game/buildings/druid_hut.h"
#include "game/objects/sheep_end_zone.h"
#include "game/objects/shuttle_station.h"
#include "game/templates/editor_registry.h"
#include "runtime/error.h"
#include "tests/game/actors/actor_fixture.h"

namespace {

using actor_test::ActorFixture;
using actor_test::kStep;
using actor_test::TestActor;
using level_test::IntPoint;
using Game::OrientedPoint;

// A ferry that counts the walkers it is asked to take and may do something meanwhile.
class TestFerry final : public Game::MapObject, public Game::FerryLink {
 public:
  // Records the walker before anything else, then refuses it. Since it never takes a passenger,
  // the length of asked is simply the number of boarding requests. The append comes ahead of the
  // callback, so a request made from within the callback would be counted as well.
  bool TryBoard(Handle<Game::GameObject> walker) override {
    asked.Append(walker);
    if (duringBoarding) duringBoarding();
    return false;
  }
  void ReleasePassenger() override {}
  const String& ForwardSplineName() const override { return forward; }
  const String& BackSplineName() const override { return back; }

  Array<Handle<Game::GameObject>> asked;
  std::function<void()> duringBoarding;
  String forward = "ferry_shuttle_forward";
  String back = "ferry_shuttle_back";
};

// A step of `walker` to `target`, planned.
Handle<Game::Task> Planned(TestActor& walker, const Handle<Game::MapObject>& target) {
  // The walker comes in as a plain reference, so a counted handle is rebuilt from its own index in
  // the handle table. The step is planned but not queued on the walker, so a test can look at the
  // path without the walker setting off.
  Handle<Game::Task> step = Game::MakeTargetTask(Handle<Game::ActiveObject>::FromIndexCounted(walker.selfIndex), target);
  step->PlanPath();
  return step;
}

// Needs a path with at least one waypoint: on an empty one the index would be -1. Callers whose
// route may fail check IsEmpty instead.
PathWaypoint Last(const Game::Task& step) { return step.path[step.path.Count() - 1]; }

// ---- Enter points.

TEST_F(ActorFixture, WalkersSpreadOverFreeEnterPointsAndShareOnlyWhenAllAreTaken) {
  // The two enter points lie at x 450 and 550. From x 100 the ways are 350 and 450 long, so the
  // first walker takes index 0. From x 120 index 0 would still be nearer, 330 against 430, but it
  // is held and the second walker gets index 1. With both held, holding no longer counts and the
  // third walker, at x 140, gets the shorter way again.
  MakeMap();
  Handle<Game::MapObject> stone = Target(500, 300, {{-50, 0, 2}, {50, 0, 6}});
  ASSERT_EQ(stone->enterPointTaken.Count(), 2) << "one place per enter point once on the level";
  Handle<TestActor> a = Actor(100, 300);
  Handle<TestActor> b = Actor(120, 300);
  Handle<TestActor> c = Actor(140, 300);
  Handle<Game::Task> first = Planned(*a, stone);
  Handle<Game::Task> second = Planned(*b, stone);
  EXPECT_EQ(first->enterPointIndex, 0);
  EXPECT_EQ(first->facing, 2);
  // The enter point's offset is added to the target's position: 500 - 50 = 450. The last field is
  // the spline link, and -1 marks a waypoint that is not on a spline.
  EXPECT_EQ(Last(*first), (PathWaypoint{450, 300, 1, -1}));
  EXPECT_EQ(second->enterPointIndex, 1) << "the nearer one is held";
  EXPECT_EQ(second->facing, 6);
  EXPECT_EQ(stone->enterPointTaken[0], 1);
  EXPECT_EQ(stone->enterPointTaken[1], 1);
  EXPECT_EQ(Planned(*c, stone)->enterPointIndex, 0) << "all held: the shortest is shared";

  // Re-planning keeps the point, even when the other has become nearer.
  a->x = 900;
  // From x 900 the point at 550 is 350 away and the held one at 450 is 450 away. A fresh choice
  // would therefore switch to index 1. Keeping the index leaves the counts in enterPointTaken
  // matched to the walkers that hold them.
  first->PlanPath();
  EXPECT_EQ(first->enterPointIndex, 0);
  EXPECT_EQ(Last(*first), (PathWaypoint{450, 300, 1, -1}));

  // Equal lengths: the lower index.
  Handle<Game::MapObject> well = Target(500, 600, {{0, 50, 0}, {0, -50, 4}, {0, 50, 0}});
  // It stands in the middle of the well's points at y 650, 550 and 650, so the three ways are 50
  // pixels long and only the index can decide.
  Handle<TestActor> d = Actor(500, 600);
  EXPECT_EQ(Planned(*d, well)->enterPointIndex, 0);

  // A target without enter points gives an empty path; one without a level, too.
  EXPECT_TRUE(Planned(*d, Target(700, 700, {}))->path.IsEmpty());
}

// Planning a step normally counts the chosen enter point as taken. These three kinds of target are
// exempt, so any number of walkers may head for the same point without pushing one another to a
// different one.
TEST_F(ActorFixture, TheMainBuildingADruidHutAndASheepEndZoneKeepNoPlaces) {
  MakeMap();
  Game::EditorRegistry registry;  // a building's effects find their placements in it
  Game::gEditorRegistry = &registry;
  Handle<Game::MapObject> building = Place<Game::MapObject>(Template<Game::MainBuildingEditor>({{0, 0, 4}}), 500, 300);
  // The exemption goes by identity, not by template. The object named other below uses the same
  // kind of template but is not the level's main building, so its place is counted.
  level->mainBuilding = building;
  Handle<Game::MapObject> hut = Place<Game::DruidHut>(Template<Game::DruidHutEditor>({{0, 0, 4}}), 300, 300);
  Handle<Game::MapObject> zone = Place<Game::SheepEndZone>(Template<Game::SheepEndZoneEditor>({{0, 0, 4}}), 700, 300);
  Handle<Game::MapObject> other = Place<Game::MapObject>(Template<Game::MainBuildingEditor>({{0, 0, 4}}), 600, 500);
  Handle<TestActor> walker = Actor(100, 100);
  struct Case {
    Handle<Game::MapObject> target;
    uint8_t held;
  };
  // One walker plans toward four targets that have a single enter point apiece, so the index is 0
  // whether or not the place is counted. Only enterPointTaken tells the cases apart.
  for (const Case& c : {Case{building, 0}, Case{hut, 0}, Case{zone, 0}, Case{other, 1}}) {
    const Handle<Game::Task> step = Planned(*walker, c.target);
    EXPECT_EQ(step->enterPointIndex, 0);
    EXPECT_EQ(c.target->enterPointTaken[0], c.held) << c.target->objectTemplate->GetTypeId();
  }
  EXPECT_EQ(Handle<Game::DruidHut>::DynamicCast(hut)->isBuilding, 1);
  // The registry is a local of this test. The global pointer has to be cleared before it goes out
  // of scope, or it would be left pointing at a dead object.
  Game::gEditorRegistry = nullptr;
}

// A step that finds no route is not dropped. It stays in its walking state with an empty path, and
// a later refresh of the map plans it again without the walker asking.
TEST_F(ActorFixture, AWalkingStepWithoutARouteWaitsForARefreshThatFindsOne) {
  MakeMap();
  Game::TreeEditor& fence = Template<Game::TreeEditor>();
  // Blocked points every 10 pixels match the size of a walk cell, so the fence has no gap to slip
  // through. It stands at x 300, between the walker at 100 and its target at 500.
  for (int32_t y = 0; y < 768; y += 10) fence.blockedPoints[0].Append(IntPoint{0, y});
  Handle<Game::GameObject> wall = Place(fence, 300, 0);  // column 29, top to bottom
  // The map was made before the fence was placed, so it is refreshed here, before the walker plans
  // anything.
  map->Refresh(false, false);
  Handle<TestActor> walker = Actor(100, 300);
  Handle<Game::MapObject> target = Target(500, 300, {{0, 0, 2}});
  Handle<Game::Task> step;
  // The step is taken out of the composing callback so that the test can watch its path while the
  // walker runs it.
  Run(*walker, [&](TestActor& a) { step = a.AddStepTo(target); });
  for (int i = 0; i < 5; ++i) walker->Update(kStep);
  EXPECT_EQ(walker->x, 100.0f) << "no route: it waits";
  EXPECT_TRUE(step->walking);
  EXPECT_TRUE(step->path.IsEmpty());

  wall->variant = 1;  // the fence is cleared: a set without points
  // Variant 1 selects the second set of blocked points, which was left empty, so this refresh
  // frees column 29 and the waiting step gets its route within the same call.
  map->Refresh(true, false);
  ASSERT_FALSE(step->path.IsEmpty()) << "the refresh planned it anew";
  walker->Update(kStep);
  EXPECT_GT(walker->x, 100.0f);
}

TEST_F(ActorFixture, ARouteFromAShutInCellStartsFromTheNearestReachableOneForTheMainBuildingOrASheep) {
  // A pocket at (30, 20) of kind 0 two cells deep with a gap on its right.
  std::vector<std::string> rows(40, std::string(kGridColumns, '.'));
  // Blocks the square of columns 28 to 32 and rows 18 to 22 except for its middle cell, where the
  // actors at (305, 205) stand.
  for (int32_t r = 18; r <= 22; ++r) {
    for (int32_t c = 28; c <= 32; ++c) {
      if (r != 20 || c != 30) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
    }
  }
  // Opens a cell of the outer ring only. Its neighbour (31, 20) in the inner ring is still
  // blocked, so the middle stays shut in although a free cell lies two columns away.
  rows[20][32] = '.';
  MakeMap(rows);
  Handle<Game::MapObject> home = Place<Game::MapObject>(Template<Game::MainBuildingEditor>({{0, 0, 4}}), 600, 100);
  level->mainBuilding = home;
  map->Refresh(true, false);
  Handle<Game::MapObject> field = Target(600, 400, {{0, 0, 4}});

  // The sheep's template is looked up through the global registry, so it has to be installed
  // before the sheep is made.
  Game::EditorRegistry registry;
  Game::gEditorRegistry = &registry;
  // Any actor on the sheep's template walks by the sheep's rules.
  Handle<TestActor> sheep = Actor(305, 205, Game::GetOrCreateEditor<Game::SheepEditor>("Objects\\Sheep"));
  EXPECT_TRUE(Game::IsSheep(sheep));
  Handle<TestActor> walker = Actor(305, 205);
  EXPECT_FALSE(Game::IsSheep(walker));
  // An empty handle is accepted and is no sheep, so callers may ask without checking for null
  // first.
  EXPECT_FALSE(Game::IsSheep({}));

  // Toward the main building the fallback already works for an ordinary walker at the first
  // planning. Toward the field the same walker, from the same cell, gets nothing.
  EXPECT_FALSE(Planned(*walker, home)->path.IsEmpty()) << "to the main building: from the nearest reachable cell";
  EXPECT_TRUE(Planned(*walker, field)->path.IsEmpty());
  struct Case {
    Handle<Game::ActiveObject> owner;
    bool routed;  // re-planned to the chosen point
  };
  for (const Case& c : {Case{sheep, true}, Case{walker, false}}) {
    Handle<Game::Task> step = Game::MakeTargetTask(c.owner, field);
    step->PlanPath();
    EXPECT_TRUE(step->path.IsEmpty()) << "first planning: no fallback";
    // The failed planning leaves the step without a route. Setting an enter point by hand makes
    // the next call a re-planning to a chosen point, and there the fallback applies to a sheep but
    // still not to an ordinary walker.
    step->enterPointIndex = 0;
    step->PlanPath();
    EXPECT_EQ(!step->path.IsEmpty(), c.routed);
    // The facing is taken from the chosen enter point, so it is set even for the walker whose path
    // stays empty.
    EXPECT_EQ(step->facing, 4);
  }
  // The sheep uses a template obtained while this registry was installed, so it leaves the level
  // before the registry goes away.
  level->RemoveObject(sheep);
  Game::gEditorRegistry = nullptr;
}

// ---- Ferries.

TEST_F(ActorFixture, ARouteOverAFerrysSplinesAsksThatFerryOnce) {
  // Two rivers, the ferry's forward spline over the first and its back spline over the second.
  AddSpline("ferry_shuttle_forward", {{200, 300}, {400, 300}});
  AddSpline("ferry_shuttle_back", {{600, 300}, {800, 300}});
  AddSpline("bridge_elsewhere", {{200, 600}, {400, 600}});
  std::string row(kGridColumns, '.');
  // Both rivers run through the full height of the grid, so the way from x 100 to x 900 has to use
  // two splines. A ferry asked per spline rather than per route would show up as two requests.
  row[30] = row[70] = '#';
  MakeMap(std::vector<std::string>(kGridRows, row));
  Handle<TestFerry> ferry = Place<TestFerry>(Template<Game::ShuttleStationEditor>(), 500, 100);
  Handle<TestFerry> stranger = Place<TestFerry>(Template<Game::ShuttleStationEditor>(), 500, 120);
  // This one's spline also crosses the first river, but 300 pixels further down and off the chosen
  // route, so it must not be asked.
  stranger->forward = "bridge_elsewhere";
  stranger->back = "";
  Handle<TestActor> walker = Actor(100, 300);
  Handle<Game::Task> step = Planned(*walker, Target(900, 300, {{0, 0, 4}}));
  ASSERT_FALSE(step->path.IsEmpty());
  // The ferry refused, yet the path above is not empty: the answer to a boarding request does not
  // cancel the planned route.
  ASSERT_EQ(ferry->asked.Count(), 1) << "asked once for both of its splines";
  EXPECT_EQ(ferry->asked[0], walker);
  EXPECT_TRUE(stranger->asked.IsEmpty());
}

TEST_F(ActorFixture, TheMapListsTheFerriesThatJoinTheLevelAndAFerryTakenOffLeavesTheList) {
  AddSpline("ferry_shuttle_forward", {{200, 300}, {400, 300}});
  std::string row(kGridColumns, '.');
  row[30] = '#';
  MakeMap(std::vector<std::string>(kGridRows, row));
  Handle<TestFerry> ferry = Place<TestFerry>(Template<Game::ShuttleStationEditor>(), 500, 100);
  // It is the same C++ class and offers the same ferry interface. Only its template differs, so
  // the map's list goes by the template's type.
  Handle<TestFerry> otherKind = Place<TestFerry>(Template(), 500, 120);  // not of the ferry's type
  Target(600, 100, {{0, 0, 4}});
  ASSERT_EQ(map->ferries.Count(), 1);
  EXPECT_EQ(map->ferries[0], ferry);

  Handle<TestActor> walker = Actor(100, 300);
  const Handle<Game::MapObject> across = Target(900, 300, {{0, 0, 4}});
  ASSERT_FALSE(Planned(*walker, across)->path.IsEmpty());
  EXPECT_EQ(ferry->asked.Count(), 1);
  EXPECT_TRUE(otherKind->asked.IsEmpty());

  level->RemoveObject(ferry);
  EXPECT_TRUE(map->ferries.IsEmpty());
  // The spline stays on the map without its ferry, so the river can still be crossed; only the
  // request disappears.
  ASSERT_FALSE(Planned(*walker, across)->path.IsEmpty());
  EXPECT_EQ(ferry->asked.Count(), 1) << "off the level, never asked again";
}

TEST_F(ActorFixture, BoardingAFerryReplansWithoutTouchingThePathBeingPlanned) {
  AddSpline("ferry_shuttle_forward", {{400, 300}, {600, 300}});
  MakeMap(std::vector<std::string>(kGridRows, std::string(50, '.') + "#" + std::string(51, '.')));
  Game::ShuttleStationEditor& ferryTemplate = Template<Game::ShuttleStationEditor>();
  Handle<Game::ShuttleStation> ferry = Place<Game::ShuttleStation>(ferryTemplate, 500, 100);
  ferry->forwardSplineName = "ferry_shuttle_forward";
  ferry->backSplineName = "ferry_shuttle_back";  // none on this level
  Game::ObjectEditor& body = Template();
  // Puts the hot spot at half the width and the full height: 20 * 0.5 = 10 and 40 * 1 = 40. The
  // walker at (90, 260) thus stands on (100, 300), level with the spline.
  body.HotSpotX = 0.5f;
  body.HotSpotY = 1.0f;
  Handle<TestActor> walker = Actor(90, 260, &body);
  walker->width = 20;
  walker->height = 40;  // hot spot (100, 300)
  Handle<Game::Task> step = Game::MakeTargetTask(walker, Target(800, 300, {{0, 0, 4}}));
  // Being listed here makes the step one that a re-plan reaches. Boarding during PlanPath can thus
  // lead back into the same step, which is the case under test.
  map->walkingTasks.Append(step);  // as a sheep plans its own walk
  step->PlanPath();

  EXPECT_EQ(ferry->passenger, walker);
  // Boarding reserves the spline's link for this one walker by its handle index. Releasing the
  // passenger sets it back to -1.
  EXPECT_EQ(map->FindSpline("ferry_shuttle_forward")->link.allowedWalker, walker.Index());
  // Every waypoint is a position of the walker once: the goal less the hot-spot offset (10, 40).
  EXPECT_EQ(Last(*step), (PathWaypoint{790, 260, 1, -1}));
  // This level has a single spline, link 0. A nested planning that wrote into the path still being
  // built could add its waypoint a second time, hence the count.
  int32_t onSpline = 0;
  for (const PathWaypoint& w : step->path) onSpline += w.linkId == 0;
  EXPECT_EQ(onSpline, 1);
  EXPECT_FALSE(ferry->TryBoard(Create<TestActor>())) << "one passenger at a time";

  map->RemoveTask(step);  // else the release's re-plan would board the walker again
  ferry->ReleasePassenger();
  EXPECT_EQ(ferry->passenger, nullptr);
  EXPECT_EQ(map->FindSpline("ferry_shuttle_forward")->link.allowedWalker, -1);
}

TEST_F(ActorFixture, ARefreshAskedForDuringAnotherRunsAsOneMorePassAfterIt) {
  AddSpline("ferry_shuttle_forward", {{400, 300}, {600, 300}});
  MakeMap(std::vector<std::string>(kGridRows, std::string(50, '.') + "#" + std::string(51, '.')));
  Handle<TestFerry> ferry = Place<TestFerry>(Template<Game::ShuttleStationEditor>(), 500, 100);
  Game::TreeEditor& rock = Template<Game::TreeEditor>();
  rock.blockedPoints[0].Append(IntPoint{0, 0});
  Handle<Game::GameObject> stone = Place(rock, 200, 600);  // cell (19, 59)
  // Variant 1 has no blocked points, so cell (19, 59) starts free and can only become blocked
  // through the refresh asked for during boarding.
  stone->variant = 1;  // not blocking yet
  Handle<TestActor> walker = Actor(100, 300);
  Handle<Game::Task> step = Game::MakeTargetTask(walker, Target(800, 300, {{0, 0, 4}}));
  map->walkingTasks.Append(step);

  // Starts as true so that the check below fails if the callback never runs.
  bool blockedDuringBoarding = true;
  bool boarded = false;
  ferry->duringBoarding = [&] {
    // Only the first boarding asks for a refresh. The extra pass plans the step and boards again,
    // so without this flag one pass after another would be requested.
    if (std::exchange(boarded, true)) return;
    stone->variant = 0;
    map->Refresh(true, false);
    blockedDuringBoarding = Blocked(19, 59);
  };
  map->Refresh(true, false);  // re-plans the step, whose route boards the ferry
  // The step was not planned beforehand, so both requests come from refreshes: one in the first
  // pass, where the callback frees variant 0 and asks again, and one in the pass that follows.
  EXPECT_EQ(ferry->asked.Count(), 2) << "the first pass and the one after it each plan the step";
  EXPECT_FALSE(blockedDuringBoarding) << "not run inside the pass that asked for it";
  EXPECT_TRUE(Blocked(19, 59)) << "but right after it";
}

// ---- Splines.

TEST_F(ActorFixture, ReplanningOnASplineFinishesItFirstOrTurnsRoundInPlace) {
  AddSpline("bridge", {{400, 300}, {600, 300}});
  MakeMap(std::vector<std::string>(kGridRows, std::string(50, '.') + "#" + std::string(51, '.')));
  Handle<TestActor> walker = Actor(480, 300);
  // Puts the walker 80 pixels along a spline 200 long, heading for its end at x 600, just before
  // the river at column 50. Code 0 means the first spline walked forward.
  const auto onTheBridge = [&] {
    walker->spline = map->FindSpline("bridge");
    walker->splineCode = 0;
    walker->splineWaypoint = {600, 300, 1, 0};
    walker->splineDistance = 80.0f;
  };

  onTheBridge();
  Handle<Game::Task> ahead = Planned(*walker, Target(700, 300, {{0, 0, 4}}));
  ASSERT_GE(ahead->path.Count(), 2);
  EXPECT_EQ(ahead->path[0], (PathWaypoint{600, 300, 1, 0})) << "the bridge's end first";
  EXPECT_EQ(walker->splineCode, 0);
  EXPECT_EQ(walker->splineDistance, 80.0f);

  // Set up again from scratch, so that the second planning does not depend on what the first one
  // left on the walker.
  onTheBridge();
  Handle<Game::Task> back = Planned(*walker, Target(300, 300, {{0, 0, 4}}));
  ASSERT_FALSE(back->path.IsEmpty());
  // A link walked backward is its forward number plus 10000, so spline 0 becomes 10000.
  EXPECT_EQ(back->path[0].linkId, 10000) << "the same bridge, walked back";
  EXPECT_EQ(walker->splineCode, 10000);
  // The distance is measured from the end the walk started at. Turning round on 200 pixels changes
  // 80 into 120 while the walker's position stays the same.
  EXPECT_FLOAT_EQ(walker->splineDistance, 200.0f - 80.0f) << "turned round where it stands";

  // Walking on: along the bridge back toward its first point, turned west.
  walker->runningTasks.Append(Game::MakeStepTask(walker));
  walker->runningTasks[0]->steps.Append(back);
  // The step is already planned and is marked as started, so Update goes on walking it along the
  // spline.
  back->started = 1;
  walker->Update(kStep);
  // One update walks 175 pixels a second for 0.017 s, which is 2.975. Walked backward, the
  // distance counts from x 600, so 122.975 along gives x 477.025, slightly west of the 480 it
  // turned at.
  EXPECT_NEAR(walker->x, 600.0f - (120.0f + 2.975f), 0.01f);
  EXPECT_EQ(walker->direction, 6);
}

}  // namespace
