// Game::LevelMap: blocked and reachable cells, spline links, routes.
#include "engine/platform/sys_folders_testing.h"
#include "game/actors/level_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/actors/active_object.h"
#include "runtime/error.h"
#include "tests/engine/app/engine_env.h"
#include "tests/game/actors/level_fixture.h"

namespace {

using level_test::IntPoint;
using level_test::LevelFixture;
using map_grid_test::Centre;

// A walker whose busy flag the test sets.
class TestWalker final : public Game::ActiveObject {
 public:
  bool IsBusy() const override { return busy; }
  bool busy = false;
};

std::vector<GridCellPos> BlockedCells(const std::vector<uint8_t>& flags) {
  std::vector<GridCellPos> cells;
  for (int32_t i = 0; i < static_cast<int32_t>(flags.size()); ++i) {
    if (flags[static_cast<size_t>(i)] & kCellBlocked) cells.push_back({i % kGridColumns, i / kGridColumns});
  }
  return cells;
}

// Rows of `width` cells of '.', with `c` at the given columns of each.
std::vector<std::string> Rows(int32_t count, std::initializer_list<std::pair<int32_t, char>> marks = {}) {
  std::string row(kGridColumns, '.');
  for (const auto& [column, c] : marks) row[static_cast<size_t>(column)] = c;
  return std::vector<std::string>(static_cast<size_t>(count), row);
}

// ---- Blocked cells.

TEST_F(LevelFixture, AnObjectBlocksTheCellsOfItsOwnVariantOnly) {
  MakeMap();
  Game::TreeEditor& tree = Template<Game::TreeEditor>();  // two sets
  tree.blockedPoints[0].Append(IntPoint{0, 0});
  tree.blockedPoints[0].Append(IntPoint{15, 0});
  tree.blockedPoints[1].Append(IntPoint{0, 30});
  Handle<Game::GameObject> object = Place(tree, 100.7f, 200.2f);  // stamped from (100, 200)
  ASSERT_EQ(map->blockers.Count(), 1);

  struct Case {
    uint32_t variant;
    std::vector<GridCellPos> cells;
  };
  const Case cases[] = {
      {0, {{9, 19}, {11, 19}}},
      {1, {{9, 22}}},
      {2, {}},  // no set for it: blocks nothing (cleared road obstacles switch to such a variant)
      {7, {}},
  };
  for (const Case& c : cases) {
    object->variant = c.variant;
    std::vector<uint8_t> flags(kGridCellCount, kCellReachable);
    map->MarkBlockedCells(flags, map->blockers);
    EXPECT_EQ(BlockedCells(flags), c.cells) << "variant " << c.variant;
    EXPECT_TRUE(std::all_of(flags.begin(), flags.end(), [](uint8_t f) { return f & kCellReachable; }))
        << "the reachable bit stays";
  }

  // A flag array of another size is left alone.
  std::vector<uint8_t> wrong(100, 0xAA);
  map->MarkBlockedCells(wrong, map->blockers);
  EXPECT_EQ(wrong, std::vector<uint8_t>(100, 0xAA));

  // A template without blocked points does not block and is not listed.
  Place(Template(), 10, 10);
  EXPECT_EQ(map->blockers.Count(), 1);
}

TEST_F(LevelFixture, PointsOutsideTheWorldBlockNoCell) {
  MakeMap();
  Game::BushEditor& bush = Template<Game::BushEditor>();
  // Just left of and above the world (-0.5 and -0.1 of a cell: floored, not truncated to 0), the
  // last cell, and just past the right and bottom edges.
  for (IntPoint p : {IntPoint{-5, 20}, IntPoint{20, -1}, IntPoint{-11, -11}, IntPoint{1023, 767},
                     IntPoint{1025, 20}, IntPoint{20, 770}, IntPoint{0, 0}}) {
    bush.blockedPoints[0].Append(p);
  }
  Place(bush, 0, 0);
  map->Refresh(false, false);
  std::vector<uint8_t> flags(map->cellFlags.begin(), map->cellFlags.end());
  EXPECT_EQ(BlockedCells(flags), (std::vector<GridCellPos>{{0, 0}, {101, 75}}));
}

// ---- Reachability.

TEST_F(LevelFixture, RefreshFloodsFromTheMainBuildingsDoorAndMarksTrackedObjects) {
  // A pocket at columns 41..43, rows 11..13 inside a ring of kind 0.
  std::vector<std::string> rows = Rows(16);
  for (int32_t i = 40; i <= 44; ++i) rows[10][static_cast<size_t>(i)] = rows[14][static_cast<size_t>(i)] = '#';
  for (int32_t r = 10; r <= 14; ++r) rows[static_cast<size_t>(r)][40] = rows[static_cast<size_t>(r)][44] = '#';
  MakeMap(rows);
  PlaceMainBuilding(100, 100, {0, 60, 4});  // door in cell (9, 15)
  Game::TreeEditor& wall = Template<Game::TreeEditor>();
  wall.blockedPoints[0].Append(IntPoint{0, 0});
  Place(wall, 300, 300);  // blocks cell (29, 29)

  Game::TreeEditor& tracked = Template<Game::TreeEditor>({{0, 0, 4}, {300, 0, 4}});
  Handle<Game::GameObject> halfIn = Place(tracked, 420, 120);  // first point in the pocket, second outside
  Handle<Game::GameObject> inside = Place(Template<Game::TreeEditor>({{0, 0, 4}, {10, 0, 4}}), 420, 120);
  Handle<Game::GameObject> untracked = Place(Template({{0, 0, 4}}), 600, 600);
  ASSERT_EQ(map->reachTracked.Count(), 4) << "the main building, the wall and the two trees";
  inside->reachable = 1;

  map->Refresh(true, false);
  EXPECT_TRUE(Reachable(9, 15));
  EXPECT_TRUE(Reachable(101, 75));
  EXPECT_TRUE(Reachable(0, 0));
  EXPECT_FALSE(Reachable(42, 12)) << "the enclosed pocket";
  EXPECT_FALSE(Reachable(40, 12)) << "its wall";
  EXPECT_FALSE(Reachable(29, 29)) << "a blocked cell";
  EXPECT_TRUE(Blocked(29, 29));
  int32_t count = 0;
  for (uint8_t f : map->cellFlags) count += (f & kCellReachable) != 0;
  EXPECT_EQ(count, kGridCellCount - 25 - 1) << "every cell but the pocket, its wall and the blocked one";

  EXPECT_EQ(halfIn->reachable, 1) << "the second enter point lands outside";
  EXPECT_EQ(inside->reachable, 0);
  EXPECT_EQ(untracked->reachable, 0) << "not tracked: never written";

  // Without replanning only the blocked cells are stamped again.
  wall.blockedPoints[0].Append(IntPoint{10, 0});
  map->Refresh(false, false);
  EXPECT_TRUE(Blocked(30, 29));
  EXPECT_TRUE(Reachable(30, 29)) << "the reachable bit waits for a full refresh";
}

TEST_F(LevelFixture, WithoutAMainBuildingOrItsDoorNothingIsReachable) {
  MakeMap();
  Handle<Game::GameObject> tracked = Place(Template<Game::TreeEditor>({{0, 0, 4}}), 200, 200);
  map->Refresh(true, false);
  EXPECT_TRUE(std::none_of(map->cellFlags.begin(), map->cellFlags.end(), [](uint8_t f) { return f & kCellReachable; }));
  EXPECT_EQ(tracked->reachable, 0);

  // A main building whose template has no enter point: said once, and counted as none.
  Handle<Game::GameObject> building = Place(Template<Game::MainBuildingEditor>(), 100, 100);
  level->mainBuilding = building;
  testing_support::LogCapture log;
  EXPECT_NO_THROW(map->Refresh(true, false));
  EXPECT_NO_THROW(map->Refresh(true, false));
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("no enter point"));
  EXPECT_TRUE(std::none_of(map->cellFlags.begin(), map->cellFlags.end(), [](uint8_t f) { return f & kCellReachable; }));
}

