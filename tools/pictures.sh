#!/usr/bin/env bash
# Renders every screen of the game at the supported window sizes into a
# folder, with the game's own painter (no display needed), for a look over
# the whole game. tests/scene/screen_layout_test.cpp checks the same screens'
# layout in `make test`.
#
#   tools/pictures.sh [OUT_DIR]      (default: build/pictures)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/halfway
out=${1:-build/pictures}
[ -x "$bin" ] || { echo "build the game first: make build" >&2; exit 1; }
mkdir -p "$out"

start='wait 1
accept
wait 1.2'
declare -A screens=(
  [title]='wait 1'
  [level]="$start"
  [push]="$start
left right
left right"
  [success]="$start
left right
left right
left right
right left
wait 2.6"
  [menu]="$start
key escape
frames 2"
  [key-bindings]="$start
key escape
key rightArrow
key enter
frames 2"
)
for size in 1200x800 1920x1080 844x390; do
  for name in "${!screens[@]}"; do
    printf '%s\n' "${screens[$name]}" |
      "$bin" sim --game --png "$out/$name-$size.png" --size "$size" >/dev/null
  done
  # An arm cut by a closing door, part way through its removal.
  printf 'left right\nleft right\nleft right\nleft right\nright right\nframes 18\n' |
    "$bin" sim levels/08-cut.level --png "$out/cut-$size.png" --size "$size" >/dev/null
  # Each level's first frame.
  for level in levels/*.level; do
    base=$(basename "$level" .level)
    printf 'frames 1\n' | "$bin" sim "$level" --png "$out/$base-$size.png" --size "$size" >/dev/null
  done
done
echo "pictures in $out"
