#!/usr/bin/env bash
# Runs every fuzz target in <build>/fuzz: first over its committed corpus (fuzz/corpus/<name>/,
# each input once) and, for the targets that take the game's own files, over seeds made afresh
# from the built sample tree (scripts/fuzz_seeds.sh: every level, comic and map the sample has);
# then a few seconds of fresh fuzzing seeded from the committed corpus. Any crash fails the run;
# the crashing input is kept in <build>/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh  # headless: no message box per refused input
build="${1:-build/fuzz}"
seconds="${KQ_FUZZ_SECONDS:-5}"
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

targets=()
[[ -f "$build/fuzz/targets.txt" ]] && mapfile -t targets < <(grep -v '^$' "$build/fuzz/targets.txt")
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets yet"
  exit 0
fi
for bin in "${targets[@]}"; do
  [[ -x "$bin" ]] || { echo "fuzz: $bin was not built"; exit 1; }
  name="${bin##*/fuzz_}"
  corpus="fuzz/corpus/$name"
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  seeds=()
  [[ -d "$corpus" ]] && seeds=("$corpus")
  mkdir -p "$scratch/new"
  scripts/fuzz_seeds.sh "$build/sample_tree" "$name" "$scratch/sample"
  echo "fuzz: $name"
  # -runs=0 executes each input of the corpus once and stops.
  "$bin" -runs=0 -artifact_prefix="$artifacts/$name-" "${seeds[@]}" "$scratch/sample" 2>"$scratch/log" \
    || { cat "$scratch/log"; exit 1; }
  "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$artifacts/$name-" "$scratch/new" "${seeds[@]}" 2>"$scratch/log" \
    || { tail -n 60 "$scratch/log"; exit 1; }
  rm -rf "$scratch"
done
