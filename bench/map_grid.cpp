// The path search on a 102 x 76 walk grid written by the map writer: an open grid corner to corner,
// a serpentine maze, a walkable goal walled off so that the whole grid floods before the search
// fails, and a typical query (40 cells among scattered obstacles, then smoothed). The route array
// keeps its storage between queries, so nothing is allocated per query.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/grid_picture.h"
#include "presentation/map_grid.h"

namespace {

SecondRef<MapGrid> Grid(const std::vector<std::string>& rows) { return bench_grid::FromRows(rows); }

std::vector<std::string> Open() { return std::vector<std::string>(kGridRows, std::string(kGridColumns, '.')); }

// Walls on every fourth row, open at alternate ends: the way runs the width of the grid 19 times.
std::vector<std::string> Serpentine() {
  std::vector<std::string> rows = Open();
  for (int32_t r = 2; r < kGridRows; r += 4) {
    rows[static_cast<size_t>(r)] = std::string(kGridColumns, '#');
    rows[static_cast<size_t>(r)][(r / 4) % 2 ? 0 : kGridColumns - 1] = '.';
  }
  return rows;
}

// A ring of kind 0 around the cell (90, 60).
std::vector<std::string> WalledGoal() {
  std::vector<std::string> rows = Open();
  for (int32_t d = -1; d <= 1; ++d) {
    rows[59][static_cast<size_t>(90 + d)] = rows[61][static_cast<size_t>(90 + d)] = '#';
    rows[static_cast<size_t>(60 + d)][89] = rows[static_cast<size_t>(60 + d)][91] = '#';
  }
  return rows;
}

// Ground with one cell in seven of kind 0 and some swamp and ford, in a fixed pattern.
std::vector<std::string> Scattered() {
  std::vector<std::string> rows = bench_grid::ScatteredRows(14);
  rows[40][30] = rows[40][70] = '.';
  return rows;
}

void Search(benchmark::State& state, const std::vector<std::string>& rows, MapGrid::Point from, MapGrid::Point to,
            bool expectFound, bool smooth) {
  SecondRef<MapGrid> grid = Grid(rows);
  Array<PathWaypoint> route;
  int64_t points = 0;
  for (auto _ : state) {
    while (!route.IsEmpty()) route.PopBack();  // keeps the storage
    const bool found = grid->FindPath(from, to, {}, &route, -1);
    if (found != expectFound) state.SkipWithError("unexpected search result");
    if (smooth) grid->SmoothPath({}, route);
    points += route.Count();
    benchmark::DoNotOptimize(route.Data());
  }
  state.counters["points"] = benchmark::Counter(static_cast<double>(points) / static_cast<double>(state.iterations()));
}

void BM_OpenGridCornerToCorner(benchmark::State& state) { Search(state, Open(), {5, 5}, {1018, 762}, true, false); }
BENCHMARK(BM_OpenGridCornerToCorner)->Unit(benchmark::kMicrosecond);

void BM_SerpentineMaze(benchmark::State& state) { Search(state, Serpentine(), {5, 5}, {1018, 762}, true, false); }
BENCHMARK(BM_SerpentineMaze)->Unit(benchmark::kMicrosecond);

void BM_WalledOffGoalFloodsTheGrid(benchmark::State& state) {
  Search(state, WalledGoal(), {5, 5}, {908, 611}, false, false);
}
BENCHMARK(BM_WalledOffGoalFloodsTheGrid)->Unit(benchmark::kMicrosecond);

void BM_TypicalQuerySmoothed(benchmark::State& state) {
  Search(state, Scattered(), {306, 409}, {708, 409}, true, true);
}
BENCHMARK(BM_TypicalQuerySmoothed)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
