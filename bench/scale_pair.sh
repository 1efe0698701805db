#!/usr/bin/env bash
# The level at scale (bench_level_scale's step and draw at 1,000, 3,000 and 5,000 map objects) of
# two builds, before and after, measured two ways:
# - time: paired.sh's rounds, both programs pinned to the same CPUs (KQ_CPUS, "2,3" unless set);
#   the median CPU time per frame of each side, their ratio and the median of the rounds' ratios;
# - instructions: each side once under callgrind, counting only the level's step and draw
#   (Game::Level::Update and Game::Level::Draw) in the timed loop of the last run, per frame. The
#   count does not depend on what else the machine does, so it shows a change that the timing of a
#   busy machine hides; what it cannot show is the time lost waiting for memory.
#
#   bench/scale_pair.sh BUILD_BEFORE BUILD_AFTER [rounds] [sizes]
#   bench/scale_pair.sh /tmp/before/build/ci build/ci 7
#   KQ_CPUS=6,7 bench/scale_pair.sh /tmp/before/build/ci build/ci 5 "1000 3000"
#
# A build folder holds bench/bench_level_scale and sample_tree/. KQ_INSTRUCTIONS=0 leaves the
# callgrind part out (it needs valgrind and takes a few minutes). Not part of the tests.
set -euo pipefail
here="$(dirname "$(realpath "$0")")"
before="$(realpath "$1")"
after="$(realpath "$2")"
rounds="${3:-5}"
sizes="${4:-1000 3000 5000}"
cpus="${KQ_CPUS:-2,3}"
filter="BM_LevelStepAndDraw/($(tr ' ' '|' <<<"$sizes"))/"

echo "time: $rounds rounds on CPUs $cpus"
taskset -c "$cpus" "$here/paired.sh" "$before" "$after" bench_level_scale "$rounds" --benchmark_filter="$filter"

[[ "${KQ_INSTRUCTIONS:-1}" == 0 ]] && exit 0
if ! command -v valgrind >/dev/null; then
  echo "scale_pair.sh: the instruction count needs valgrind (Debian: apt-get install valgrind)" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
count() {  # build side size: the side's instructions per frame of that size, in the background
  local build="$1" side="$2" size="$3"
  local folder="$build/sample_tree"
  [[ -d "$folder" ]] || folder="$build"
  (cd "$folder" && valgrind --tool=callgrind --callgrind-out-file="$work/$side.$size.out" --collect-atstart=no \
     --zero-before='benchmark::State::StartKeepRunning()' \
     --toggle-collect='Game::Level::Update(float)' --toggle-collect='Game::Level::Draw(QuadBatcher&)' \
     "$build/bench/bench_level_scale" --benchmark_filter="BM_LevelStepAndDraw/$size/" --benchmark_min_time=0.5 \
     --benchmark_format=csv >"$work/$side.$size.csv" 2>/dev/null)
}
for size in $sizes; do
  count "$before" before "$size" &
  count "$after" after "$size" &
done
wait
echo "instructions of the level's step and draw, per frame (callgrind, the last run's timed loop):"
printf "%-10s %14s %14s %8s\n" "objects" "before" "after" "ratio"
for size in $sizes; do
  for side in before after; do
    frames="$(awk -F, 'NR > 1 && $1 ~ /LevelStepAndDraw/ { print $2; exit }' "$work/$side.$size.csv")"
    total="$(awk '/^summary:/ { print $2; exit }' "$work/$side.$size.out")"
    declare "per_$side=$(awk -v t="$total" -v f="$frames" 'BEGIN { printf "%.0f", (f > 0 ? t / f : 0) }')"
  done
  awk -v s="$size" -v b="$per_before" -v a="$per_after" \
    'BEGIN { printf "%-10s %14d %14d %8.3f\n", s, b, a, (b > 0 ? a / b : 0) }'
done
