// The production search against a literal transcription of the search as documented: a sorted
// open list with insertion by bisection before equal keys, the first entry taken, an improved cell
// found by a linear scan and inserted again, marks cleared over every cell. Both must give the same
// routes on random grids with every kind, blocked cells and spline links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "presentation/map_grid.h"
#include "tests/presentation/map_grid_fixture.h"

namespace {

// Reference search for the comparison. It copies the cell kinds from the grid, takes the same
// spline records, and is written for plainness, not speed. Since equal keys and early stopping
// decide which route comes out, the order of its steps is part of what is compared.
class LiteralSearch {
 public:
  struct Link {
    int32_t id, targetColumn, targetRow;
    // 0 marks the far end of a directed spline. Such a link can be taken only when the search
    // starts in that very cell.
    uint8_t usable;
    // Not owned: the states have to outlive the searches, and a change to one takes effect at the
    // next search.
    const GridLinkState* state;
  };
  struct Cell {
    // In marks, bit 0 means the cell is in the open list and bit 1 that it is finished. At most
    // one of them is set.
    uint8_t kind = 0, marks = 0;
    // A parent of -1 marks the start cell, and a linkId of -1 a cell reached by an ordinary step.
    int32_t column = 0, row = 0, parent = -1, pathCost = 0, linkId = -1, estimate = 0;
    std::vector<Link> links;
  };
  struct OpenEntry {
    // Path cost plus estimate as of the insertion. A cheaper path needs a new entry, because the
    // list is sorted by this value.
    int32_t key;
    int32_t cell;
  };

  explicit LiteralSearch(const MapGrid& grid) : cells_(kGridCellCount) {
    for (int32_t i = 0; i < kGridCellCount; ++i) {
      cells_[i].column = i % 102;
      cells_[i].row = i / 102;
      cells_[i].kind = grid.CellAt(i % 102, i / 102).kind;
    }
  }

  void SetSplineLinks(const std::vector<SplineLinkRecord>& records) {
    for (Cell& c : cells_) c.links.clear();
    for (const SplineLinkRecord& r : records) {
      cells_[r.firstRow * 102 + r.firstColumn].links.push_back({r.linkId, r.lastColumn, r.lastRow, 1, r.state});
      // Each spline is entered at both ends. The way back gets its id plus 10000, so a route shows
      // in which direction the spline is taken.
      cells_[r.lastRow * 102 + r.lastColumn].links.push_back(
          {r.linkId + 10000, r.firstColumn, r.firstRow, static_cast<uint8_t>(r.directed ? 0 : 1), r.state});
    }
  }

  static void PointToCell(MapGrid::Point p, int32_t& column, int32_t& row) {
    // 1024 / 102 and 768 / 76 give the cell size in pixels. Points outside the picture fall into
    // the nearest border cell: x 1030 gives 102, clamped to 101.
    column = std::clamp(static_cast<int32_t>(static_cast<float>(p.x) / 10.039216f), 0, 101);
    row = std::clamp(static_cast<int32_t>(static_cast<float>(p.y) / 10.105263f), 0, 75);
  }

  bool FindPath(MapGrid::Point start, MapGrid::Point goal, const uint8_t* flags, std::vector<PathWaypoint>& route,
                int32_t walker) {
    if (!SearchRoute(start, goal, flags, route, walker)) return false;
    for (PathWaypoint& w : route) {
      // The middle of the cell, cut to whole pixels: column 3 gives 3.5 * 10.039216 = 35.1, so 35.
      w.x = static_cast<int32_t>((static_cast<float>(w.x) + 0.5f) * 10.039216f);
      w.y = static_cast<int32_t>((static_cast<float>(w.y) + 0.5f) * 10.105263f);
    }
    int32_t column = 0, row = 0;
    PointToCell(goal, column, row);
    // Added after the loop because the goal is already in pixels and must not be scaled. The route
    // therefore ends at the exact point asked for, not at a cell centre.
    route.push_back({goal.x, goal.y, cells_[row * 102 + column].kind, -1});
    return true;
  }

