// The path search on a walk grid, its neighbours, the straight-line test and route smoothing.
#include <algorithm>
#include <bit>
#include <cstdlib>

#include "presentation/map_grid.h"
#include "presentation/search_open_list.h"
#include "runtime/geometry.h"
#include "runtime/globals.h"

namespace {

// The open list every search shares (see presentation/search_open_list.h): a window of 4,096 keys
// holds the keys a grid's steps give; what longer links give waits in its overflow heap.
using SearchOpenList = BucketOpenList<12>;

constinit Global<SearchOpenList> gSearchOpenList;

// Every search ends with an empty list, however it ends.
struct OpenListEmptier {
  ~OpenListEmptier() { gSearchOpenList->Empty(); }
};

constexpr int32_t kStepColumn[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int32_t kStepRow[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// A step's cost by the kind of the cell it leaves and its direction: 3,570 diagonally or 2,550
// straight, divided by the kind's walk ease (255 for an ease of 0, which only a start cell can have).
struct StepCosts {
  int32_t byKind[kCellKindCount][8];
};
constexpr StepCosts MakeStepCosts() {
  StepCosts costs{};
  for (int32_t kind = 0; kind < kCellKindCount; ++kind) {
    const int32_t ease = CellKindTable[kind].walkEase != 0 ? CellKindTable[kind].walkEase : 255;
    for (int32_t i = 0; i < 8; ++i) costs.byKind[kind][i] = (kStepColumn[i] != 0 && kStepRow[i] != 0 ? 3570 : 2550) / ease;
  }
  return costs;
}
constexpr StepCosts kStepCosts = MakeStepCosts();

// Per cell, bit i set when grid step i stays inside the grid; and the index offset of each step.
struct InsideMasks {
  uint8_t byCell[kGridCellCount];
};
constexpr InsideMasks MakeInsideMasks() {
  InsideMasks masks{};
  for (int32_t cell = 0; cell < kGridCellCount; ++cell) {
    for (int32_t i = 0; i < 8; ++i) {
      const int32_t column = cell % kGridColumns + kStepColumn[i];
      const int32_t row = cell / kGridColumns + kStepRow[i];
      if (column >= 0 && column < kGridColumns && row >= 0 && row < kGridRows) masks.byCell[cell] |= 1 << i;
    }
  }
  return masks;
}
constexpr InsideMasks kInsideMasks = MakeInsideMasks();
constexpr int32_t kStepOffset[8] = {-kGridColumns - 1, -kGridColumns, -kGridColumns + 1, -1, 1,
                                    kGridColumns - 1,  kGridColumns,  kGridColumns + 1};
constexpr int32_t kEstimatePerCell = 10;
// Ten times a spline's length, held to what 20,000 pixels of spline cost, so that no route cost can
// overflow whatever lengths a level's splines have.
constexpr int32_t kMaxLinkCost = 200000;

int32_t LinkCost(float length) {
  const double cost = static_cast<double>(length) * 10.0;  // exact: a float times 10 fits a double
  if (!(cost > 0.0)) return 0;
  return cost >= kMaxLinkCost ? kMaxLinkCost : static_cast<int32_t>(cost);
}

// Whether Q -> R goes on in the direction of P -> Q (unit vectors within 0.01 per axis).
bool GoesStraightOn(const PathWaypoint& p, const PathWaypoint& q, const PathWaypoint& r) {
  const float ux = static_cast<float>(static_cast<int64_t>(q.x) - p.x);
  const float uy = static_cast<float>(static_cast<int64_t>(q.y) - p.y);
  const float vx = static_cast<float>(static_cast<int64_t>(r.x) - q.x);
  const float vy = static_cast<float>(static_cast<int64_t>(r.y) - q.y);
  const float lu = SqrtF(ux * ux + uy * uy);
  const float lv = SqrtF(vx * vx + vy * vy);
  if (lu == 0.0f || lv == 0.0f) return false;
  return std::abs(ux / lu - vx / lv) < 0.01f && std::abs(uy / lu - vy / lv) < 0.01f;
}

}  // namespace

KQ_EXIT_STEP(map_grid_search) { MapGrid::FreeSearchQueue(); }

void MapGrid::FreeSearchQueue() { gSearchOpenList->Free(); }

GridCellPos MapGrid::PointToCell(Point p) {
  const int32_t column = TruncToInt32(static_cast<float>(p.x) / kGridCellWidth);
  const int32_t row = TruncToInt32(static_cast<float>(p.y) / kGridCellHeight);
  return {std::clamp(column, 0, kGridColumns - 1), std::clamp(row, 0, kGridRows - 1)};
}

inline MapGrid::Step MapGrid::StepFrom(int32_t index, CellFlagView flags, int32_t i, int32_t walker,
                                bool allowAnyLink) const {
  const MapGridCell& cell = cells_[index];
  int32_t target = 0;
  if (i < 8) {
    if (!(kInsideMasks.byCell[index] & (1 << i))) return {};
    target = index + kStepOffset[i];
  } else {
    const GridLink& link = cell.links.At(i - 8);
    const GridLinkState& state = *link.state;
    if (!state.enabled || (!link.usable && !allowAnyLink)) return {};
    if (state.allowedWalker != -1 && state.allowedWalker != walker) return {};
    target = link.targetRow * kGridColumns + link.targetColumn;  // inside: SetSplineLinks checked it
  }
  if (static_cast<size_t>(target) >= flags.size() && !flags.empty()) [[unlikely]] {
    ThrowFlagOutside(static_cast<size_t>(target), flags.size());
  }
  if (!Enterable(target, flags.empty() ? nullptr : flags.data())) return {};
  if (i < 8) return {target, kStepCosts.byKind[cell.kind][i], -1};
  const GridLink& link = cell.links[i - 8];
  return {target, LinkCost(link.state->totalLength), link.linkId};
}

inline bool MapGrid::Enterable(int32_t target, const uint8_t* blocked) const {
  // Three tests joined without branches: which of them fails is hard to foretell.
  const uint32_t walkable = walkEase_[target] != 0;
  const uint32_t free = !(blocked && (blocked[target] & kCellBlocked));
  const uint32_t notClosed = !(MarksAt(target) & kMarkClosed);
  return (walkable & free & notClosed) != 0;
}

inline uint32_t MapGrid::OpenSteps(int32_t index, const uint8_t* blocked) const {
  // A step out of the grid looks at the cell itself, which is closed.
  const uint32_t inside = kInsideMasks.byCell[index];
  uint32_t steps = 0;
  for (int32_t i = 0; i < 8; ++i) {
    steps |= static_cast<uint32_t>(Enterable((inside >> i & 1) ? index + kStepOffset[i] : index, blocked)) << i;
  }
  return steps;
}

bool MapGrid::Found(int32_t goal, Array<PathWaypoint>* route) const {
  if (route) CollectRoute(goal, *route);
  return true;
}

GridStep MapGrid::Neighbour(const MapGridCell& cell, CellFlagView flags, int32_t i, int32_t walker,
                            bool allowAnyLink) {
  const Step step = StepFrom(IndexOf(cell), flags, i, walker, allowAnyLink);
  if (step.cell < 0) return {};
  return {&cells_[step.cell], step.cost, step.linkId};
}

bool MapGrid::SearchRoute(Point start, Point goal, CellFlagView flags, Array<PathWaypoint>* route, int32_t walker) {
  const GridCellPos from = PointToCell(start);
  const GridCellPos to = PointToCell(goal);
  const MapGridCell& goalCell = CellAt(to.column, to.row);
  if (from == to) {
    if (route) route->InsertAt(0, PathWaypoint{to.column, to.row, goalCell.kind, -1});
    goalLinkId_ = -1;
    return true;
  }
  if (!IsWalkableAt(to.column, to.row, flags)) return false;

  ClearSearchMarks();
  SearchOpenList& open = *gSearchOpenList;
  const OpenListEmptier emptier;
  open.Reserve(2 * kGridCellCount);
  const auto estimate = [&](int32_t cell) {
    return kEstimatePerCell * (std::abs(cells_[cell].column - to.column) + std::abs(cells_[cell].row - to.row));
  };
  const int32_t startCell = from.row * kGridColumns + from.column;
  SearchNode& s = nodes_[startCell];
  s = SearchNode{0, estimate(startCell), -1, -1, 0};
  markWords_[startCell] = MarkWord(kMarkOpen);
  s.openOrder = open.Push(startCell, s.estimate);
  // Opens or improves a neighbour; true when it is the goal.
  const auto reach = [&](int32_t current, const Step& step) {
    SearchNode& next = nodes_[step.cell];
    const int32_t cost = nodes_[current].pathCost + step.cost;
    if (!(MarksAt(step.cell) & kMarkOpen)) {
      next.linkId = step.linkId;
      next.parent = current;
      next.pathCost = cost;
      markWords_[step.cell] = MarkWord(kMarkOpen);
      next.estimate = estimate(step.cell);
      if (next.estimate == 0) return true;  // the goal, accepted as soon as it is reached
      next.openOrder = open.Push(step.cell, cost + next.estimate);
    } else if (cost < next.pathCost) {
      next.parent = current;
      next.pathCost = cost;
      next.linkId = step.linkId;
      next.openOrder = open.Push(step.cell, cost + next.estimate);
    }
    return false;
  };
  // With no flags or a whole flag array, the grid steps of a cell are sorted out at once, without
  // a branch per step; a short array takes the step-by-step way, which throws where it runs out.
  const uint8_t* const blocked = flags.size() >= static_cast<size_t>(kGridCellCount) ? flags.data() : nullptr;
  const bool stepsAtOnce = flags.empty() || blocked;
  int32_t current = 0;
  uint32_t order = 0;
  while (open.PopFirst(current, order)) {
    if (nodes_[current].openOrder != order) continue;  // an older entry of a cell improved since
    markWords_[current] = MarkWord(kMarkClosed);
    const bool fromStart = current == startCell;
    int32_t i = 0;
    if (stepsAtOnce) {
      for (uint32_t steps = OpenSteps(current, blocked); steps != 0; steps &= steps - 1) {
        const int32_t k = std::countr_zero(steps);
        const Step step{current + kStepOffset[k], kStepCosts.byKind[cells_[current].kind][k], -1};
        if (reach(current, step)) {
          goalLinkId_ = -1;
          return Found(step.cell, route);
        }
      }
      i = 8;
    }
    for (const int32_t neighbours = NeighbourCount(cells_[current]); i < neighbours; ++i) {
      const Step step = StepFrom(current, flags, i, walker, fromStart);
      if (step.cell >= 0 && reach(current, step)) {
        goalLinkId_ = step.linkId;
        return Found(step.cell, route);
      }
    }
  }
  return false;
}

void MapGrid::CollectRoute(int32_t goal, Array<PathWaypoint>& route) const {
  // Gathered goal-first behind what the route holds, then turned and moved to its front.
  const int32_t before = route.Count();
  for (int32_t cell = nodes_[goal].parent; cell >= 0 && nodes_[cell].parent >= 0; cell = nodes_[cell].parent) {
    route.Append(PathWaypoint{cells_[cell].column, cells_[cell].row, cells_[cell].kind, nodes_[cell].linkId});
  }
  std::reverse(route.begin() + before, route.end());
  std::rotate(route.begin(), route.begin() + before, route.end());
}

void MapGrid::AppendEndPoint(Point goal, Array<PathWaypoint>& route) const {
  for (PathWaypoint& w : route) {
    w.x = TruncToInt32((static_cast<float>(w.x) + 0.5f) * kGridCellWidth);
    w.y = TruncToInt32((static_cast<float>(w.y) + 0.5f) * kGridCellHeight);
  }
  const GridCellPos cell = PointToCell(goal);
  route.Append(PathWaypoint{goal.x, goal.y, CellAt(cell.column, cell.row).kind, -1});
}

bool MapGrid::FindPath(Point start, Point goal, CellFlagView flags, Array<PathWaypoint>* route, int32_t walker) {
  if (!SearchRoute(start, goal, flags, route, walker)) return false;
  if (route) AppendEndPoint(goal, *route);
  return true;
}

bool MapGrid::IsStraightWalkable(const MapGridCell& a, const MapGridCell& b, CellFlagView flags) const {
  const uint8_t ease = CellKindTable[a.kind].walkEase;
  if (CellKindTable[b.kind].walkEase != ease) return false;
  const auto passes = [&](int32_t column, int32_t row) {
    return CellKindTable[CellAt(column, row).kind].walkEase == ease && IsWalkable(column, row, flags);
  };
  const int32_t dx = b.column - a.column;
  const int32_t dy = b.row - a.row;
  if (std::abs(dx) > std::abs(dy)) {
    const MapGridCell& left = dx > 0 ? a : b;
    const MapGridCell& right = dx > 0 ? b : a;
    const float slope = static_cast<float>(dy) / static_cast<float>(dx);
    for (int32_t k = 0; left.column + k <= right.column; ++k) {
      if (!passes(left.column + k, TruncToInt32(static_cast<float>(k) * slope + static_cast<float>(left.row)))) {
        return false;
      }
    }
  } else if (dy != 0) {
    const MapGridCell& top = dy > 0 ? a : b;
    const MapGridCell& bottom = dy > 0 ? b : a;
    const float slope = static_cast<float>(dx) / static_cast<float>(dy);
    for (int32_t k = 0; top.row + k <= bottom.row; ++k) {
      if (!passes(TruncToInt32(static_cast<float>(k) * slope + static_cast<float>(top.column)), top.row + k)) {
        return false;
      }
    }
  }
  return true;
}

void MapGrid::SmoothPath(CellFlagView flags, Array<PathWaypoint>& route) const {
  if (route.Count() < 3) return;
  for (int32_t i = 0; i < route.Count() - 2;) {
    if (route[i + 1].linkId < 0 && route[i + 2].linkId < 0 && GoesStraightOn(route[i], route[i + 1], route[i + 2])) {
      route.RemoveAt(i + 1);
    } else {
      ++i;
    }
  }
  const auto cellOf = [&](const PathWaypoint& w) -> const MapGridCell& {
    const GridCellPos pos = PointToCell({w.x, w.y});
    return CellAt(pos.column, pos.row);
  };
  for (bool removed = true; removed && route.Count() >= 3;) {
    removed = false;
    for (int32_t i = 1; i < route.Count() - 1;) {
      if (route[i].linkId < 0 && route[i + 1].linkId < 0 &&
          IsStraightWalkable(cellOf(route[i - 1]), cellOf(route[i + 1]), flags)) {
        route.RemoveAt(i);
        removed = true;
      } else {
        ++i;
      }
    }
  }
}
