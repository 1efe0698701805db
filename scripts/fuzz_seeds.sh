#!/usr/bin/env bash
# Seeds for the fuzz targets that take the game's own files from the sample tree, made afresh from
# the built tree so that every level, comic and map the sample has joins them:
#   scripts/fuzz_seeds.sh <sample tree> <target name> <folder>
# writes the target's seeds into the folder (a target without such seeds gets none). The inputs
# are laid out as the targets read them (fuzz/game_fuzz.h: SplitInput): a byte, the sizes of all
# parts but the last as 32-bit little-endian numbers, then the parts.
set -euo pipefail
sources="$(cd "$(dirname "$0")/.." && pwd)/sample/tree"  # the text forms the build turns into the tree
tree="$1"
name="$2"
out="$3"
mkdir -p "$out"

u32() {  # a number as four little-endian bytes
  local n=$1
  printf "\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8 & 255)))"
  printf "\\x$(printf %02x $((n >> 16 & 255)))\\x$(printf %02x $((n >> 24 & 255)))"
}
byte() { printf "\\x$(printf %02x $(($1 & 255)))"; }
size() { stat -c %s "$1"; }

case "$name" in
  level_load)
    # Each sample level: its number, its layout, metadata and walk map.
    for layout in "$tree"/data/settings/levels/level_*.bin; do
      nn="${layout##*/level_}"
      nn="${nn%.bin}"
      [[ "$nn" =~ ^-?[0-9]+$ ]] || continue
      metadata="$tree/data/settings/levels/level_metadata_$nn.bin"
      map="$tree/data/images/levels/level_$nn.map"
      [[ -f "$metadata" && -f "$map" ]] || continue
      number=$((10#${nn#-}))
      [[ "$nn" == -* ]] && number=$((-number))
      { byte "$number"
        u32 "$(size "$layout")"; u32 "$(size "$metadata")"
        cat "$layout" "$metadata" "$map"; } >"$out/level_$nn"
    done
    ;;
  world_map)
    # The map's layout in both forms.
    cp "$tree/data/settings/levels/map.bin" "$out/map.bin"
    cp "$sources/data/settings/levels/map.bin.xml" "$out/map.bin.xml"
    ;;
  speech_comic)
    # Each speech comic of a character: its number, the character's key, the comic, and the tree's
    # list of files cut down to the comics folder's comics.
    list="$(mktemp)"
    trap 'rm -f "$list"' EXIT
    { echo '<?xml version="1.0" encoding="UTF-8"?>'
      echo '<directories><directory name="data"><directory name="comics">'
      grep -E '^      <file name="[^"]*\.anm2"/>' "$tree/data/directories.xml" || true
      echo '</directory></directory></directories>'; } >"$list"
    for comic in "$tree"/data/comics/npc_*_speech_*.anm2; do
      title="${comic##*/}"
      title="${title%.anm2}"
      key="${title%_speech_*}"
      number="${title##*_speech_}"
      [[ "$number" =~ ^[0-9]+$ ]] && ((number < 256)) || continue
      { byte "$number"; u32 "${#key}"; u32 "$(size "$comic")"
        printf %s "$key"; cat "$comic" "$list"; } >"$out/$title"
    done
    ;;
  metadata_text)
    # The global metadata and every level's, as text.
    cp "$sources/data/settings/metadata.bin.xml" "$out/metadata.xml"
    for file in "$sources"/data/settings/levels/level_metadata_*.bin.xml; do
      name="${file##*/}"
      cp "$file" "$out/${name%.bin.xml}.xml"
    done
    ;;
esac