 private:
  static uint8_t Ease(uint8_t kind) { return CellKindTable[kind].walkEase; }

  bool IsWalkableAt(int32_t column, int32_t row, const uint8_t* flags) const {
    if (flags && (flags[row * 102 + column] & 1)) return false;
    return Ease(cells_[row * 102 + column].kind) != 0;
  }

  // Sets `next`, `cost` and `link`; false for none.
  bool Neighbour(int32_t cell, const uint8_t* flags, int32_t i, int32_t walker, bool allowAnyLink, int32_t& next,
                 int32_t& cost, int32_t& link) {
    const Cell& c = cells_[cell];
    if (i < 8) {
      // Neighbours run row by row from the upper left to the lower right, skipping the cell
      // itself. The order matters because it settles ties between equal keys.
      const int32_t dc = i == 0 || i == 3 || i == 5 ? -1 : i == 1 || i == 6 ? 0 : 1;
      const int32_t dr = i < 3 ? -1 : i < 5 ? 0 : 1;
      const int32_t column = c.column + dc, row = c.row + dr;
      if (column < 0 || column > 101 || row < 0 || row > 75) return false;
      if (!IsWalkableAt(column, row, flags)) return false;
      next = row * 102 + column;
      if (cells_[next].marks & 2) return false;
      // Only the goal is checked for being walkable, so the search may start on a cell with ease
      // 0. Counting it as 255 avoids a division by zero.
      const int32_t ease = Ease(c.kind) == 0 ? 255 : Ease(c.kind);
      // The cost depends on the cell being left: ease 255 gives 10 straight and 14 diagonally,
      // ease 100 gives 25 and 35. The division drops fractions.
      cost = (dc != 0 && dr != 0 ? 3570 : 2550) / ease;
      link = -1;
      return true;
    }
    const Link& l = c.links[static_cast<size_t>(i - 8)];
    if (!l.state->enabled) return false;
    if (!(l.usable == 1 || allowAnyLink)) return false;
    if (!(l.state->allowedWalker == -1 || l.state->allowedWalker == walker)) return false;
    next = l.targetRow * 102 + l.targetColumn;
    if (flags && (flags[next] & 1)) return false;
    if (Ease(cells_[next].kind) == 0) return false;
    if (cells_[next].marks & 2) return false;
    cost = static_cast<int32_t>(l.state->totalLength * 10.0);
    link = l.id;
    return true;
  }

  void Insert(int32_t key, int32_t cell) {
    // Finds the first entry not below the key, so a new entry goes in front of its equals: 20 put
    // into 10, 20, 20 lands at index 1. Among equal keys the newest is therefore taken first.
    const auto at = std::lower_bound(open_.begin(), open_.end(), key,
                                     [](const OpenEntry& e, int32_t k) { return e.key < k; });
    open_.insert(at, {key, cell});
  }

