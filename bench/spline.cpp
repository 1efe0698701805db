// Game::Spline: the per-step query of everything that moves along a path (10,000 PointAtDistance
// calls over a 20-point spline, spread over its whole length), and the cost of building such a
// spline point by point, as the flight effects do. The query must not allocate: this program
// counts every heap allocation and fails the query benchmark when one happens.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "bench/bench_main.h"
#include "game/effects/spline.h"

namespace {

int64_t gAllocations = 0;

// A meandering path across the screen.
void AppendMeander(Game::Spline& spline, int32_t count) {
  for (int32_t i = 0; i < count; ++i) spline.AppendPoint(40 + i * 50, 380 + ((i % 2) ? 120 : -120) + (i % 3) * 30);
}

void BM_PointAtDistance10000(benchmark::State& state) {
  Handle<Game::Spline> spline = Create<Game::Spline>();
  AppendMeander(*spline, 20);
  const float step = spline->TotalLength() / 10000.0f;
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = gAllocations;
    float sum = 0.0f;
    for (int32_t i = 0; i < 10000; ++i) {
      const Point p = spline->PointAtDistance(static_cast<float>(i) * step);
      sum += p.x + p.y;
    }
    benchmark::DoNotOptimize(sum);
    allocations += gAllocations - before;
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["queries/s"] = benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (allocations != 0) state.SkipWithError("PointAtDistance allocated");
}
BENCHMARK(BM_PointAtDistance10000);

void BM_BuildByAppending20(benchmark::State& state) {
  for (auto _ : state) {
    Handle<Game::Spline> spline = Create<Game::Spline>();
    AppendMeander(*spline, 20);
    benchmark::DoNotOptimize(spline->TotalLength());
  }
}
BENCHMARK(BM_BuildByAppending20);

}  // namespace

// The program's allocator: malloc and free, counted. (GCC sees operator new inlined into a free
// and takes the pair for a mismatch.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
