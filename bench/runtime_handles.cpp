// Handle copies and releases (inline count operations), allocate/free cycles of the handle table,
// and the creation that a full table refuses.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/error.h"
#include "runtime/handle_table.h"

namespace {

class Thing final : public BaseClass {
 public:
  int32_t value{};
  Handle<Thing> next{};
};

void BM_HandleCopyRelease(benchmark::State& state) {
  Handle<Thing> thing = Create<Thing>();
  for (auto _ : state) {
    Handle<Thing> copy = thing;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_HandleCopyRelease);

void BM_HandleGet(benchmark::State& state) {
  Handle<Thing> thing = Create<Thing>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(thing->value);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HandleGet);

// Create and release one object: the cursor slot is taken again at once.
void BM_CreateRelease(benchmark::State& state) {
  for (auto _ : state) {
    Handle<Thing> thing = Create<Thing>();
    benchmark::DoNotOptimize(thing);
  }
}
BENCHMARK(BM_CreateRelease);

// Allocation with `range` other objects alive and every other slot freed behind the cursor.
void BM_CreateReleaseAmongLive(benchmark::State& state) {
  std::vector<Handle<Thing>> live;
  for (int64_t i = 0; i < state.range(0); ++i) live.push_back(Create<Thing>());
  for (size_t i = 0; i < live.size(); i += 2) live[i].Release();
  for (auto _ : state) {
    Handle<Thing> thing = Create<Thing>();
    benchmark::DoNotOptimize(thing);
  }
}
BENCHMARK(BM_CreateReleaseAmongLive)->Arg(1000)->Arg(30000);

// A batch of objects made and then released, as a screen change does.
void BM_CreateBatchThenRelease(benchmark::State& state) {
  std::vector<Handle<Thing>> batch(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    for (Handle<Thing>& h : batch) h = Create<Thing>();
    for (Handle<Thing>& h : batch) h.Release();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateBatchThenRelease)->Arg(1000);

// A creation that the full table refuses (TableFullError), as a draw or a step that finds the table
// full makes it; `range` is where the cursor stands, 1 or the middle of the table.
void BM_CreateOnFullTable(benchmark::State& state) {
  std::vector<Handle<char>> taken;
  taken.reserve(HandleTable::kSlotCount);
  while (HandleTable::liveCount < HandleTable::kSlotCount) taken.push_back(NewHandle(1));
  HandleTable::cursor = static_cast<int32_t>(state.range(0));
  int64_t refused = 0;
  for (auto _ : state) {
    try {
      Handle<Thing> thing = Create<Thing>();
      benchmark::DoNotOptimize(thing);
    } catch (const TableFullError&) {
      ++refused;
    }
  }
  if (refused != state.iterations()) state.SkipWithError("the full table made an object");
}
BENCHMARK(BM_CreateOnFullTable)->Arg(1)->Arg(HandleTable::kSlotCount / 2);

}  // namespace

BENCHMARK_MAIN();
