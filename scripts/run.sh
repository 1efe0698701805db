#!/usr/bin/env bash
# Builds the game and its sample data, then starts it in the sample data tree.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs="${KQ_JOBS:-$(nproc)}"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target game sample_data
cd build/default/sample_tree
exec ../game "$@"
