#pragma once
// Game::RouteFloors: for walkers and the goal points of one target on a level's walk map, a floor
// under the length (ActiveObject::PathLength) of the route LevelMap::FindRoute finds, without its
// nearest-cell fallback, for each walker to each goal, and whether it can find one at all. A choice
// of the nearest walker measures with them first and searches only the routes that can still win.
//
// A floor is the larger of two bounds:
// - the straight line from the walker's hot spot to the goal point: a route is a polyline between
//   the two;
// - the moves a route needs (only when built with the flood). A flood from the goals' cells counts
//   for every cell the fewest moves from it to the nearest goal's cell: grid steps to any of its
//   eight neighbours that a search may enter (a kind that can be entered, not blocked) and spline
//   hops (every link, whatever its state), a hop counting the columns or rows it spans. A route
//   leaves the search's start cell, passes cells joined by such moves and ends in the goal's cell,
//   and smoothing keeps that so: a merged run is a line of grid steps, and a straight cut passes
//   only cells its straight-line test found walkable, one per column (or row) and so one move per
//   column (or row) it spans. Each move is at least a cell's width less a pixel long between the
//   cell centres the waypoints stand on; two moves are given up for the ends, which lie anywhere
//   in their cells, and a ten-thousandth for the float sums. The search starts from the hot spot's
//   cell, except for a walker following a spline (from the spline's end): its floor is the
//   straight line alone.
// A start cell the flood cannot reach has no route to any goal (the search moves only where the
// flood does; a goal whose cell cannot be entered is reached only from that cell): its floors are
// kNoRoute.
//
// Cost: the straight lines are a few operations a walker and goal; the flood is one pass over at
// most the grid's 7,752 cells, stopping once every walker's cell is counted (tens of microseconds,
// about one route search). Main thread only; the storage is kept from one build to the next.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "presentation/map_grid.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {

class Human;

class RouteFloors {
 public:
  static constexpr float kNoRoute = std::numeric_limits<float>::infinity();

  // Works out the floor of every walker to every goal on the grid with the level map's flags; with
  // `flood` the moves bound too, else the straight lines alone.
  void Build(const MapGrid& grid, CellFlagView flags, std::span<const MapGrid::Point> goals,
             const Array<Handle<Human>>& walkers, bool flood);
  // The floor under the route of walker `walker` to goal `goal` (indices into what was built from),
  // or kNoRoute when it has none.
  float For(int32_t goal, int32_t walker) const {
    return floors_[static_cast<size_t>(goal) * static_cast<size_t>(walkerCount_) + static_cast<size_t>(walker)];
  }

 private:
  struct Hop {
    int32_t moves = 0;
    int32_t cell = 0;
  };
  // Prepares the flood's cells and hops from the grid and the flags.
  void Prepare(const MapGrid& grid, CellFlagView flags);
  void Flood(std::span<const MapGrid::Point> goals, int32_t starts);

  int32_t walkerCount_ = 0;
  std::vector<float> floors_;        // per goal, per walker
  std::vector<int32_t> startCells_;  // per walker: the search's start cell; -1 for a spline's end
  std::vector<int32_t> moves_;       // per cell (with a border): moves to a goal's cell; kUnreached for none
  std::vector<uint8_t> enterable_;   // per cell: a search may enter it
  std::vector<uint8_t> start_;       // per cell: a walker's start cell not counted yet
  std::vector<const MapGridCell*> linked_;  // the grid's cells with links
  std::vector<int32_t> hopsFirst_;   // per cell + 1: where its incoming hops start in hopsFrom_
  std::vector<Hop> hopsFrom_;        // incoming hops by target cell: the source cell and the moves
  std::vector<int32_t> level_;       // the flood's cells at the current count and the next
  std::vector<int32_t> nextLevel_;
  std::vector<Hop> landing_;         // hops that land further on, a min-heap by moves
};

}  // namespace Game
