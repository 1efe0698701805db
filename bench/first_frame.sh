#!/usr/bin/env bash
# Start-up, whole-process: the milliseconds from starting a process to its first frame presented,
# for a bare SDL + OpenGL window (bench_bare_window) and for the game (bench_at_rest first, the
# game's own start on the sample tree: data load, splash), before and after, in interleaved
# rounds on one Xvfb server. Prints every round and the medians, and each game's median as a
# multiple of the bare window's.
#
#   bench/first_frame.sh BUILD_BEFORE BUILD_AFTER [rounds] [warm|cold]
#
# Shaders: with "warm" (the default) the driver keeps compiled shaders in a cache of the script's
# own, filled by one run of each program that is not counted, as on a player's machine from the
# second start on; with "cold" every run compiles them afresh (MESA_SHADER_CACHE_DISABLE), as on
# the very first start.
#
# A build folder holds bench/bench_at_rest, bench/bench_bare_window and sample_tree/. Needs
# xvfb-run and Xvfb (Debian: xvfb).
set -euo pipefail
if [[ -z "${KQ_FIRST_FRAME_SERVER:-}" ]]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "first_frame.sh: needs xvfb-run and Xvfb to give each start a display (Debian: apt-get install xvfb)" >&2
    exit 2
  fi
  exec env KQ_FIRST_FRAME_SERVER=1 xvfb-run -a -s "-screen 0 1366x768x24" "$0" "$@"
fi
before="$(realpath "$1")"
after="$(realpath "$2")"
rounds="${3:-15}"
shaders="${4:-warm}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy KQ_HEADLESS=1
if [[ "$shaders" == cold ]]; then
  export MESA_SHADER_CACHE_DISABLE=true
else
  unset MESA_SHADER_CACHE_DISABLE
  export XDG_CACHE_HOME="$work/cache"
fi

ms() {  # folder command...: ms from launch to the first frame
  local folder="$1"
  shift
  local home="$work/home-$RANDOM"
  mkdir -p "$home"
  local start line
  start="$(date +%s%N)"
  line="$(cd "$folder" && XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" "$@" 2>/dev/null | grep first_frame_ms)"
  rm -rf "$home"
  awk -v s="$start" -v l="${line#first_frame_ms }" 'BEGIN { printf "%.1f", l - s / 1e6 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "shaders: $shaders; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
if [[ "$shaders" != cold ]]; then  # the runs that fill the cache
  ms "$after/sample_tree" "$after/bench/bench_bare_window" >/dev/null
  ms "$before/sample_tree" "$before/bench/bench_at_rest" first >/dev/null
  ms "$after/sample_tree" "$after/bench/bench_at_rest" first >/dev/null
fi
: >"$work/bare" ; : >"$work/before" ; : >"$work/after"
for ((r = 1; r <= rounds; ++r)); do
  b="$(ms "$after/sample_tree" "$after/bench/bench_bare_window")"
  g0="$(ms "$before/sample_tree" "$before/bench/bench_at_rest" first)"
  g1="$(ms "$after/sample_tree" "$after/bench/bench_at_rest" first)"
  echo "round $r: bare $b ms, before $g0 ms, after $g1 ms"
  echo "$b" >>"$work/bare"; echo "$g0" >>"$work/before"; echo "$g1" >>"$work/after"
done
mb="$(median <"$work/bare")"; m0="$(median <"$work/before")"; m1="$(median <"$work/after")"
awk -v b="$mb" -v x="$m0" -v y="$m1" 'BEGIN { printf "median: bare %.1f ms, before %.1f ms (%.2fx), after %.1f ms (%.2fx)\n", b, x, x / b, y, y / b }'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
