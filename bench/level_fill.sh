#!/usr/bin/env bash
# Every level of the sample on the real OpenGL device (llvmpipe here) under its own Xvfb server:
# per level, the screens of pixels a frame fills (the back buffer's pixels the draws' triangles
# cover, each cut to its viewport, over the back buffer's size; render targets apart, in back
# buffers; the pixels the device copied to present, in back buffers, apart too), the frames a
# second and the process CPU, measured for some seconds after the level has settled. With two
# builds, each level's lines of both follow one another. bench/present_pair.sh beside it sets the
# normal present against frames drawn whole, in paired runs.
#
#   bench/level_fill.sh BUILD [BUILD_AFTER] [seconds] [WIDTHxHEIGHT]
#
# KQ_LEVELS=1,3,8 in the environment measures only those levels. KQ_IN_PLAY=1 measures each level
# in play: the speech windows it opens with skipped as a player skips them (a press on their skip
# button), and the settling counted from when the last has gone; the lines are the same.
#
# A build folder holds bench/bench_at_rest and sample_tree/ (cmake --build ... --target
# bench_at_rest sample_data). Needs xvfb-run and Xvfb (Debian: xvfb). Not part of the tests.
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
  echo "level_fill.sh: needs xvfb-run and Xvfb to give the game a display of its own (Debian: apt-get install xvfb)" >&2
  exit 2
fi
builds=("$(realpath "$1")")
shift
if [[ $# -gt 0 && -d "$1" ]]; then
  builds+=("$(realpath "$1")")
  shift
fi
seconds="${1:-5}"
screen="${2:-1280x800}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

in_play=""
[[ "${KQ_IN_PLAY:-}" == 1 ]] && in_play=", in play"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); screen $screen; $seconds s a level$in_play"
for i in "${!builds[@]}"; do
  home="$work/home-$i"
  mkdir -p "$home"
  (cd "${builds[$i]}/sample_tree" && XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" SDL_VIDEODRIVER=x11 \
     SDL_AUDIODRIVER=dummy KQ_HEADLESS=1 xvfb-run -a -s "-screen 0 ${screen}x24" \
     "${builds[$i]}/bench/bench_at_rest" levels "$seconds" 2>/dev/null) >"$work/out-$i" || true
done
if [[ ${#builds[@]} -eq 1 ]]; then
  cat "$work/out-0"
else
  paste -d'\n' <(sed 's/^/before /' "$work/out-0") <(sed 's/^/after  /' "$work/out-1")
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
