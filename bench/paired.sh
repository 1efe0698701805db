#!/usr/bin/env bash
# One Google Benchmark program of two builds, before and after, in paired rounds: each round runs
# both (which goes first alternates), so that whatever else the machine does weighs on both alike.
# Prints every case's median CPU time per iteration on each side over the rounds, the after/before
# ratio of the medians, the median of the rounds' own ratios, and the machine's load at the start
# and at the end.
#
#   bench/paired.sh BUILD_BEFORE BUILD_AFTER PROGRAM [rounds] [benchmark options...]
#   bench/paired.sh /tmp/before/build/ci build/ci bench_level_scale 7 --benchmark_min_time=1s
#
# A build folder holds bench/PROGRAM and sample_tree/ (the programs that run the game start there).
# Not part of the tests.
set -euo pipefail
before="$(realpath "$1")"
after="$(realpath "$2")"
program="$3"
rounds="${4:-5}"
shift $(($# < 4 ? $# : 4))
for build in "$before" "$after"; do
  if [[ ! -x "$build/bench/$program" ]]; then
    echo "paired.sh: $build/bench/$program is missing (cmake --build ... --target $program sample_data)" >&2
    exit 2
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # build side round options...: one run, its CSV rows as "side round name cpu_time unit"
  local build="$1" side="$2" round="$3"
  shift 3
  local folder="$build/sample_tree"
  [[ -d "$folder" ]] || folder="$build"
  (cd "$folder" && "$build/bench/$program" --benchmark_format=csv "$@" 2>/dev/null) |
    awk -F, -v side="$side" -v round="$round" 'NR > 1 && $1 !~ /_(mean|median|stddev|cv)"?$/ && $5 != "" {
      gsub(/"/, "", $1); print side, round, $1, $4, $5 }' >>"$work/rows"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; ++r)); do
  if ((r % 2)); then
    run "$before" before "$r" "$@"
    run "$after" after "$r" "$@"
  else
    run "$after" after "$r" "$@"
    run "$before" before "$r" "$@"
  fi
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
awk '
  function median(list,   n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  { key = $3; t[$1, key] = t[$1, key] " " $4; at[$1, key, $2] = $4; unit[key] = $5
    if (!(key in seen)) { seen[key] = 1; order[++cases] = key } }
  END {
    printf "%-44s %14s %14s %8s %8s\n", "case (CPU time per iteration)", "before", "after", "ratio", "paired"
    for (c = 1; c <= cases; ++c) {
      key = order[c]; b = median(t["before", key]); a = median(t["after", key]); pairs = ""
      for (r = 1; r <= 1000; ++r) {
        kb = "before" SUBSEP key SUBSEP r; ka = "after" SUBSEP key SUBSEP r
        if ((kb in at) && (ka in at) && at[kb] > 0) pairs = pairs " " at[ka] / at[kb]
      }
      printf "%-44s %11.4g %-2s %11.4g %-2s %8.2f %8s\n", key, b, unit[key], a, unit[key], (b > 0 ? a / b : 0),
             (pairs == "" ? "-" : sprintf("%.2f", median(pairs)))
    }
  }' "$work/rows"
