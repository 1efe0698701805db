#pragma once
// The entry point of the benchmark programs that load files or open a window: Google Benchmark's
// own run, with the engine's log silenced (loaders log every refusal, which would drown the table)
// and a window, when one is opened, on the offscreen video driver with the software GL's threads
// capped, as in the tests.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "runtime/log.h"

namespace bench_main {

// `display`: a reporter of the program's own (nullptr: the usual console table).
inline int Run(int argc, char** argv, benchmark::BenchmarkReporter* display = nullptr) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  setenv("KQ_HEADLESS", "1", 0);
  kqSetLogSink([](const char*, const char*) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(display);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_main
