#!/usr/bin/env bash
# Installs a build into a temporary prefix as a packager would (`cmake --install`), checks the
# desktop entry and the AppStream metainfo with the freedesktop.org validators, and starts the
# installed game headless for a few seconds from an unrelated folder and from one that holds another
# game's game.ini: it must find its own data, run and log no error; without its data it names every
# folder it looked in. The prefix goes afterwards.
#   scripts/check_install.sh BUILD-FOLDER
set -euo pipefail
build="${1:?usage: scripts/check_install.sh BUILD-FOLDER}"
app_id=org.kqengine.kq
work=$(realpath "$(mktemp -d)")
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

# A player's first start, from a folder that holds no data, with folders of its own; then from a
# folder that holds another game's game.ini, which the installed game leaves alone.
mkdir -p "$work/elsewhere" "$work/other"
printf '[main]\nname=Another game\n' >"$work/other/game.ini"
run() {
  local folder="$1"
  shift
  rm -rf "$work/home"
  mkdir -p "$work/home"
  (cd "$folder" && env HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_STATE_HOME="$work/home/state" \
     SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KQ_HEADLESS=1 "$@" >"$work/out.txt" 2>&1)
}
for folder in "$work/elsewhere" "$work/other"; do
  status=0
  run "$folder" timeout 5 "$prefix/bin/kq" || status=$?
  log="$work/home/state/KQ/org.kqengine.runtime.temp/gerr.log"
  if [[ $status -ne 124 || ! -f "$log" ]] || ! grep -q "the game's data was loaded" "$log" || grep -q ": error: " "$log"; then
    echo "install: the installed game did not start on its own data and run for 5 s from ${folder#"$work/"}/ (status $status):" >&2
    cat "$work/out.txt" >&2
    exit 1
  fi
done
# A level that does not exist is refused at once, with the reason.
status=0
run "$work/elsewhere" "$prefix/bin/kq" --level 99 || status=$?
if [[ $status -ne 1 ]] || ! grep -q "^Level 99 cannot be opened: there is no level 99" "$work/out.txt"; then
  echo "install: --level 99 was not refused (status $status):" >&2
  cat "$work/out.txt" >&2
  exit 1
fi
# The program without its data, started from a folder without any: the message names every
# folder the data was looked for in.
mkdir -p "$work/bare/bin"
cp "$prefix/bin/kq" "$work/bare/bin/kq"
status=0
run "$work/elsewhere" "$work/bare/bin/kq" || status=$?
if [[ $status -ne 1 ]] || ! grep -qF "\"$work/bare/share/kq/game.ini\" and \"$work/elsewhere/game.ini\" are missing" "$work/out.txt"; then
  echo "install: the program without its data did not name both folders it looked in (status $status):" >&2
  cat "$work/out.txt" >&2
  exit 1
fi
echo "install: bin/kq, share/kq, the desktop entry, the metainfo and the icons are in place; the installed game runs on its own data from any folder"
