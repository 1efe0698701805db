#!/usr/bin/env bash
# The normal present against frames drawn and presented whole (KQ_DRAW_WHOLE=1), level by level, on
# the real OpenGL device (llvmpipe here) under Xvfb: in each round both runs of bench_at_rest
# levels, one after the other, the one that goes first alternating; then per level the median
# frames a second of each, and the normal's as a multiple of the whole's.
#
#   bench/present_pair.sh BUILD [rounds] [seconds] [WIDTHxHEIGHT]
#
# KQ_LEVELS=24,30,33 in the environment measures only those levels; KQ_IN_PLAY=1 (the default
# here) measures them in play, KQ_IN_PLAY=0 at rest. LP_NUM_THREADS (2 unless set) is the
# rasteriser's threads. A build folder holds bench/bench_at_rest and sample_tree/. Needs xvfb-run
# and Xvfb (Debian: xvfb). Not part of the tests.
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
  echo "present_pair.sh: needs xvfb-run and Xvfb to give the game a display of its own (Debian: apt-get install xvfb)" >&2
  exit 2
fi
build="$(realpath "$1")"
rounds="${2:-3}"
seconds="${3:-5}"
screen="${4:-1280x800}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}" KQ_IN_PLAY="${KQ_IN_PLAY:-1}"

run() {  # name whole(0|1): one run, its "level n fps f" lines appended to $work/name
  local home="$work/home"
  rm -rf "$home"
  mkdir -p "$home"
  (cd "$build/sample_tree" && env KQ_DRAW_WHOLE="$2" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" \
     SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy KQ_HEADLESS=1 xvfb-run -a -s "-screen 0 ${screen}x24" \
     "$build/bench/bench_at_rest" levels "$seconds" 2>/dev/null) |
    awk '{ for (i = 1; i < NF; ++i) { if ($i == "level") l = $(i + 1); if ($i == "fps") f = $(i + 1) } print l, f }' >>"$work/$1"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); screen $screen; $seconds s a level; LP_NUM_THREADS=$LP_NUM_THREADS; in play: $KQ_IN_PLAY"
: >"$work/whole"
: >"$work/normal"
for ((r = 1; r <= rounds; ++r)); do
  if ((r % 2)); then run whole 1; run normal 0; else run normal 0; run whole 1; fi
  echo "round $r (load $(cut -d' ' -f1 /proc/loadavg)):" \
    "$(awk -v r="$r" '{ n[$1]++; if (n[$1] == r) printf "%s %s  ", $1, $2 }' "$work/whole" | sed 's/^/whole: /')|" \
    "$(awk -v r="$r" '{ n[$1]++; if (n[$1] == r) printf "%s %s  ", $1, $2 }' "$work/normal" | sed 's/^/normal: /')"
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for level in $(awk '{ print $1 }' "$work/whole" | sort -n -u); do
  w="$(awk -v l="$level" '$1 == l { print $2 }' "$work/whole" | median)"
  n="$(awk -v l="$level" '$1 == l { print $2 }' "$work/normal" | median)"
  awk -v l="$level" -v w="$w" -v n="$n" 'BEGIN { printf "level %s: whole %.1f fps, normal %.1f fps, normal/whole %.2f\n", l, w, n, (w > 0 ? n / w : 0) }'
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
