#!/usr/bin/env bash
# Installs a build into a temporary prefix as a packager would (`cmake --install`), checks the
# desktop entry and the AppStream metainfo with the freedesktop.org validators, and starts the
# installed game headless from an unrelated folder for a few seconds: it must find its data, run
# and log no error. The prefix goes afterwards.
#   scripts/check_install.sh BUILD-FOLDER
set -euo pipefail
build="${1:?usage: scripts/check_install.sh BUILD-FOLDER}"
app_id=org.kqengine.kq
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [[ -s "$icon" ]] || { echo "install: the ${size}x${size} icon is missing" >&2; exit 1; }
done
[[ -x "$prefix/bin/kq" && -f "$prefix/share/kq/game.ini" ]] || { echo "install: bin/kq or share/kq/game.ini is missing" >&2; exit 1; }

# A player's first start, from a folder that holds no data, with folders of its own.
mkdir -p "$work/elsewhere" "$work/home"
run() {
  (cd "$work/elsewhere" && env HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_STATE_HOME="$work/home/state" \
     SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KQ_HEADLESS=1 "$@" >"$work/out.txt" 2>&1)
}
status=0
run timeout 5 "$prefix/bin/kq" || status=$?
log=$(find "$work/home/state" -name gerr.log | head -n 1)
if [[ $status -ne 124 || -z "$log" ]] || ! grep -q "the game's data was loaded" "$log" || grep -q ": error: " "$log"; then
  echo "install: the installed game did not start and run for 5 s (status $status):" >&2
  cat "$work/out.txt" >&2
  exit 1
fi
# A level that does not exist is refused at once, with the reason.
status=0
run "$prefix/bin/kq" --level 99 || status=$?
if [[ $status -ne 1 ]] || ! grep -q "^Level 99 cannot be opened: there is no level 99" "$work/out.txt"; then
  echo "install: --level 99 was not refused (status $status):" >&2
  cat "$work/out.txt" >&2
  exit 1
fi
echo "install: bin/kq, share/kq, the desktop entry, the metainfo and the icons are in place; the installed game runs"
