// Game::LevelMap's reachable cells on random maps: exactly the cells a plain breadth-first flood
// over the grid's own neighbours (MapGrid::Neighbour, links only from anywhere, a link kept for a
// walker only while that walker is free) reaches from the main building's door, whatever the walls,
// blocked cells and splines across a wall (one way, switched off, kept for a free or a busy
// walker), and with the door on a cell nobody may enter.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/actors/active_object.h"
#include "game/actors/level_map.h"
#include "tests/game/actors/level_fixture.h"

namespace {

using level_test::IntPoint;
using level_test::LevelFixture;

class Passenger final : public Game::ActiveObject {
 public:
  bool IsBusy() const override { return busy; }
  bool busy = false;
};

// The cells a plain flood reaches from `start`, as the level map's reachable bits would be.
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
        const auto* keeper = dynamic_cast<const Game::ActiveObject*>(HandleTable::Object(walker));
        if (walker != -1 && !(keeper && !keeper->IsBusy())) continue;
      }
      const GridStep step = grid.Neighbour(*cell, flags, i, walker, false);
      if (!step.cell) continue;
      grid.SetMarks(*step.cell, MapGrid::kMarkClosed);
      open.push_back(step.cell);
    }
  }
  return reached;
}

TEST_F(LevelFixture, TheReachableCellsAreThoseAPlainFloodReachesOnRandomMaps) {
  // A wall down the middle; these splines cross it, each switched on or off at random.
  const char* const crossings[] = {"open", "one_way", "kept_free", "kept_busy"};
  AddSpline("open", {{100, 700}, {500, 650}, {900, 700}});
  AddSpline("one_way", {{900, 60}, {100, 60}}, true);
  AddSpline("kept_free", {{400, 100}, {620, 700}});
  AddSpline("kept_busy", {{200, 200}, {800, 500}});
  Handle<Passenger> free = Create<Passenger>();
  Handle<Passenger> busy = Create<Passenger>();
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

}  // namespace
