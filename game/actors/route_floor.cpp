#include "game/actors/route_floor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/actors/human.h"
#include "game/actors/map_points.h"

namespace Game {

namespace {

static_assert(kGridCellWidth <= kGridCellHeight, "a move's least length is a cell's width");
// The least length of a move between the centres of the cells it joins: the narrower side of a
// cell, less the pixel the centres lose to truncation.
constexpr double kMoveLength = static_cast<double>(kGridCellWidth) - 1.0;
// What the float sums of a route's length may lose against the exact sum.
constexpr double kSumSlack = 1e-4;

// The flood's cells: the grid with a border of one cell that no search enters all round, so that
// every cell it expands has its eight neighbours.
constexpr int32_t kPaddedColumns = kGridColumns + 2;
constexpr int32_t kPaddedCount = kPaddedColumns * (kGridRows + 2);
constexpr int32_t kStepOffset[8] = {-kPaddedColumns - 1, -kPaddedColumns, -kPaddedColumns + 1, -1, 1,
                                    kPaddedColumns - 1,  kPaddedColumns,  kPaddedColumns + 1};
constexpr int32_t kUnreached = std::numeric_limits<int32_t>::max() / 2;

int32_t PaddedIndex(int32_t column, int32_t row) { return (row + 1) * kPaddedColumns + column + 1; }
int32_t PaddedIndex(GridCellPos cell) { return PaddedIndex(cell.column, cell.row); }

}  // namespace

void RouteFloors::Build(const MapGrid& grid, CellFlagView flags, std::span<const MapGrid::Point> goals,
                        const Array<Handle<Human>>& walkers, bool flood) {
  // Where each walker's search starts.
  walkerCount_ = walkers.Count();
  startCells_.assign(static_cast<size_t>(walkerCount_), -1);
  for (int32_t i = 0; i < walkerCount_; ++i) {
    const Human& walker = *walkers[i];
    if (walker.spline) continue;
    const IntPoint here = HotSpotPoint(walker);
    startCells_[static_cast<size_t>(i)] = PaddedIndex(MapGrid::PointToCell({here.x, here.y}));
  }
  if (flood) {
    Prepare(grid, flags);
    start_.assign(kPaddedCount, 0);
    int32_t starts = 0;
    for (const int32_t cell : startCells_) {
      if (cell >= 0 && !start_[static_cast<size_t>(cell)]) {
        start_[static_cast<size_t>(cell)] = 1;
        ++starts;
      }
    }
    moves_.assign(kPaddedCount, kUnreached);
    if (starts > 0) Flood(goals, starts);
  }

  floors_.assign(goals.size() * static_cast<size_t>(walkerCount_), 0.0f);
  for (int32_t i = 0; i < walkerCount_; ++i) {
    const Human& walker = *walkers[i];
    // The hot spot as the route's length measures from it.
    const Point offset = walker.GetHotSpotOffset();
    const double x = static_cast<double>(walker.x + offset.x);
    const double y = static_cast<double>(walker.y + offset.y);
    double moved = 0.0;
    const int32_t cell = startCells_[static_cast<size_t>(i)];
    if (flood && cell >= 0) {
      const int32_t moves = start_[static_cast<size_t>(cell)] ? kUnreached : moves_[static_cast<size_t>(cell)];
      if (moves >= kUnreached) {
        for (size_t g = 0; g < goals.size(); ++g) floors_[g * static_cast<size_t>(walkerCount_) + static_cast<size_t>(i)] = kNoRoute;
        continue;
      }
      moved = (moves - 2) * kMoveLength - 2.0;
    }
    for (size_t g = 0; g < goals.size(); ++g) {
      const double dx = x - goals[g].x;
      const double dy = y - goals[g].y;
      const double floor = std::max(std::sqrt(dx * dx + dy * dy), moved) * (1.0 - kSumSlack) - 0.01;
      floors_[g * static_cast<size_t>(walkerCount_) + static_cast<size_t>(i)] = floor > 0.0 ? static_cast<float>(floor) : 0.0f;
    }
  }
}

void RouteFloors::Prepare(const MapGrid& grid, CellFlagView flags) {
  const MapGridCell* const cells = &grid.CellAt(0, 0);  // row by row, kGridCellCount of them
  const uint8_t* const blocked = flags.size() == static_cast<size_t>(kGridCellCount) ? flags.data() : nullptr;
  enterable_.assign(kPaddedCount, 0);
  linked_.clear();
  for (int32_t row = 0; row < kGridRows; ++row) {
    uint8_t* const out = enterable_.data() + PaddedIndex(0, row);
    const int32_t first = row * kGridColumns;
    for (int32_t column = 0; column < kGridColumns; ++column) {
      const MapGridCell& c = cells[first + column];
      const bool free = !blocked || (blocked[first + column] & kCellBlocked) == 0;
      out[column] = CellKindTable[c.kind].walkEase != 0 && free ? 1 : 0;
      if (!c.links.IsEmpty()) linked_.push_back(&c);
    }
  }
  hopsFrom_.clear();
  if (linked_.empty()) return;
  hopsFirst_.assign(kPaddedCount + 1, 0);
  for (const MapGridCell* c : linked_) {
    for (const GridLink& link : c->links) ++hopsFirst_[static_cast<size_t>(PaddedIndex(link.targetColumn, link.targetRow)) + 1];
  }
  for (int32_t cell = 0; cell < kPaddedCount; ++cell) hopsFirst_[static_cast<size_t>(cell) + 1] += hopsFirst_[static_cast<size_t>(cell)];
  hopsFrom_.resize(static_cast<size_t>(hopsFirst_[kPaddedCount]));
  std::vector<int32_t> filled(hopsFirst_.begin(), hopsFirst_.end() - 1);
  for (const MapGridCell* c : linked_) {
    for (const GridLink& link : c->links) {
      const int32_t spans = std::max(std::abs(link.targetColumn - c->column), std::abs(link.targetRow - c->row));
      const size_t at = static_cast<size_t>(PaddedIndex(link.targetColumn, link.targetRow));
      hopsFrom_[static_cast<size_t>(filled[at]++)] = {spans, PaddedIndex(c->column, c->row)};
    }
  }
}

void RouteFloors::Flood(std::span<const MapGrid::Point> goals, int32_t starts) {
  // Breadth first over the unit grid steps, level by level, walked backwards from the goals; a hop
  // of n moves waits in `landing_` until the flood reaches its count (a hop within one cell joins
  // the level it leaves). It stops once every start cell is counted.
  const auto later = [](const Hop& a, const Hop& b) { return a.moves > b.moves; };
  int32_t* const moves = moves_.data();
  const uint8_t* const enterable = enterable_.data();
  uint8_t* const start = start_.data();
  const bool anyHop = !hopsFrom_.empty();
  landing_.clear();
  level_.clear();
  // Each cell is set from unreached by a step at most once; hops add the rest.
  nextLevel_.resize(kPaddedCount + 8);
  for (const MapGrid::Point& goal : goals) {
    const int32_t cell = PaddedIndex(MapGrid::PointToCell(goal));
    if (moves[cell] != 0) level_.push_back(cell);
    moves[cell] = 0;
  }
  int32_t count = 0;
  while (!level_.empty() || !landing_.empty()) {
    if (level_.empty()) count = landing_.front().moves;
    size_t next = 0;
    for (size_t j = 0;; ++j) {
      while (!landing_.empty() && landing_.front().moves == count) {
        std::pop_heap(landing_.begin(), landing_.end(), later);
        level_.push_back(landing_.back().cell);
        landing_.pop_back();
      }
      if (j == level_.size()) break;
      const int32_t cell = level_[j];
      if (moves[cell] != count) continue;  // reached sooner since it was listed
      if (start[cell]) {
        start[cell] = 0;
        if (--starts == 0) return;
      }
      // A cell a search may not enter is only ever a start: no move leads on through it.
      if (!enterable[cell]) continue;
      const int32_t reached = count + 1;
      for (const int32_t offset : kStepOffset) {
        const int32_t from = cell + offset;
        const bool sooner = moves[from] > reached;
        nextLevel_[next] = from;
        next += sooner ? 1 : 0;
        moves[from] = sooner ? reached : moves[from];
      }
      if (!anyHop) continue;
      for (int32_t h = hopsFirst_[static_cast<size_t>(cell)]; h < hopsFirst_[static_cast<size_t>(cell) + 1]; ++h) {
        const Hop& hop = hopsFrom_[static_cast<size_t>(h)];
        const int32_t landed = count + hop.moves;
        if (moves[hop.cell] <= landed) continue;
        moves[hop.cell] = landed;
        if (hop.moves == 0) {
          level_.push_back(hop.cell);
        } else {
          landing_.push_back({landed, hop.cell});
          std::push_heap(landing_.begin(), landing_.end(), later);
        }
      }
    }
    level_.assign(nextLevel_.begin(), nextLevel_.begin() + static_cast<std::ptrdiff_t>(next));
    ++count;
  }
}

}  // namespace Game
