// Game::Spline: the per-step query of everything that moves along a path (10,000 PointAtDistance
// calls over a 20-point spline, spread over its whole length), and the cost of building such a
// spline point by point, and of the flight effects' paths (a goal's flight and a long hidden
// path's) built point by point and in one go. The query must not allocate: this program counts
// every heap allocation and fails the query benchmark when one happens.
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

// A spline effect's flight: a copy of the template, cleared, then the flight's points, appended
// one by one (each a rebuild) or together (one rebuild, as the effects make it). 7 points are a
// goal's flight (the start, four of a fixed template's five points, the goal line's two); 41 a long
// hidden path's (its first point twice).
void EffectFlight(benchmark::State& state, bool together) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  Handle<Game::Spline> pattern = Create<Game::Spline>();
  AppendMeander(*pattern, count);
  for (auto _ : state) {
    Handle<Game::Spline> flight = Game::Spline::CreateCopy(pattern);
    flight->Clear();
    if (together) {
      flight->AppendPoints(pattern->Points());
    } else {
      for (const Game::IntPoint& p : pattern->Points()) flight->AppendPoint(p.x, p.y);
    }
    benchmark::DoNotOptimize(flight->TotalLength());
  }
}
void BM_EffectFlightPointByPoint(benchmark::State& state) { EffectFlight(state, false); }
void BM_EffectFlight(benchmark::State& state) { EffectFlight(state, true); }
BENCHMARK(BM_EffectFlightPointByPoint)->Arg(7)->Arg(41);
BENCHMARK(BM_EffectFlight)->Arg(7)->Arg(41);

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
