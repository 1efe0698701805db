// The damage of a frame against the one presented last (grDamage), computed every frame the game
// changes: a draw list of 24 draws with 2,000 quads in all, of which a number move each frame,
// scattered over a 1366 x 768 screen (the world map's animals and smoke, or a level's particles).
// Reports the rectangles the damage comes to and their share of the screen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "bench/bench_main.h"
#include "engine/graphics/frame_probe.h"

namespace {

constexpr int kWidth = 1366, kHeight = 768;

GrDrawList MakeList(std::mt19937& random, int quads, int entries) {
  GrDrawList list;
  std::uniform_int_distribution<int> x(0, kWidth - 40), y(0, kHeight - 40);
  const int each = quads / entries;
  for (int e = 0; e < entries; ++e) {
    list.entries.push_back({static_cast<uint64_t>(e), static_cast<uint64_t>(e), gfx::Rect{0, 0, kWidth, kHeight}, true,
                            static_cast<uint32_t>(list.pieces.size()), static_cast<uint32_t>(each)});
    for (int q = 0; q < each; ++q) {
      const int px = x(random), py = y(random);
      list.pieces.push_back({static_cast<uint64_t>(list.pieces.size()), gfx::Rect{px, py, px + 34, py + 34}});
    }
  }
  return list;
}

void BM_Damage(benchmark::State& state) {
  const int moving = static_cast<int>(state.range(0));
  std::mt19937 random(7);
  const GrDrawList before = MakeList(random, 2000, 24);
  GrDrawList now = before;
  std::uniform_int_distribution<size_t> pick(0, now.pieces.size() - 1);
  for (int i = 0; i < moving; ++i) {
    GrDrawPiece& p = now.pieces[pick(random)];
    p.fingerprint ^= 0x5555;
    p.place.x1 += 3, p.place.x2 += 3;
  }
  for (GrDrawEntry& e : now.entries) e.fingerprint ^= 1;
  size_t rects = 0;
  double area = 0.0;
  for (auto _ : state) {
    const std::vector<gfx::Rect> damage = grDamage(before, now, kWidth, kHeight);
    benchmark::DoNotOptimize(damage.data());
    rects = damage.size();
    area = 0.0;
    for (const gfx::Rect& r : damage) area += static_cast<double>(r.x2 - r.x1) * (r.y2 - r.y1);
  }
  state.counters["rects"] = static_cast<double>(rects);
  state.counters["screens"] = area / (kWidth * kHeight);
}
BENCHMARK(BM_Damage)->Arg(4)->Arg(16)->Arg(64)->Arg(500);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
