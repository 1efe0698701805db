// The name-keyed caches: a hit, as the game's code asks for sounds, pictures and fonts by name every
// time it uses them (lower-casing the name, then a binary search of the sorted keys). The cache
// holds 400 names, about what a level's sounds and pictures come to; half of the requests spell
// the name in another case. The map-grid cache stands for the family: every cache shares the code.
#include <benchmark/benchmark.h>

#include <cctype>
#include <string>
#include <vector>

#include "presentation/resource_caches.h"

namespace {

void BM_CacheHit(benchmark::State& state) {
  std::vector<String> names;
  for (int i = 0; i < 400; ++i) {
    std::string name = "data\\sounds\\effect_" + std::to_string(i * 7919 % 400) + ".ogg";
    GetMapGrid(String(name.c_str()));
    if (i % 2) {
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    names.emplace_back(name.c_str());
  }
  size_t i = 0;
  for (auto _ : state) {
    SecondRef<MapGrid> grid = GetMapGrid(names[i]);
    benchmark::DoNotOptimize(grid.Get());
    i = (i + 1) % names.size();
  }
  state.SetItemsProcessed(state.iterations());
  gMapGridCache->Clear();
}
BENCHMARK(BM_CacheHit);

}  // namespace

BENCHMARK_MAIN();