TEST_F(LevelFixture, AFerryLinkJoinsTheFarBankOnlyWhileItsPassengerIsFree) {
  // A river of kind 0 at column 50; a ferry spline across it.
  AddSpline("ferry_shuttle_forward", {{400, 300}, {500, 320}, {600, 300}}, true);
  MakeMap(Rows(kGridRows, {{50, '#'}}));
  PlaceMainBuilding(100, 100, {0, 0, 4});
  Handle<Game::GameObject> farSide = Place(Template<Game::TreeEditor>({{0, 0, 4}}), 800, 300);
  Handle<Game::Spline> ferry = map->FindSpline("ferry_shuttle_forward");
  ASSERT_TRUE(ferry);
  Handle<TestWalker> passenger = Create<TestWalker>();

  struct Case {
    const char* what;
    int32_t allowed;  // 0: the passenger's slot
    bool busy;
    uint8_t reachable;
  };
  const Case cases[] = {
      {"open to every walker", -1, false, 1},
      {"kept for a free passenger", 0, false, 1},
      {"kept for a busy passenger", 0, true, 0},
      {"kept for a slot that holds no walker", 65000, false, 0},
  };
  for (const Case& c : cases) {
    ferry->link.allowedWalker = c.allowed == 0 ? passenger.Index() : c.allowed;
    passenger->busy = c.busy;
    map->Refresh(true, false);
    EXPECT_EQ(farSide->reachable, c.reachable) << c.what;
    EXPECT_EQ(Reachable(80, 30), c.reachable == 1) << c.what;
  }

  // A switched-off spline joins nothing.
  ferry->link.allowedWalker = -1;
  map->SetSplineEnabled("ferry_shuttle_forward", false);
  EXPECT_EQ(farSide->reachable, 0);
  map->SetSplineEnabled("ferry_shuttle_forward", true);
  EXPECT_EQ(farSide->reachable, 1);
}

