// Keyframe animations the size of a busy comic page: reading a 200-node file from memory, making
// its random instances, and evaluating the whole tree for one frame (with an engine that draws
// nothing, so only the evaluation is measured).
#include <benchmark/benchmark.h>

#include <vector>

#include "presentation/anm2_engine_testing.h"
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

// Reads a file from memory, makes its copies and times it, as a comic's creation does.
void Load(const std::vector<uint8_t>& bytes) {
  N_Animation root(1);
  Anm2Stream in(bytes.data(), bytes.size(), "bench.anm2");
  root.Load("bench.anm2", &in, true, "");
  uint32_t seed = 1;
  root.Instantiate(&seed);
  benchmark::DoNotOptimize(root.ComputeEndTime());
}

void BM_Anm2Read(benchmark::State& state) {
  const std::vector<uint8_t> bytes = ComicBytes();
  for (auto _ : state) Load(bytes);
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

// Loading a file whose one node asks for N copies of itself (a node of one key per channel), then
// instantiating and timing it: the cost per copy stays flat as N grows, up to the copy budget.
std::vector<uint8_t> CopiesBytes(int copies) {
  anm2writer::Node root, node;
  node.instanceCount = copies;
  anm2writer::FillDefaultKeys(node);
  for (anm2writer::Key& key : node.channels[0]) key.range = 5.0f;
  root.children.push_back(node);
  anm2writer::FillDefaultKeys(root);
  return anm2writer::Anm2Bytes(root);
}

void BM_Anm2LoadCopies(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  const std::vector<uint8_t> bytes = CopiesBytes(copies);
  for (auto _ : state) Load(bytes);
  state.counters["per_copy"] =
      benchmark::Counter(copies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Anm2LoadCopies)->RangeMultiplier(4)->Range(64, 4096);

}  // namespace

BENCHMARK_MAIN();
