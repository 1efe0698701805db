#!/usr/bin/env bash
# The game at rest, before and after: process CPU (percent of one core, all threads) and frames a
# second on a still main menu and a still level -3, each build's bench_at_rest run in turn under
# its own Xvfb server on the real OpenGL device (llvmpipe here), rounds interleaved so that both
# builds see the same load.
#
#   bench/at_rest.sh BUILD_BEFORE BUILD_AFTER [rounds] [seconds]
#
# A build folder holds bench/bench_at_rest and sample_tree/ (cmake --build ... --target
# bench_at_rest sample_data). Needs xvfb-run and Xvfb (Debian: xvfb). Not part of the tests.
#
# Each line: cpu (percent of a core, all threads), main (the main thread alone), fps, the quads a
# frame and their area in screens. With a software OpenGL driver the difference between cpu and
# main is mostly its rasteriser filling those screens.
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
  echo "at_rest.sh: needs xvfb-run and Xvfb to give the game a display of its own (Debian: apt-get install xvfb)" >&2
  exit 2
fi
before="$(realpath "$1")"
after="$(realpath "$2")"
rounds="${3:-3}"
seconds="${4:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # build mode
  local home="$work/home-$RANDOM"
  mkdir -p "$home"
  (cd "$1/sample_tree" && XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" SDL_VIDEODRIVER=x11 \
     SDL_AUDIODRIVER=dummy KQ_HEADLESS=1 xvfb-run -a -s "-screen 0 1366x768x24" \
     "$1/bench/bench_at_rest" "$2" "$seconds" 2>/dev/null | tail -1)
  rm -rf "$home"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; ++r)); do
  for mode in menu level; do
    echo "round $r $mode before: $(run "$before" "$mode")"
    echo "round $r $mode after:  $(run "$after" "$mode")"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