// The cells a plain flood over the grid's own neighbours reaches from `start` (links usable from
// anywhere, one kept for a walker only while that walker is free), as the reachable bits should be.
std::vector<uint8_t> PlainFlood(MapGrid& grid, CellFlagView flags, GridCellPos start) {
  std::vector<uint8_t> reached(kGridCellCount, 0);
  grid.ClearSearchMarks();
  std::vector<const MapGridCell*> open{&grid.CellAt(start.column, start.row)};
  grid.SetMarks(*open[0], MapGrid::kMarkClosed);
  while (!open.empty()) {
    const MapGridCell* cell = open.back();
    open.pop_back();
    reached[static_cast<size_t>(cell->row * kGridColumns + cell->column)] = 1;
    for (int32_t i = 0; i < MapGrid::NeighbourCount(*cell); ++i) {
      int32_t walker = -1;
      if (i >= 8) {
        walker = cell->links[i - 8].state->allowedWalker;
        if (walker != -1) {
          const auto* keeper = dynamic_cast<const Game::ActiveObject*>(HandleTable::Object(walker));
          if (!keeper || keeper->IsBusy()) continue;
        }
      }
      const GridStep step = grid.Neighbour(*cell, flags, i, walker, false);
      if (!step.cell) continue;
      grid.SetMarks(*step.cell, MapGrid::kMarkClosed);
      open.push_back(step.cell);
    }
  }
  return reached;
}

