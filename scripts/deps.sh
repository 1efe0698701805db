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

# Another package manager at work (an automatic update, a software centre) holds apt's locks: each
# apt-get waits for them up to KQ_APT_LOCK_WAIT seconds, with a line saying so, before giving up.
# apt-get install waits for the dpkg lock itself (DPkg::Lock::Timeout); apt-get update does not
# wait for the lock of its lists, so it is tried again every few seconds.
lock_wait="${KQ_APT_LOCK_WAIT:-300}"
apt_get() {
  local deadline=$((SECONDS + lock_wait)) timeout=0 err
  while ! err=$("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$timeout" "$@" 2>&1 >/dev/null); do
    if ! grep -qE "Could not get lock|is another process using it" <<<"$err"; then
      printf '%s\n' "$err" >&2
      return 1
    fi
    if ((SECONDS >= deadline)); then
      echo "deps: apt's lock is still held after ${lock_wait} s; try again once the other package manager is done:" >&2
      printf '%s\n' "$err" >&2
      return 1
    fi
    if ((timeout == 0)); then
      local holder
      holder=$(grep -o "It is held by process [0-9]* ([^)]*)" <<<"$err" | head -n 1 || true)
      echo "deps: another package manager holds apt's lock${holder:+ (${holder#It is })}; waiting up to ${lock_wait} s for it" >&2
    fi
    sleep 2
    timeout=$((deadline - SECONDS > 0 ? deadline - SECONDS : 1))
  done
  [[ -z "$err" ]] || printf '%s\n' "$err" >&2
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
