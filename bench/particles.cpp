// The particle kit's per-frame work: one 17 ms game step of an emitter holding about 2,000 live
// particles (ageing, motion, births) and the quads they draw as.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/platform/particles/particle_format.h"
#include "engine/platform/particles/particle_sim.h"

namespace {

using namespace PyroParticles;

// 1,000 births a second living 2 s: about 2,000 live particles once warmed up.
const EffectDesc& Effect() {
  // Parsed on the first call and kept until the program ends, so both benchmarks start from the
  // same description. Lives spread evenly around 2 s, from 1.5 to 2.5.
  static const EffectDesc effect = *ParseEffectFile(
      R"(<particles version="1"><emitter name="e"><layer rate="1000" life="1.5 2.5" speed="20 80"
         spread="360" gravity="0 50" spin="-90 90"><size><key t="0" v="4"/><key t="1" v="12"/></size>
         <colour><key t="0" v="#ffffff"/><key t="1" v="#ff8000"/></colour>
         <alpha><key t="0" v="1"/><key t="1" v="0"/></alpha></layer></emitter></particles>)",
      nullptr);
  return effect;
}

// Runs about 60 steps of 0.05 s. The 3 s covered exceed the longest life of 2.5 s, so the first
// particles have died and births balance deaths. The caller's clock is advanced too, and must
// start below 3 for any step to run.
EmitterState WarmedUp(float& time) {
  EmitterState state(Effect().emitters[0], 1);
  for (; time < 3.0f; time += 0.05f) {
    state.Move(0.05f);
    state.Prepare(time, 0.05f, 512.0f, 384.0f, 0.0f, true);
  }
  return state;
}

void BM_ParticleStep(benchmark::State& bench) {
  float time = 0.0f;
  EmitterState state = WarmedUp(time);
  for (auto _ : bench) {
    // Same order as in the warm-up: Move first, then Prepare with the time before this step is
    // added. The clock carries on from where WarmedUp left it.
    state.Move(0.017f);
    state.Prepare(time, 0.017f, 512.0f, 384.0f, 0.0f, true);
    time += 0.017f;
  }
  bench.counters["particles"] = state.ParticleCount();
}
BENCHMARK(BM_ParticleStep);

// The state is const and never stepped here, so every iteration writes quads for the same
// particles.
void BM_ParticleQuads(benchmark::State& bench) {
  float time = 0.0f;
  const EmitterState state = WarmedUp(time);
  // Four vertices a quad, with room for one batch. Each batch overwrites the one before.
  std::vector<PyroGraphics::Vertex> quads(PyroGraphics::IVertexBuffer::kStoreQuads * 4);
  const float identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  const float colour[4] = {1, 1, 1, 1};
  const int count = state.ParticleCount();
  for (auto _ : bench) {
    // Goes through the particles a buffer at a time, so the calls number the count divided by
    // kStoreQuads, rounded up. The last batch may have fewer particles left than the buffer holds.
    for (int first = 0; first < count; first += PyroGraphics::IVertexBuffer::kStoreQuads) {
      state.WriteQuads(0, first, PyroGraphics::IVertexBuffer::kStoreQuads, identity, colour, quads.data());
    }
    benchmark::DoNotOptimize(quads.data());
  }
  bench.counters["particles"] = count;
}
BENCHMARK(BM_ParticleQuads);

}  // namespace

BENCHMARK_MAIN();