// Whatever the walls, blocked cells and splines across a wall (one way, switched off, kept for a free
// or a busy walker), and with the door on a cell nobody may enter.
TEST_F(LevelFixture, TheReachableCellsAreThoseAPlainFloodReachesOnRandomMaps) {
  // A wall down the middle; these splines cross it, each switched on or off at random.
  const char* const crossings[] = {"open", "one_way", "kept_free", "kept_busy"};
  AddSpline("open", {{100, 700}, {500, 650}, {900, 700}});
  AddSpline("one_way", {{900, 60}, {100, 60}}, true);
  AddSpline("kept_free", {{400, 100}, {620, 700}});
  AddSpline("kept_busy", {{200, 200}, {800, 500}});
  Handle<TestWalker> free = Create<TestWalker>();
  Handle<TestWalker> busy = Create<TestWalker>();
  busy->busy = true;
  std::mt19937 random(7150);
  const auto uniform = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
  Game::TreeEditor& blocker = Template<Game::TreeEditor>();
  for (int32_t dx = 0; dx < 40; dx += 10) blocker.blockedPoints[0].Append(IntPoint{dx, 0});

  for (int32_t round = 0; round < 24; ++round) {
    std::vector<std::string> rows(kGridRows, std::string(kGridColumns, '.'));
    for (std::string& row : rows) row[50] = '#';
    for (int32_t wall = 0; wall < 12; ++wall) {
      // Long thin walls, across or down, with a gap now and then.
      const bool across = uniform(0, 1) == 0;
      const int32_t column = uniform(0, 101), row = uniform(0, 75), length = uniform(10, 80);
      for (int32_t k = 0; k < length; ++k) {
        const int32_t c = across ? column + k : column, r = across ? row : row + k;
        if (c < kGridColumns && r < kGridRows && uniform(0, 19) != 0) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
      }
    }
    // Every other round the door stands on a wall.
    const int32_t doorColumn = uniform(0, 101), doorRow = uniform(0, 75);
    rows[static_cast<size_t>(doorRow)][static_cast<size_t>(doorColumn)] = round % 2 ? '#' : '.';
    MakeMap(rows);
    for (const char* name : crossings) map->SetSplineEnabled(String(name), uniform(0, 2) == 0);
    map->FindSpline("kept_free")->link.allowedWalker = free.Index();
    map->FindSpline("kept_busy")->link.allowedWalker = busy.Index();
    for (int32_t i = 0; i < 20; ++i) Place(blocker, static_cast<float>(uniform(0, 1000)), static_cast<float>(uniform(0, 760)));
    const MapGrid::Point doorPoint = map_grid_test::Centre(doorColumn, doorRow);
    PlaceMainBuilding(static_cast<float>(doorPoint.x), static_cast<float>(doorPoint.y), Game::OrientedPoint{0, 0, 4});
    map->Refresh(true, false);

    std::vector<uint8_t> reachable(kGridCellCount, 0);
    int32_t count = 0;
    for (int32_t i = 0; i < kGridCellCount; ++i) {
      reachable[static_cast<size_t>(i)] = (map->cellFlags[i] & kCellReachable) != 0 ? 1 : 0;
      count += reachable[static_cast<size_t>(i)];
    }
    EXPECT_EQ(reachable, PlainFlood(*map->grid, map->Flags(), {doorColumn, doorRow})) << "round " << round;
    EXPECT_GT(count, 0);
  }
  free = busy = nullptr;
}

// ---- Routes.