  bool SearchRoute(MapGrid::Point start, MapGrid::Point goal, const uint8_t* flags, std::vector<PathWaypoint>& route,
                   int32_t walker) {
    int32_t sc = 0, sr = 0, gc = 0, gr = 0;
    PointToCell(start, sc, sr);
    PointToCell(goal, gc, gr);
    // Decided before the goal is checked, so a query within one cell succeeds even if that cell is
    // blocked.
    if (sc == gc && sr == gr) {
      route.insert(route.begin(), {gc, gr, cells_[gr * 102 + gc].kind, -1});
      return true;
    }
    if (!IsWalkableAt(gc, gr, flags)) return false;
    // Other fields keep values from earlier searches. They are harmless, since a cell without bit
    // 0 has them set when it is first reached.
    for (Cell& c : cells_) c.marks &= static_cast<uint8_t>(~3);
    const int32_t s = sr * 102 + sc;
    cells_[s].marks |= 1;
    cells_[s].parent = -1;
    cells_[s].pathCost = 0;
    cells_[s].linkId = -1;
    // Ten per column and row counts a diagonal step as 20 although it can cost 14. The estimate
    // can thus be too high, and the route found need not be the cheapest.
    cells_[s].estimate = 10 * (std::abs(sc - gc) + std::abs(sr - gr));
    Insert(cells_[s].estimate, s);
    while (!open_.empty()) {
      const int32_t cell = open_.front().cell;
      open_.erase(open_.begin());
      cells_[cell].marks = static_cast<uint8_t>((cells_[cell].marks & ~1) | 2);
      const int32_t last = 7 + static_cast<int32_t>(cells_[cell].links.size());
      for (int32_t i = 0; i <= last; ++i) {
        int32_t n = 0, step = 0, link = 0;
        // The start cell is the only one that may use its links whatever their usable value.
        if (!Neighbour(cell, flags, i, walker, cell == s, n, step, link)) continue;
        Cell& next = cells_[n];
        const int32_t cost = cells_[cell].pathCost + step;
        // Neighbour has already refused finished cells, so a cell without bit 0 has not been
        // reached in this search.
        if (!(next.marks & 1)) {
          next.linkId = link;
          next.parent = cell;
          next.pathCost = cost;
          next.marks |= 1;
          next.estimate = 10 * (std::abs(next.column - gc) + std::abs(next.row - gr));
          Insert(cost + next.estimate, n);
          // The estimate is 0 only in the goal cell. The search ends as soon as the goal is
          // reached, without waiting for it to come first in the list, so a cheaper way found
          // later would not count.
          if (next.estimate == 0) {
            // Walks back from the cell before the goal and inserts at the front, which puts the
            // route in walking order. The start cell is left out, and FindPath adds the goal.
            for (int32_t p = next.parent; cells_[p].parent != -1; p = cells_[p].parent) {
              route.insert(route.begin(), {cells_[p].column, cells_[p].row, cells_[p].kind, cells_[p].linkId});
            }
            // The list is a member, so leftovers would leak into the next search.
            open_.clear();
            return true;
          }
        } else if (cost < next.pathCost) {
          next.parent = cell;
          next.pathCost = cost;
          next.linkId = link;
          // The old entry has to go first, or the cell would be listed twice and expanded again
          // after it is finished.
          for (size_t k = 0; k < open_.size(); ++k) {
            if (open_[k].cell == n) {
              open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(k));
              break;
            }
          }
          Insert(next.estimate + cost, n);
        }
      }
    }
    open_.clear();
    return false;
  }

  std::vector<Cell> cells_;
  std::vector<OpenEntry> open_;
};

