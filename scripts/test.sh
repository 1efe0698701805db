#!/usr/bin/env bash
# Builds and runs every test: the normal build (with the seeded explorer's twenty seeds a level),
# the AddressSanitizer + UndefinedBehaviorSanitizer build, the ThreadSanitizer build of the tests
# that run threads (the sound library and its audio output, the single-instance channel's
# answering thread, the game's load beside the window's making and the log hold it writes through),
# the install into a temporary
# prefix with its desktop entry and metainfo validated and the installed game started, one short
# smoke run of the benchmarks that measure against a reference library, and a short regression
# run of every fuzz target over its committed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh

scripts/deps.sh

# Each stage's heading carries the time it starts, so that a run's log tells each stage's length.
stage() { echo "== $(date -u +%H:%M:%S) $*"; }

# KQ_PRUNE_BUILDS=1 (the CI machine sets it) removes each build tree once its stages are done, so
# the run needs the disk of one tree at a time rather than of all four.
prune() {
  if [ "${KQ_PRUNE_BUILDS:-0}" = 1 ]; then
    stage "$1: build tree removed ($(du -sh "build/$1" | cut -f1))"
    rm -rf "build/$1"
  fi
}

stage "ci: configure and build"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$KQ_JOBS"
stage "ci: tests"
ctest --preset ci -j "$KQ_JOBS"

stage "ci: installed into a temporary prefix, validated and started"
scripts/check_install.sh build/ci

stage "ci: one short run of each benchmark that measures against a reference library"
for bench in bench_pack_index bench_data_xml; do
  "build/ci/bench/$bench" --benchmark_min_time=0.001 >/dev/null
done
build/ci/bench/bench_gfx_batch --benchmark_min_time=0.001 >/dev/null
prune ci

stage "asan: configure and build"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$KQ_JOBS"
stage "asan: tests"
# The seeded explorer (label "explore", twenty seeds a level in parallel shards) runs in the
# normal build only: it plays game time, which the sanitizers slow tenfold.
ctest --preset asan -j "$KQ_JOBS" -LE explore
prune asan

stage "tsan: the threaded tests"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$KQ_JOBS" --target tests_engine tests_runtime
ctest --preset tsan -j "$KQ_JOBS" \
  -R '^(engine\.(Sound|Audio|Instance|DriverPreload|Sprites\.(PicturesDecodedAhead|ALargePicture)|AppMain\.TheGamesLoad)|runtime\.LogHold)'
prune tsan

stage "fuzz: build and regression run"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$KQ_JOBS"
scripts/fuzz.sh build/fuzz
prune fuzz
stage "all tests passed"
