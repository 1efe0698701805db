#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the game needs.
# Idempotent: when everything is present it changes nothing and needs no network.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config git python3 clang libclang-rt-14-dev
  # window, input, audio, OpenGL (Mesa's llvmpipe runs headless)
  libsdl2-dev libopengl-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  # file formats
  zlib1g-dev libminizip-dev libpng-dev libjpeg62-turbo-dev libstb-dev libpugixml-dev
  libogg-dev libvorbis-dev
  # data sources for our own generators
  unicode-data fonts-dejavu-core fonts-dejavu-extra
  # tests and benchmarks (an X server, its input tool and the fonts of its message boxes: the game
  # played as a child process)
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool xfonts-base
  # reference library the resource-pack benchmark measures against
  libzip-dev
  # the validators of the installed desktop entry and metainfo
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "deps: installing ${missing[*]}" >&2
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
