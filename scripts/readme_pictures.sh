#!/usr/bin/env bash
# Draws the README's pictures (a level in play, the world map) with the game on the OpenGL device
# and copies them into docs/. Needs a build of the ci preset's game tests; MESA_SHADER_CACHE_DISABLE
# keeps the software renderer from writing a shader cache.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$KQ_JOBS" --target tests_game
MESA_SHADER_CACHE_DISABLE=true build/ci/tests/tests_game \
  --gtest_also_run_disabled_tests --gtest_filter='ReadmePictures.*'
mkdir -p docs
cp build/ci/test_output/readme_level.png docs/level.png
cp build/ci/test_output/readme_map.png docs/map.png
echo "readme pictures: docs/level.png docs/map.png"
