// Keyframe animations the size of a busy comic page: reading a 200-node file from memory, making
// its random instances, and evaluating the whole tree for one frame (with an engine that draws
// nothing, so only the evaluation is measured).
#include <benchmark/benchmark.h>

#include <vector>

#include "presentation/anm2_engine.h"
#include "presentation/anm2_node.h"
#include "tools/anm2writer/anm2writer.h"

namespace {

// 20 panels of 9 nodes, each node with moving keys on every float channel.
std::vector<uint8_t> ComicBytes() {
  anm2writer::Node root;
  for (int p = 0; p < 20; ++p) {
    anm2writer::Node panel;
    panel.clipChildren = 1;
    for (int n = 0; n < 9; ++n) {
      anm2writer::Node node;
      node.instanceCount = n == 0 ? 4 : 0;
      for (size_t c = 0; c < 12; ++c) {
        if (c == 9) continue;  // no sound keys
        for (int k = 0; k < 8; ++k) {
          anm2writer::Key key;
          key.time = static_cast<float>(k);
          key.value = c == 4 || c == 7 ? 1.0f : static_cast<float>(k * 10 + n);
          key.kind = k % 3;
          key.range = 2.0f;
          node.channels[c].push_back(key);
        }
      }
      panel.children.push_back(node);
    }
    anm2writer::FillDefaultKeys(panel);
    root.children.push_back(panel);
  }
  anm2writer::FillDefaultKeys(root);
  return anm2writer::Anm2Bytes(root);
}

void BM_Anm2Read(benchmark::State& state) {
  const std::vector<uint8_t> bytes = ComicBytes();
  for (auto _ : state) {
    N_Animation root(1);
    Anm2Stream in(bytes.data(), bytes.size(), "comic.anm2");
    root.Load("comic.anm2", &in, true, "");
    uint32_t seed = 1;
    root.Instantiate(&seed);
    benchmark::DoNotOptimize(root.ComputeEndTime());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Anm2Read);

void BM_Anm2Evaluate(benchmark::State& state) {
  Anm2Engine nothing;  // loads and draws nothing
  anm2SetEngine(&nothing);
  const std::vector<uint8_t> bytes = ComicBytes();
  N_Animation root(1);
  Anm2Stream in(bytes.data(), bytes.size(), "comic.anm2");
  root.Load("comic.anm2", &in, true, "");
  uint32_t seed = 1;
  root.Instantiate(&seed);
  const float end = root.ComputeEndTime();
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.017f;
    if (t > end) t = 0.0f;
    root.Draw(t, 512, 384, 1.0f, 1.0f, 0.0f);
    benchmark::DoNotOptimize(root.centre[0]);
  }
  anm2SetEngine(nullptr);
}
BENCHMARK(BM_Anm2Evaluate);

}  // namespace

BENCHMARK_MAIN();
