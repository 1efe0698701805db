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

constexpr uint8_t kStart = 1;    // a walker's start cell, not counted yet
constexpr uint8_t kCounted = 2;  // its moves are final

int32_t PaddedIndex(int32_t column, int32_t row) { return (row + 1) * kPaddedColumns + column + 1; }
int32_t PaddedIndex(GridCellPos cell) { return PaddedIndex(cell.column, cell.row); }

}  // namespace

void RouteFloors::Build(const MapGrid& grid, CellFlagView flags, std::span<const MapGrid::Point> goals,
                        const Array<Handle<Human>>& walkers) {
  // What a search may enter, and the spline hops by the cell they land on.
  const bool blocking = flags.size() == static_cast<size_t>(kGridCellCount);
  enterable_.assign(kPaddedCount, 0);
  hopsFirst_.assign(kPaddedCount + 1, 0);
  bool anyHop = false;
  for (int32_t row = 0; row < kGridRows; ++row) {
    for (int32_t column = 0; column < kGridColumns; ++column) {
      const MapGridCell& c = grid.CellAt(column, row);
      const bool blocked = blocking && (flags[static_cast<size_t>(row * kGridColumns + column)] & kCellBlocked) != 0;
      enterable_[static_cast<size_t>(PaddedIndex(column, row))] = CellKindTable[c.kind].walkEase != 0 && !blocked ? 1 : 0;
      for (const GridLink& link : c.links) ++hopsFirst_[static_cast<size_t>(PaddedIndex(link.targetColumn, link.targetRow)) + 1];
      anyHop = anyHop || !c.links.IsEmpty();
    }
  }
  for (int32_t cell = 0; cell < kPaddedCount; ++cell) hopsFirst_[static_cast<size_t>(cell) + 1] += hopsFirst_[static_cast<size_t>(cell)];
  hopsFrom_.resize(static_cast<size_t>(hopsFirst_[kPaddedCount]));
  if (anyHop) {
    std::vector<int32_t> filled(hopsFirst_.begin(), hopsFirst_.end() - 1);
    for (int32_t row = 0; row < kGridRows; ++row) {
      for (int32_t column = 0; column < kGridColumns; ++column) {
        for (const GridLink& link : grid.CellAt(column, row).links) {
          const int32_t spans = std::max(std::abs(link.targetColumn - column), std::abs(link.targetRow - row));
          const size_t at = static_cast<size_t>(PaddedIndex(link.targetColumn, link.targetRow));
          hopsFrom_[static_cast<size_t>(filled[at]++)] = {spans, PaddedIndex(column, row)};
        }
      }
    }
  }

  // Where each walker's search starts, and its hot spot as the route's length measures from it.
  walkerCount_ = walkers.Count();
  startCells_.assign(static_cast<size_t>(walkerCount_), -1);
  std::vector<Point> hotSpots(static_cast<size_t>(walkerCount_));
  for (int32_t i = 0; i < walkerCount_; ++i) {
    const Human& walker = *walkers[i];
    const Point offset = walker.GetHotSpotOffset();
    hotSpots[static_cast<size_t>(i)] = {walker.x + offset.x, walker.y + offset.y};
    if (walker.spline) continue;
    const IntPoint here = HotSpotPoint(walker);
    startCells_[static_cast<size_t>(i)] = PaddedIndex(MapGrid::PointToCell({here.x, here.y}));
  }

  floors_.assign(goals.size() * static_cast<size_t>(walkerCount_), 0.0f);
  for (size_t g = 0; g < goals.size(); ++g) {
    moves_.assign(kPaddedCount, -1);
    state_.assign(kPaddedCount, 0);
    int32_t starts = 0;
    for (const int32_t cell : startCells_) {
      if (cell >= 0 && state_[static_cast<size_t>(cell)] == 0) {
        state_[static_cast<size_t>(cell)] = kStart;
        ++starts;
      }
    }
    if (starts > 0) Flood(PaddedIndex(MapGrid::PointToCell(goals[g])), starts);
    for (int32_t i = 0; i < walkerCount_; ++i) {
      const Point from = hotSpots[static_cast<size_t>(i)];
      const double dx = static_cast<double>(from.x) - goals[g].x;
      const double dy = static_cast<double>(from.y) - goals[g].y;
      double floor = std::sqrt(dx * dx + dy * dy);
      if (const int32_t cell = startCells_[static_cast<size_t>(i)]; cell >= 0) {
        const int32_t moves = state_[static_cast<size_t>(cell)] == kCounted ? moves_[static_cast<size_t>(cell)] : -1;
        if (moves < 0) {
          floors_[g * static_cast<size_t>(walkerCount_) + static_cast<size_t>(i)] = kNoRoute;
          continue;
        }
        floor = std::max(floor, (moves - 2) * kMoveLength - 2.0);
      }
      floor = floor * (1.0 - kSumSlack) - 0.01;
      floors_[g * static_cast<size_t>(walkerCount_) + static_cast<size_t>(i)] =
          floor > 0.0 ? static_cast<float>(floor) : 0.0f;
    }
  }
}

void RouteFloors::Flood(int32_t goalCell, int32_t starts) {
  // Breadth first over the unit grid steps, level by level, walked backwards from the goal; a hop
  // of n moves waits in `landing_` until the flood reaches its count (a hop within one cell joins
  // the level it leaves). It stops once every start cell is counted.
  const auto later = [](const Hop& a, const Hop& b) { return a.moves > b.moves; };
  landing_.clear();
  level_.assign(1, goalCell);
  nextLevel_.clear();
  moves_[static_cast<size_t>(goalCell)] = 0;
  int32_t count = 0;
  while (!level_.empty() || !landing_.empty()) {
    if (level_.empty()) count = landing_.front().moves;
    for (size_t j = 0;; ++j) {
      while (!landing_.empty() && landing_.front().moves == count) {
        std::pop_heap(landing_.begin(), landing_.end(), later);
        level_.push_back(landing_.back().cell);
        landing_.pop_back();
      }
      if (j == level_.size()) break;
      const int32_t cell = level_[j];
      uint8_t& state = state_[static_cast<size_t>(cell)];
      if (state == kCounted || moves_[static_cast<size_t>(cell)] != count) continue;
      if (state == kStart && --starts == 0) {
        state = kCounted;
        return;
      }
      state = kCounted;
      // A cell a search may not enter is only ever a start: no move leads on through it.
      if (!enterable_[static_cast<size_t>(cell)]) continue;
      for (const int32_t offset : kStepOffset) {
        const int32_t from = cell + offset;
        int32_t& moves = moves_[static_cast<size_t>(from)];
        if (moves >= 0 && moves <= count + 1) continue;
        moves = count + 1;
        nextLevel_.push_back(from);
      }
      for (int32_t h = hopsFirst_[static_cast<size_t>(cell)]; h < hopsFirst_[static_cast<size_t>(cell) + 1]; ++h) {
        const Hop& hop = hopsFrom_[static_cast<size_t>(h)];
        const int32_t reached = count + hop.moves;
        int32_t& moves = moves_[static_cast<size_t>(hop.cell)];
        if (moves >= 0 && moves <= reached) continue;
        moves = reached;
        if (hop.moves == 0) {
          level_.push_back(hop.cell);
        } else {
          landing_.push_back({reached, hop.cell});
          std::push_heap(landing_.begin(), landing_.end(), later);
        }
      }
    }
    level_.swap(nextLevel_);
    nextLevel_.clear();
    ++count;
  }
}

}  // namespace Game