TEST_F(LevelFixture, ARouteStartsAfterTheWalkersHotSpotAndIsSmoothedFromThere) {
  MakeMap();
  Game::ObjectEditor& body = Template();
  body.HotSpotX = 0.5f;
  body.HotSpotY = 1.0f;
  Handle<Game::GameObject> walker = Place(body, 100.6f, 50.0f);
  walker->width = 20;
  walker->height = 40;  // hot spot (110, 90)

  Array<PathWaypoint> route;
  ASSERT_TRUE(map->FindRoute(*walker, {300, 90}, route, false));
  // The search's cells from (110, 90) lie on one line: smoothed from the walker, only the goal is
  // left (smoothed from the first cell centre instead, that centre would stay).
  ASSERT_EQ(route.Count(), 1);
  EXPECT_EQ(route[0], (PathWaypoint{300, 90, 1, -1}));

  // Standing on a cell that became blocked does not stop it.
  Game::TreeEditor& rock = Template<Game::TreeEditor>();
  rock.blockedPoints[0].Append(IntPoint{0, 0});
  rock.blockedPoints[0].Append(IntPoint{100, 0});
  Place(rock, 110, 90);
  map->Refresh(false, false);
  ASSERT_TRUE(Blocked(10, 8));
  route.Clear();
  EXPECT_TRUE(map->FindRoute(*walker, {300, 200}, route, false));
  EXPECT_EQ(route[route.Count() - 1], (PathWaypoint{300, 200, 1, -1}));
  // A blocked goal does.
  route.Clear();
  EXPECT_FALSE(map->FindRoute(*walker, {205, 85}, route, false));
  EXPECT_TRUE(route.IsEmpty());
}

TEST_F(LevelFixture, AWalkerOnASplineRoutesFromTheSplinesEnd) {
  MakeMap(Rows(kGridRows, {{50, '#'}}));
  Game::ObjectEditor& body = Template();
  body.HotSpotX = 0.5f;
  body.HotSpotY = 1.0f;
  Handle<TestWalker> walker = Place<TestWalker>(body, 100, 100);
  walker->width = 20;
  walker->height = 40;
  Array<PathWaypoint> route;
  EXPECT_FALSE(map->FindRoute(*walker, {700, 300}, route, false)) << "the river is in the way";

  walker->spline = Game::Spline::CreateFromPoints(AddSpline("bridge", {{100, 100}, {600, 100}}));
  walker->splineWaypoint = {590, 260, 1, 0};  // the far end, as a position: hot spot (600, 300)
  ASSERT_TRUE(map->FindRoute(*walker, {700, 300}, route, false));
  EXPECT_EQ(route[route.Count() - 1], (PathWaypoint{700, 300, 1, -1}));
}

TEST_F(LevelFixture, AShutInWalkerRoutesFromTheNearestReachableCellInRingOrder) {
  // The walker's cell (30, 20) is ringed by kind 0 two cells deep, but for two gaps in the second
  // ring: (29, 22) on its bottom row and (32, 20) on its right column. The rows come first.
  std::vector<std::string> rows = Rows(40);
  for (int32_t r = 18; r <= 22; ++r) {
    for (int32_t c = 28; c <= 32; ++c) {
      if (r != 20 || c != 30) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
    }
  }
  rows[22][29] = '.';
  rows[20][32] = '.';
  MakeMap(rows);
  PlaceMainBuilding(600, 100, {0, 0, 4});
  map->Refresh(true, false);
  ASSERT_TRUE(Reachable(29, 22));
  ASSERT_TRUE(Reachable(32, 20));
  ASSERT_FALSE(Reachable(30, 20));
  Handle<Game::GameObject> walker = Place(Template(), 305, 205);  // cell (30, 20)

  Array<PathWaypoint> route;
  EXPECT_FALSE(map->FindRoute(*walker, {600, 400}, route, false));
  ASSERT_TRUE(map->FindRoute(*walker, {600, 400}, route, true));
  // From (290, 220), in cell (28, 21) up and left of the hit (29, 22): out by the bottom gap.
  // (296, 227) is the centre of (29, 22); then the corner of the way out, then the goal.
  const std::vector<PathWaypoint> golden = {{296, 227, 1, -1}, {466, 399, 1, -1}, {600, 400, 1, -1}};
  EXPECT_EQ(std::vector<PathWaypoint>(route.begin(), route.end()), golden);

  // With the bottom gap closed the right one is found, and the route leaves by it.
  rows[22][29] = '#';
  MakeMap(rows);
  map->Refresh(true, false);
  route.Clear();
  ASSERT_TRUE(map->FindRoute(*walker, {600, 400}, route, true));
  EXPECT_NE(std::vector<PathWaypoint>(route.begin(), route.end()), golden);

  // Nothing reachable within 99 rings: no route.
  level->mainBuilding = nullptr;
  MakeMap(rows);
  map->Refresh(true, false);
  route.Clear();
  EXPECT_FALSE(map->FindRoute(*walker, {600, 400}, route, true));
  EXPECT_TRUE(route.IsEmpty());
}