TEST(MapGridSearch, GivesTheRoutesOfTheDocumentedSearchOnRandomGrids) {
  // A fixed seed repeats the same grids on every run with one standard library. Another library
  // may turn the same numbers into different rolls.
  std::mt19937 random(20240611);
  const auto roll = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
  const char kinds[] = "......................##########222222333344444455";  // mostly ground
  int32_t found = 0, failed = 0, linked = 0;
  for (int32_t g = 0; g < 500; ++g) {
    // Half the grids have a river from top to bottom that only splines cross.
    const int32_t river = g % 2 ? roll(10, 90) : -10;
    std::string text = "picture\n";
    for (int32_t r = 0; r < kGridRows; ++r) {
      // The size counts the closing zero, so the last usable index is the size minus 2.
      for (int32_t c = 0; c < kGridColumns; ++c) text += c == river || c == river + 1 ? '#' : kinds[roll(0, sizeof(kinds) - 2)];
      text += "\n";
    }
    SecondRef<MapGrid> grid = map_grid_test::GridFromBytes(map_grid_test::MapFileOf(text));
    LiteralSearch literal(*grid);

    std::vector<uint8_t> flags(kGridCellCount, 0);
    // About 8 cells in 100 are blocked. The reachable bit is random noise that must not influence
    // either search.
    for (uint8_t& f : flags) f = static_cast<uint8_t>((roll(0, 99) < 8 ? kCellBlocked : 0) | roll(0, 1) * kCellReachable);
    const bool withFlags = g % 4 != 0;

    // Sized once and never resized, because the records below keep pointers to its elements.
    std::vector<GridLinkState> states(static_cast<size_t>(roll(0, 8)));
    std::vector<SplineLinkRecord> records;
    for (size_t i = 0; i < states.size(); ++i) {
      const int32_t walkers[] = {-1, -1, -1, -1, 5, 6};
      // One link in five is disabled, and two in six are reserved for walker 5 or 6, so each
      // refusal in Neighbour gets its turn.
      states[i] = {static_cast<float>(roll(0, 60000)) / 100.0f, static_cast<uint8_t>(roll(0, 4) != 0), walkers[roll(0, 5)]};
      records.push_back({static_cast<int32_t>(i), roll(0, 101), roll(0, 75), roll(0, 101), roll(0, 75), &states[i],
                         static_cast<uint8_t>(roll(0, 1))});
    }
    grid->SetSplineLinks(records);
    literal.SetSplineLinks(records);

    // Reaches beyond the 1024 x 768 picture on all sides, so clamping is compared too.
    const auto randomPoint = [&] { return MapGrid::Point{roll(-20, 1040), roll(-20, 790)}; };
    const auto near = [&](int32_t column, int32_t row) {
      const MapGrid::Point c = map_grid_test::Centre(column, row);
      return MapGrid::Point{c.x + roll(-30, 30), c.y + roll(-30, 30)};
    };
    for (int32_t q = 0; q < 6; ++q) {
      // Random points; from one end of a spline towards the other, either way (its links are usable
      // from there even when directed); towards a spline's end; start and goal a few pixels apart.
      MapGrid::Point from = randomPoint();
      MapGrid::Point goal = randomPoint();
      if (q >= 2 && q <= 4 && !records.empty()) {
        const SplineLinkRecord& r = records[static_cast<size_t>(roll(0, static_cast<int32_t>(records.size()) - 1))];
        if (q == 2) from = map_grid_test::Centre(r.firstColumn, r.firstRow), goal = near(r.lastColumn, r.lastRow);
        if (q == 3) from = map_grid_test::Centre(r.lastColumn, r.lastRow), goal = near(r.firstColumn, r.firstRow);
        if (q == 4) goal = near(r.lastColumn, r.lastRow);
      }
      if (q == 5) goal = {from.x + roll(-6, 6), from.y + roll(-6, 6)};
      const int32_t walker = roll(0, 2) == 0 ? -1 : roll(5, 6);
      Array<PathWaypoint> route;
      std::vector<PathWaypoint> expected;
      // Six queries share one grid and one reference search, so state left over from an earlier
      // query would show up as a difference.
      const bool ok = grid->FindPath(from, goal, withFlags ? CellFlagView(flags) : CellFlagView(), &route, walker);
      const bool expectedOk = literal.FindPath(from, goal, withFlags ? flags.data() : nullptr, expected, walker);
      ASSERT_EQ(ok, expectedOk) << "grid " << g << " query " << q;
      ASSERT_EQ(std::vector<PathWaypoint>(route.begin(), route.end()), expected) << "grid " << g << " query " << q;
      ok ? ++found : ++failed;
      for (const PathWaypoint& w : expected) linked += w.linkId >= 0;
    }
  }
  // The cases are mixed: found and failed searches, and routes that take links.
  EXPECT_GT(found, 1000);
  // Of the 3,000 queries, each kind has to occur often enough, or the comparison could pass
  // without having tested much.
  EXPECT_GT(failed, 300);
  EXPECT_GT(linked, 50);
}

}  // namespace
