#!/usr/bin/env bash
# The game at rest, before and after: process CPU (percent of one core, all threads) and frames
# presented a second on a still start screen, main menu, world map and paused level -3, and on
# level -3 running, each run of bench_at_rest under its own Xvfb server (whose CPU is counted too) on the real OpenGL device
# (llvmpipe here), rounds interleaved so that both sides see the same load.
#
#   bench/at_rest.sh BUILD_BEFORE BUILD_AFTER [rounds] [seconds]
#   bench/at_rest.sh BUILD [rounds] [seconds]
#
# With one build, "before" is the same build drawing and presenting every frame (KQ_DRAW_ALWAYS=1;
# AT_REST_BEFORE=KQ_DRAW_WHOLE=1 draws a changed frame whole instead of its damage) and "after" the
# game's own frame, which draws only what changed.
#
# A build folder holds bench/bench_at_rest and sample_tree/ (cmake --build ... --target
# bench_at_rest sample_data). Needs Xvfb (Debian: xvfb). Not part of the tests.
#
# AT_REST_XVFB holds more options for the X server: AT_REST_XVFB="-extension MIT-SHM" measures a
# display without shared memory, as a remote display is.
#
# Each line: cpu (percent of a core, all threads), main (the main thread alone), fps (frames
# drawn and presented a second), the draws a frame and their area in screens. With a software
# OpenGL driver the difference between cpu and main is mostly its rasteriser filling those screens.
set -euo pipefail
if ! command -v Xvfb >/dev/null; then
  echo "at_rest.sh: needs Xvfb to give the game a display of its own (Debian: apt-get install xvfb)" >&2
  exit 2
fi
before="$(realpath "$1")"
shift
beforeEnv="KQ_DRAW_ALWAYS=0"
if [[ $# -gt 0 && -d "$1" ]]; then
  after="$(realpath "$1")"
  shift
else
  after="$before"
  beforeEnv="${AT_REST_BEFORE:-KQ_DRAW_ALWAYS=1}"
fi
rounds="${1:-3}"
seconds="${2:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # build mode environment
  local home="$work/home-$RANDOM"
  mkdir -p "$home"
  # An X server of the run's own, so that its CPU is counted too ("server" on the line).
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp $AT_REST_XVFB 3>"$home/display" 2>/dev/null &
  local server=$!
  for _ in $(seq 100); do [[ -s "$home/display" ]] && break; sleep 0.05; done
  (cd "$1/sample_tree" && env "$3" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" SDL_VIDEODRIVER=x11 \
     SDL_AUDIODRIVER=dummy KQ_HEADLESS=1 DISPLAY=":$(head -1 "$home/display")" KQ_AT_REST_SERVER="$server" \
     "$1/bench/bench_at_rest" "$2" "$seconds" 2>/dev/null | tail -1)
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$home"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; ++r)); do
  for mode in start menu map paused level; do
    echo "round $r $mode before: $(run "$before" "$mode" "$beforeEnv")"
    echo "round $r $mode after:  $(run "$after" "$mode" KQ_DRAW_ALWAYS=0)"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