// ---- Splines.

TEST_F(LevelFixture, SplinesOfTwoPointsOrMoreBecomeLinksBetweenTheirEndCells) {
  AddSpline("dot", {{50, 50}});
  AddSpline("road", {{100, 100}, {300, 120}, {500, 100}}, true);
  MakeMap();
  const MapGrid& grid = *map->grid;
  EXPECT_TRUE(grid.CellAt(4, 4).links.IsEmpty()) << "one point: no link";
  const GridCellPos first = MapGrid::PointToCell({100, 100});
  const GridCellPos last = MapGrid::PointToCell({500, 100});
  ASSERT_EQ(grid.CellAt(first.column, first.row).links.Count(), 1);
  const GridLink& forward = grid.CellAt(first.column, first.row).links[0];
  EXPECT_EQ(forward.linkId, 1);
  EXPECT_EQ((GridCellPos{forward.targetColumn, forward.targetRow}), last);
  EXPECT_EQ(forward.state, &map->FindSpline("road")->link);
  const GridLink& back = grid.CellAt(last.column, last.row).links[0];
  EXPECT_EQ(back.linkId, 10001);
  EXPECT_EQ(back.usable, 0) << "directed";

  // The map hands its links back when it goes: the grid is shared by name.
  SecondRef<MapGrid> kept = GetMapGrid(level_test::kMapName);
  Game::InstallLevelMap(*level, nullptr);
  map = nullptr;
  EXPECT_TRUE(kept->CellAt(first.column, first.row).links.IsEmpty());
}

TEST_F(LevelFixture, ASwitchedOffSplineStaysOffAcrossRebuildsUntilSwitchedOn) {
  MetadataNative::Spline& road = AddSpline("road", {{100, 100}, {500, 100}});
  MakeMap();
  map->SetSplineEnabled("road", false);
  EXPECT_EQ(map->FindSpline("road")->link.enabled, 0);
  EXPECT_EQ(map->disabledSplines.Count(), 1);
  map->SetSplineEnabled("nowhere", false);
  EXPECT_EQ(map->disabledSplines.Count(), 1) << "a name without a spline changes nothing";

  // The record edited, or its list read again with new spline objects: still off.
  road.Points.Append(IntPoint{600, 100});
  ++road.Points.node.stamp;
  map->RebuildSplineLinks();
  EXPECT_EQ(map->FindSpline("road")->link.enabled, 0);
  const GridCellPos end = MapGrid::PointToCell({600, 100});
  EXPECT_EQ(map->grid->CellAt(end.column, end.row).links.Count(), 1) << "rebuilt to the new end";
  metadata.Splines.Clear();
  AddSpline("road", {{100, 100}, {500, 100}});
  map->RebuildSplineLinks();
  EXPECT_EQ(map->FindSpline("road")->link.enabled, 0);

  map->SetSplineEnabled("road", true);
  EXPECT_EQ(map->FindSpline("road")->link.enabled, 1);
  EXPECT_TRUE(map->disabledSplines.IsEmpty());
  ++metadata.node.stamp;
  map->RebuildSplineLinks();
  EXPECT_EQ(map->FindSpline("road")->link.enabled, 1);
}

