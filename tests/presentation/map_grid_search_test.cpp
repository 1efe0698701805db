/*
 * Route search, spline links and path smoothing of MapGrid are checked here on small hand-drawn
 * grids whose remaining cells are filled in by the fixture. The tests build up from single steps
 * and their costs, through Neighbour, to whole routes from FindPath and then to SmoothPath and
 * IsStraightWalkable. Search marks and links live in the grid between calls, so several tests run
 * two searches on one grid to see what the first leaves behind. Blocked cells come in from outside
 * as a flag array, and an empty array blocks nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/map_grid.h"
#include "runtime/error.h"
#include "tests/presentation/map_grid_fixture.h"

namespace {

using map_grid_test::Centre;
using map_grid_test::GridFromRows;

// Maps waypoints back to cells so that a route can be compared cell by cell. The last waypoint is
// the goal point and not a cell centre, but it still falls in the goal's cell.
std::vector<GridCellPos> CellsOf(const Array<PathWaypoint>& route) {
  std::vector<GridCellPos> cells;
  for (const PathWaypoint& w : route) cells.push_back(MapGrid::PointToCell({w.x, w.y}));
  return cells;
}

// Makes one flag for every grid cell, stored row by row: cell (1,0) is flag 1, and cell (0,1) is
// flag kGridColumns. The positions are not checked, so they must lie inside the grid.
std::vector<uint8_t> Blocking(std::initializer_list<GridCellPos> cells) {
  std::vector<uint8_t> flags(kGridCellCount, 0);
  for (const GridCellPos& c : cells) flags[static_cast<size_t>(c.row * kGridColumns + c.column)] = kCellBlocked;
  return flags;
}

// The middle cell (1,1) is the one being left, and the cells around it are of kind 1, so a
// difference in cost comes from the middle cell alone. Kinds 1 and 4 cost 10 straight and 14
// diagonally, and so does leaving kind 0, which a walker may start on.
TEST(MapGridSearch, StepCostsDependOnTheEaseOfTheCellTheStepLeaves) {
  struct Case {
    char kind;
    int32_t diagonal, straight;
  };
  const Case cases[] = {{'1', 14, 10}, {'2', 27, 19}, {'3', 137, 98}, {'4', 14, 10}, {'5', 137, 98}, {'#', 14, 10}};
  for (const Case& c : cases) {
    SecondRef<MapGrid> grid = GridFromRows({"...", std::string(".") + c.kind + ".", "..."});
    const MapGridCell& cell = grid->CellAt(1, 1);
    // Step 0 leads to the upper left cell (0,0) and step 1 to the cell above, (1,0), which makes
    // one diagonal and one straight step.
    const GridStep diagonal = grid->Neighbour(cell, {}, 0, -1, false);
    const GridStep straight = grid->Neighbour(cell, {}, 1, -1, false);
    EXPECT_EQ(diagonal.cost, c.diagonal) << c.kind;
    EXPECT_EQ(straight.cost, c.straight) << c.kind;
    EXPECT_EQ(straight.linkId, -1);
  }

  // The eight steps in their order, and the neighbours that are none.
  SecondRef<MapGrid> grid = GridFromRows({"...", "...", "..#"});
  // Steps run row by row from the upper left and skip the middle cell. The eighth, step 7 to
  // (2,2), is of kind 0 here and is tested after the loop.
  const GridCellPos order[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}};
  for (int32_t i = 0; i < 7; ++i) {
    const GridStep step = grid->Neighbour(grid->CellAt(1, 1), {}, i, -1, false);
    ASSERT_NE(step.cell, nullptr) << i;
    EXPECT_EQ((GridCellPos{step.cell->column, step.cell->row}), order[i]) << i;
  }
  EXPECT_EQ(grid->Neighbour(grid->CellAt(1, 1), {}, 7, -1, false).cell, nullptr) << "kind 0";
  EXPECT_EQ(grid->Neighbour(grid->CellAt(0, 0), {}, 0, -1, false).cell, nullptr) << "outside";
  EXPECT_EQ(grid->Neighbour(grid->CellAt(1, 1), Blocking({{1, 0}}), 1, -1, false).cell, nullptr) << "blocked";
  // Marks stay in the grid until they are cleared. Closing (1,0) by hand takes it out of the
  // neighbours, and the second clearing brings it back.
  grid->ClearSearchMarks();
  grid->SetMarks(grid->CellAt(1, 0), MapGrid::kMarkClosed);
  EXPECT_EQ(grid->Neighbour(grid->CellAt(1, 1), {}, 1, -1, false).cell, nullptr) << "closed";
  grid->ClearSearchMarks();
  EXPECT_EQ(grid->Marks(grid->CellAt(1, 0)), 0);
  EXPECT_NE(grid->Neighbour(grid->CellAt(1, 1), {}, 1, -1, false).cell, nullptr);
}

// The fraction is cut off, not rounded: 12.37 gives 123.7 and so 123, and 0.35 gives 3.5 and so 3.
// Very long links stop at 200000, which keeps the cost within an integer.
TEST(MapGridSearch, ALinkCostsTenTimesItsLengthTruncated) {
  struct Case {
    float length;
    int32_t cost;
  };
  const Case cases[] = {{12.37f, 123}, {0.35f, 3}, {0.0f, 0}, {1e9f, 200000}};
  for (const Case& c : cases) {
    SecondRef<MapGrid> grid = GridFromRows({});
    // The record holds a pointer to this state, so the state has to live as long as the link is
    // searched.
    GridLinkState state{c.length, 1, -1};
    const SplineLinkRecord record{4, 1, 1, 20, 20, &state, 0};
    grid->SetSplineLinks({&record, 1});
    // Steps 0 to 7 are the surrounding cells; from 8 on come the links of the cell itself.
    const GridStep forward = grid->Neighbour(grid->CellAt(1, 1), {}, 8, -1, false);
    ASSERT_NE(forward.cell, nullptr);
    EXPECT_EQ(forward.cell, &grid->CellAt(20, 20));
    EXPECT_EQ(forward.cost, c.cost) << c.length;
    EXPECT_EQ(forward.linkId, 4);
    // An undirected link is also entered at its far cell. There its id is raised by
    // kReverseLinkOffset, which tells the walker to follow the spline backwards.
    EXPECT_EQ(grid->Neighbour(grid->CellAt(20, 20), {}, 8, -1, false).linkId, 4 + kReverseLinkOffset);
  }
}

TEST(MapGridSearch, GoldenRoutes) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    char fill;
    std::vector<uint8_t> flags;
    GridCellPos start, goal;
    std::vector<GridCellPos> cells;  // between start and goal
  };
  // The listed cells leave out both start and goal. Which of several possible routes is found
  // depends on the step order and on how ties are broken, so a change to either shows up here even
  // if the new route is just as good.
  const std::vector<Case> cases = {
      // From the start, (1,0) (step 4) and (0,1) (step 6) get the same key; the newer, (0,1), goes first.
      {"neighbour order, newest first among equal keys", {"...", ".#.", "..."}, '.', {}, {0, 0}, {2, 2},
       {{0, 1}, {1, 2}}},
      // The ford cell is taken first and reaches the goal at a cost of 108; the way by (1,1) would cost 28.
      {"the goal is accepted when first reached", {".3."}, '.', {}, {0, 0}, {2, 0}, {{1, 0}}},
      {"a diagonal between two cells that touch at a corner", {".#", "#."}, '#', {}, {0, 0}, {1, 1}, {}},
      {"the same, blocked by objects", {}, '.', Blocking({{1, 0}, {0, 1}, {2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}),
       {0, 0}, {1, 1}, {}},
      {"a start on a cell of kind 0", {"#.."}, '.', {}, {0, 0}, {2, 0}, {{1, 0}}},
      {"a start on a blocked cell", {}, '.', Blocking({{0, 0}}), {0, 0}, {2, 0}, {{1, 0}}},
      {"a straight run", {}, '.', {}, {0, 5}, {4, 5}, {{1, 5}, {2, 5}, {3, 5}}},
  };
  for (const Case& c : cases) {
    SecondRef<MapGrid> grid = GridFromRows(c.rows, c.fill);
    Array<PathWaypoint> route;
    // The goal is moved off the centre by (2,-1) but stays in its cell, so that a route ending on
    // the cell's centre would be noticed.
    const MapGrid::Point goal = {Centre(c.goal.column, c.goal.row).x + 2, Centre(c.goal.column, c.goal.row).y - 1};
    ASSERT_TRUE(grid->FindPath(Centre(c.start.column, c.start.row), goal, c.flags, &route, -1)) << c.what;
    std::vector<GridCellPos> expected = c.cells;
    // The goal is expected in the route but the start cell is not: a route begins with the first
    // cell to walk to.
    expected.push_back(c.goal);
    EXPECT_EQ(CellsOf(route), expected) << c.what;
    // Stops before the last waypoint, which is the exact goal point and is checked after the loop.
    // The others lie on cell centres and carry their cell's kind.
    for (int32_t i = 0; i + 1 < route.Count(); ++i) {
      EXPECT_EQ((MapGrid::Point{route[i].x, route[i].y}), Centre(c.cells[i].column, c.cells[i].row)) << c.what;
      EXPECT_EQ(route[i].kind, grid->CellAt(c.cells[i].column, c.cells[i].row).kind);
      EXPECT_EQ(route[i].linkId, -1);
    }
    EXPECT_EQ(route[route.Count() - 1], (PathWaypoint{goal.x, goal.y, grid->CellAt(c.goal.column, c.goal.row).kind, -1}))
        << c.what << ": the route ends on the goal point itself";
  }
}

// Here the route does begin with the start's own cell: its centre (5,5), then the goal (7,8). The
// kind of the cell does not matter, since no cell has to be entered. A null route asks just
// whether there is a way.
TEST(MapGridSearch, StartAndGoalInOneCellGiveItsCentreThenTheGoal) {
  SecondRef<MapGrid> grid = GridFromRows({"#"});
  Array<PathWaypoint> route;
  ASSERT_TRUE(grid->FindPath({3, 3}, {7, 8}, {}, &route, -1)) << "even on a cell of kind 0";
  ASSERT_EQ(route.Count(), 2);
  EXPECT_EQ(route[0], (PathWaypoint{5, 5, 0, -1}));
  EXPECT_EQ(route[1], (PathWaypoint{7, 8, 0, -1}));
  EXPECT_TRUE(grid->FindPath({3, 3}, {7, 8}, {}, nullptr, -1));
}

// A successful search leaves the start cell marked closed. The two refused goals must change
// neither that mark nor the caller's route, which shows that the goal is tested before marks are
// cleared and before the route is written.
TEST(MapGridSearch, AGoalThatCannotBeEnteredFailsAtOnce) {
  SecondRef<MapGrid> grid = GridFromRows({"...#"});
  Array<PathWaypoint> route;
  ASSERT_TRUE(grid->FindPath(Centre(0, 0), Centre(2, 0), {}, &route, -1));
  EXPECT_EQ(grid->Marks(grid->CellAt(0, 0)), MapGrid::kMarkClosed);
  const PathWaypoint sentinel{1, 2, 3, 4};
  // Starts from an empty array so that the sentinel is the single entry the failed calls could
  // disturb.
  route = Array<PathWaypoint>();
  route.Append(sentinel);
  EXPECT_FALSE(grid->FindPath(Centre(0, 0), Centre(3, 0), {}, &route, -1)) << "kind 0";
  EXPECT_FALSE(grid->FindPath(Centre(0, 0), Centre(1, 0), Blocking({{1, 0}}), &route, -1)) << "blocked";
  ASSERT_EQ(route.Count(), 1);
  EXPECT_EQ(route[0], sentinel);
  EXPECT_EQ(grid->Marks(grid->CellAt(0, 0)), MapGrid::kMarkClosed) << "no search ran: the old marks stand";
}

TEST(MapGridSearch, AnUnreachableGoalFailsAndASearchThatThrowsLeavesTheNextOneSound) {
  // Column 2 and row 2 wall off the four cells in the corner, so a search from (0,0) runs out of
  // cells without reaching (4,0).
  SecondRef<MapGrid> grid = GridFromRows({"..#..", "..#..", "###.."});
  EXPECT_FALSE(grid->FindPath(Centre(0, 0), Centre(4, 0), {}, nullptr, -1));
  Array<PathWaypoint> route;
  EXPECT_TRUE(grid->FindPath(Centre(3, 0), Centre(40, 40), {}, &route, -1));
  const std::vector<uint8_t> shortFlags(3 * kGridColumns, 0);  // rows 0..2 only: the search runs past them
  // The goal (40,2) lies within the three rows of flags and passes the first test, so the throw
  // comes in the middle of the search, once a cell of row 3 is looked at.
  EXPECT_THROW(grid->FindPath(Centre(3, 0), Centre(40, 2), shortFlags, nullptr, -1), GameError);
  Array<PathWaypoint> again;
  EXPECT_TRUE(grid->FindPath(Centre(3, 0), Centre(40, 40), {}, &again, -1));
  // The same route as before the throw: nothing left over from the broken search leaks into the
  // next one.
  EXPECT_EQ(CellsOf(again), CellsOf(route));
}

// The river column 50 splits the grid; a spline joins (45,10) and (55,10) across it.
class MapGridLinks : public testing::Test {
 protected:
  MapGridLinks() : grid(GridFromRows(RiverRows())) {}
  static std::vector<std::string> RiverRows() {
    std::vector<std::string> rows(kGridRows, std::string(kGridColumns, '.'));
    for (std::string& row : rows) row[50] = '#';
    return rows;
  }
  // Replaces the grid's links with the single spline 3. Its state is a member of the fixture, so a
  // test can change it afterwards and the next search sees the change without linking again.
  void Link(uint8_t directed) {
    const SplineLinkRecord record{3, 45, 10, 55, 10, &state, directed};
    grid->SetSplineLinks({&record, 1});
  }
  bool Walk(GridCellPos from, GridCellPos to, int32_t walker = -1, CellFlagView flags = {}) {
    route = Array<PathWaypoint>();
    return grid->FindPath(Centre(from.column, from.row), Centre(to.column, to.row), flags, &route, walker);
  }
  // Gives the link by which the route reaches a cell: -1 for an ordinary step, and -2 if no
  // waypoint lies in the cell, so that the two cannot be confused.
  int32_t LinkAt(GridCellPos cell) const {
    for (const PathWaypoint& w : route) {
      if (MapGrid::PointToCell({w.x, w.y}) == cell) return w.linkId;
    }
    return -2;
  }

  SecondRef<MapGrid> grid;
  // At length 100 the link costs 1000, while ten straight steps over kind 1 cost 100. It is taken
  // because the river leaves no other way.
  GridLinkState state{100.0f, 1, -1};
  Array<PathWaypoint> route;
};

TEST_F(MapGridLinks, ADirectedSplineIsWalkedBackOnlyFromItsLastCell) {
  Link(1);
  ASSERT_TRUE(Walk({40, 10}, {60, 12}));
  EXPECT_EQ(LinkAt({55, 10}), 3) << "the far end is reached by the link";
  EXPECT_EQ(LinkAt({45, 10}), -1) << "the near end by a step";
  ASSERT_TRUE(Walk({55, 10}, {40, 10}));
  EXPECT_EQ(LinkAt({45, 10}), 3 + kReverseLinkOffset);
  // The route would come to (55,10) by a step from (56,10), and that is not enough: a directed
  // spline is open backwards just to a walker who starts on its last cell.
  EXPECT_FALSE(Walk({56, 10}, {40, 10})) << "backwards only from the start cell";
  Link(0);
  ASSERT_TRUE(Walk({56, 10}, {40, 10})) << "an undirected spline works both ways from anywhere";
  EXPECT_EQ(LinkAt({45, 10}), 3 + kReverseLinkOffset);
  // The undirected link is still set here, so the blocked far end alone closes the crossing.
  EXPECT_FALSE(Walk({40, 10}, {60, 12}, -1, Blocking({{55, 10}}))) << "a blocked end";
}

// An allowedWalker of -1 opens the link to everyone, while another value keeps it for that walker;
// a search without a walker (-1) is then shut out too. Disabling closes it whoever asks.
TEST_F(MapGridLinks, ALinkKeptForOneWalkerOrDisabledIsIgnoredByTheOthers) {
  Link(0);
  state.allowedWalker = 7;
  EXPECT_TRUE(Walk({40, 10}, {60, 12}, 7));
  EXPECT_FALSE(Walk({40, 10}, {60, 12}, 8));
  EXPECT_FALSE(Walk({40, 10}, {60, 12}, -1));
  EXPECT_FALSE(Walk({45, 10}, {60, 12}, 8)) << "not even from its own cell";
  state.allowedWalker = -1;
  state.enabled = 0;
  EXPECT_FALSE(Walk({40, 10}, {60, 12}, 7));
  EXPECT_FALSE(Walk({55, 10}, {40, 10}, -1));
  state.enabled = 1;
  EXPECT_TRUE(Walk({55, 10}, {40, 10}, 9));
}

// Column 102 is one past the last, 101. Both bad records must be refused before the old links are
// taken down, so that the grid keeps working with the links it had.
TEST_F(MapGridLinks, RebuildingReplacesEveryLinkAndABadRecordChangesNothing) {
  Link(0);
  const SplineLinkRecord outside{5, 45, 10, 102, 10, &state, 0};
  EXPECT_THROW(grid->SetSplineLinks({&outside, 1}), GameError);
  const SplineLinkRecord stateless{5, 45, 10, 55, 10, nullptr, 0};
  EXPECT_THROW(grid->SetSplineLinks({&stateless, 1}), GameError);
  EXPECT_EQ(grid->CellAt(45, 10).links.Count(), 1);
  EXPECT_TRUE(Walk({40, 10}, {60, 12}));
  grid->SetSplineLinks({});
  EXPECT_EQ(grid->CellAt(45, 10).links.Count(), 0);
  // The cell gives up its link array altogether instead of keeping an empty one with memory behind
  // it.
  EXPECT_TRUE(grid->CellAt(55, 10).links.HasNoStorage());
  EXPECT_FALSE(Walk({40, 10}, {60, 12}));
}

Array<PathWaypoint> Route(std::initializer_list<PathWaypoint> points) {
  Array<PathWaypoint> route;
  for (const PathWaypoint& p : points) route.Append(p);
  return route;
}

// Copies a route into a vector so that it can be compared with a literal list.
std::vector<PathWaypoint> Points(const Array<PathWaypoint>& route) { return {route.begin(), route.end()}; }

TEST(MapGridSmoothing, CollinearPointsGoLinkedPointsAndThePointsBeforeThemStay) {
  SecondRef<MapGrid> grid = GridFromRows({});
  Array<PathWaypoint> route = Route({{100, 100, 1, -1}, {200, 100, 1, -1}, {300, 100, 1, -1}});
  grid->SmoothPath({}, route);
  EXPECT_EQ(Points(route), (std::vector<PathWaypoint>{{100, 100, 1, -1}, {300, 100, 1, -1}}));

  // The point before a link is where the walker enters it, so (200,100) stays though it is on the
  // line. Past the link, (400,100) may go, because (300,100) to (500,100) is one straight run.
  route = Route({{100, 100, 1, -1}, {200, 100, 1, -1}, {300, 100, 1, 3}, {400, 100, 1, -1}, {500, 100, 1, -1}});
  grid->SmoothPath({}, route);
  EXPECT_EQ(Points(route),
            (std::vector<PathWaypoint>{{100, 100, 1, -1}, {200, 100, 1, -1}, {300, 100, 1, 3}, {500, 100, 1, -1}}));

  route = Route({{100, 100, 1, -1}, {100, 100, 1, -1}, {200, 100, 1, -1}});
  // The points lie in cells (9,9) and (19,9), and the blocked cell (14,9) is between them.
  grid->SmoothPath(Blocking({{14, 9}}), route);
  EXPECT_EQ(route.Count(), 3) << "no direction between equal points, and the way to (200,100) is blocked";
}

// Once (55,15) is gone, the line tested for (35,35) runs from cell (1,1) down column 1 to (1,9),
// clear of the blocked cell. A single pass would leave (35,35) in the route.
TEST(MapGridSmoothing, TheShortcutPassRepeatsUntilNothingChanges) {
  // (15,15) -> (35,35) -> (55,15) -> (15,95): cell (3,1) stops the line from (1,1) to (5,1), so the
  // first pass drops only (55,15); the second then drops (35,35).
  SecondRef<MapGrid> grid = GridFromRows({});
  const std::vector<uint8_t> flags = Blocking({{3, 1}});
  Array<PathWaypoint> route = Route({{15, 15, 1, -1}, {35, 35, 1, -1}, {55, 15, 1, -1}, {15, 95, 1, -1}});
  grid->SmoothPath(flags, route);
  EXPECT_EQ(Points(route), (std::vector<PathWaypoint>{{15, 15, 1, -1}, {15, 95, 1, -1}}));
}

TEST(MapGridSmoothing, StraightLinesNeedOneEaseAndWalkableCellsAllAlong) {
  SecondRef<MapGrid> grid = GridFromRows({"......", ".2....", "......", "...#.."});
  struct Case {
    GridCellPos a, b;
    bool straight;
  };
  // Several pairs are tried in both directions, since the answer must not depend on the end the
  // line is drawn from. The steep pair (2,0) and (4,6) has its midpoint at (3,3), the cell of kind
  // 0.
  const Case cases[] = {
      {{0, 0}, {5, 0}, true},   {{0, 0}, {5, 2}, true},  {{0, 0}, {2, 2}, false},  // over the swamp at (1,1)
      {{0, 0}, {0, 5}, true},   {{1, 1}, {1, 1}, true},  {{0, 0}, {1, 1}, false},  // two eases
      {{0, 3}, {5, 3}, false},  {{5, 3}, {0, 3}, false}, {{4, 3}, {5, 3}, true},   // over (3,3), kind 0
      {{2, 0}, {4, 6}, false},  {{4, 6}, {2, 0}, false},                           // steep, by rows
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid->IsStraightWalkable(grid->CellAt(c.a.column, c.a.row), grid->CellAt(c.b.column, c.b.row), {}),
              c.straight)
        << c.a.column << "," << c.a.row << " -> " << c.b.column << "," << c.b.row;
  }
}

}  // namespace
