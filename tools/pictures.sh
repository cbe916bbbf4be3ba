#!/usr/bin/env bash
# Renders every screen of the game at the supported window sizes into a
# folder, with the game's own painter (no display needed), for a look over
# the whole game. tests/setup/screen_layout_test.cpp checks the same screens'
# layout in `make test`.
#
#   tools/pictures.sh [OUT_DIR]      (default: build/pictures)
#
# HALFWAY=path/to/halfway picks the binary (default build/halfway, else the
# test build's).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${HALFWAY:-build/halfway}
[ -x "$bin" ] || bin=build/asan/halfway
out=${1:-build/pictures}
[ -x "$bin" ] || { echo "build the game first: make build" >&2; exit 1; }
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A door shut on a base is a trap no shipped level should need to show, so a
# tiny level of its own: the right hand toggles the door the left base is on.
cat >"$scratch/base-trap.level" <<'EOF'
name: 门
left: right 2
right: left 2
open: A
button a: toggle A
place L on A
map:
########
#A..a.R#
########
EOF

start='wait 1
accept
wait 1.2'
# The pause menu's "skip level" (down twice from "resume"), then on to the
# next level: every level skipped reaches the end title and unlocks level select.
skip='key escape
frames 2
key downArrow
key downArrow
key enter
wait 2.8'
levels=$(grep -cv '^\s*\(;\|$\)' levels/levels.txt)
skipAll="$start"
for ((i = 1; i < levels; ++i)); do skipAll+=$'\n'"$skip"$'\naccept\nwait 1.2'; done
skipAll+=$'\n'"$skip"

declare -A screens=(
  [title]='wait 1'
  [level]="$start"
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
  [end-title]="$skipAll
wait 9"
  [level-select]="$skipAll
wait 9
wait 5.5
accept
wait 1.2
key escape
frames 2
key rightArrow
key downArrow
key enter
frames 2"
)
# Single levels: a stick line is a push and a release, two frames.
declare -A plays=(
  # A button pressed, its door opening and their marks pulsing.
  [button-pressed]='levels/04-hold.level|wait 0.3
left right
left right
frames 5'
  # The door dropping onto the arm it cuts.
  [cut]='levels/08-cut.level|wait 0.3
left right
left right
left right
left right
right right
frames 5'
  # Part way: the door landing on the base over the restarted board.
  [base-trap]="$scratch/base-trap.level|wait 0.3
left right
wait 0.3
right left
frames 5"
  # The hand and the block it pushes, half way to their cells.
  [push]='levels/03-make-way.level|wait 0.3
left right
left right'
)
for size in 844x390 1200x800 1920x1080; do
  for name in "${!screens[@]}"; do
    printf '%s\n' "${screens[$name]}" |
      "$bin" sim --game --png "$out/$name-$size.png" --size "$size" >/dev/null
  done
  for name in "${!plays[@]}"; do
    level=${plays[$name]%%|*}
    script=${plays[$name]#*|}
    printf '%s\n' "$script" | "$bin" sim "$level" --png "$out/$name-$size.png" --size "$size" >/dev/null
  done
  # Each level's first frame, once the length counts' opening punch is over.
  while read -r file; do
    base=$(basename "$file" .level)
    printf 'wait 0.3\n' | "$bin" sim "levels/$file" --png "$out/$base-$size.png" --size "$size" >/dev/null
  done < <(grep -v '^\s*\(;\|$\)' levels/levels.txt)
done
echo "pictures in $out"