TEST_F(LevelFixture, SplinesAreFoundByTheirExactNameAndInNumberedSeries) {
  for (const char* name : {"base_1", "base", "base_0", "base_3", "Road", "road"}) AddSpline(name, {{1, 1}, {2, 2}});
  MakeMap();
  Array<Handle<Game::Spline>> series;
  map->FindSplineSeries("base", series);
  ASSERT_EQ(series.Count(), 2);
  EXPECT_EQ(series[0]->BoundRecord()->Name, "base_0");
  EXPECT_EQ(series[1]->BoundRecord()->Name, "base_1");
  map->FindSplineSeries("", series);
  EXPECT_EQ(series.Count(), 2);

  EXPECT_EQ(map->FindSpline("road")->BoundRecord()->Name, "road");
  EXPECT_EQ(map->FindSpline("Road")->BoundRecord()->Name, "Road");
  EXPECT_FALSE(map->FindSpline("ROAD"));
}

// ---- The level.

TEST_F(LevelFixture, AnObjectRemovedFromTheScreenLeavesTheMapsLists) {
  MakeMap();
  Game::TreeEditor& tree = Template<Game::TreeEditor>({{0, 0, 4}});
  tree.blockedPoints[0].Append(IntPoint{0, 0});
  Handle<Game::GameObject> object = Place(tree, 50, 50);
  ASSERT_EQ(map->blockers.Count(), 1);
  ASSERT_EQ(map->reachTracked.Count(), 1);
  level->RemoveObject(object);
  EXPECT_TRUE(map->blockers.IsEmpty());
  EXPECT_TRUE(map->reachTracked.IsEmpty());

  // A map installed in place of another takes over the screen's lists.
  Handle<Game::LevelMap> old = map;
  MakeMap();
  EXPECT_EQ(level->objectLists.Count(), 3) << "blockers, reach-tracked, ferries";
  EXPECT_EQ(level->objectLists.IndexOf(&old->blockers), -1);
  EXPECT_EQ(level->objectLists.IndexOf(&old->ferries), -1);
  EXPECT_EQ(Game::CurrentLevel().map, map.Get());
  EXPECT_EQ(Game::CurrentLevel().services, static_cast<Game::LevelServices*>(level.Get()));
}

TEST(LevelMapFiles, ALevelsGridIsNamedByItsNumber) {
  EXPECT_EQ(Game::LevelMap::FileNameOf(-3), "Data\\images\\levels\\level_-3.map");
  EXPECT_EQ(Game::LevelMap::FileNameOf(7), "Data\\images\\levels\\level_07.map");
  EXPECT_EQ(Game::LevelMap::FileNameOf(12), "Data\\images\\levels\\level_12.map");
}

TEST_F(LevelFixture, TheFirstLevelsRiverIsCrossedByItsFordAndItsSplines) {
  testing_support::EngineEnv env;
  sysSetProgramFolder(testing_support::SampleDir().string());
  MetadataNative::gMetadata.Reset();
  LoadLevelMetadata(-3);
  {
    testing_support::LogCapture log;
    map = Game::LevelMap::Create(Game::LevelMap::FileNameOf(-3), MetadataNative::gMetadata->Level.LevelMap);
    EXPECT_TRUE(log.Lines().empty());
  }
  Game::InstallLevelMap(*level, map);
  ASSERT_TRUE(map->FindSpline("road"));
  ASSERT_TRUE(map->FindSpline("footbridge"));
  const GridCellPos roadStart = MapGrid::PointToCell({120, 560});
  EXPECT_EQ(map->grid->CellAt(roadStart.column, roadStart.row).links.Count(), 1);

  PlaceMainBuilding(100, 600, {0, 0, 4});
  map->Refresh(true, false);
  Handle<Game::GameObject> walker = Place(Template(), 300, 300);
  Array<PathWaypoint> route;
  EXPECT_TRUE(map->FindRoute(*walker, {800, 300}, route, false)) << "west bank to east bank";
  EXPECT_TRUE(Reachable(90, 10)) << "the snow beyond the river";

  level->mainBuilding = nullptr;
  Game::InstallLevelMap(*level, nullptr);
  map = nullptr;
  MetadataNative::gMetadata.Reset();
}

}  // namespace
