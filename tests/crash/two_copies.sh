#!/usr/bin/env bash
# Two copies of the game on one save folder, as two real processes. The one
# that opened the folder first is its only writer; the other says so once and
# writes nothing, so the stale level it read at its start never overwrites
# what the first saved meanwhile.
#
#   two_copies.sh HALFWAY_BINARY LEVELS_FOLDER
#
# Each copy runs `sim --game`, whose state lines go to a pipe this script
# reads; a copy blocks writing to a pipe that is not read, so each is held
# still exactly where the script wants it, with no timing involved.
set -euo pipefail

game=${1:?usage: two_copies.sh HALFWAY_BINARY LEVELS_FOLDER}
levels=${2:?usage: two_copies.sh HALFWAY_BINARY LEVELS_FOLDER}
work=$(mktemp -d "${TMPDIR:-/tmp}/halfway-two-XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0
export SDL_AUDIODRIVER=dummy

notice="Meet Halfway is already running with this save; progress made here is not saved"
prefs=$work/prefs
mkdir "$prefs"
printf '{"format": 1, "values": {"currentLevel": {"int": 3}}}\n' >"$prefs/prefs.json"

# The fourth level of the list, and its solution as script lines.
level=$(grep -v '^\s*;' "$levels/levels.txt" | grep -v '^\s*$' | sed -n 4p)
solution=$("$game" solve --json "$levels/$level" | sed -n 's/.*"solution":"\([^"]*\)".*/\1/p' | sed 's/\\n/\n/g')
[[ -n $solution ]] || { echo "no solution for $level" >&2; exit 1; }

# Many state lines: far more than a pipe holds, so the copy stops in them.
hold() { for _ in $(seq 40); do echo dump; done; }
play_level() { printf 'wait 1\naccept\nwait 1.2\n%s\nwait 2.5\n' "$solution"; }

# A copy reading its script from FILE, its state lines going to the fifo OUT.
start() {
    local script=$1 out=$2 log=$3
    mkfifo "$out"
    "$game" --prefs "$prefs" sim --game --levels "$levels" "$script" >"$out" 2>"$log" &
    pids+=($!)
}

# The first copy: holds at the title, then plays level 3 (saving 4), then holds again.
{ hold; play_level; hold; } >"$work/first.txt"
# The second, started while the first runs: holds at the title having read
# level 3, then presses Accept, which saves level 3 once it has slid in.
{ hold; printf 'wait 1\naccept\nwait 1.5\n'; } >"$work/second.txt"

start "$work/first.txt" "$work/first.out" "$work/first.log"
exec 3<"$work/first.out"
read -r _ <&3  # the first copy has the store open

start "$work/second.txt" "$work/second.out" "$work/second.log"
exec 4<"$work/second.out"
read -r _ <&4  # the second too, with level 3 in memory

# Let the first play on until a state line shows level 4 saved.
found=0
while read -r line <&3; do
    if [[ $line == *'"currentLevel":{"int":4}'* ]]; then found=1; break; fi
done
((found)) || { echo "the first copy never saved level 4:" >&2; cat "$work/first.log" >&2; exit 1; }
saved=$(cat "$prefs/prefs.json")
[[ $saved == *'"int": 4'* ]] || { echo "the file does not hold level 4: $saved" >&2; exit 1; }

# Now the stale copy presses Accept and plays: before, this wrote level 3 back.
last=$(cat <&4 | tail -n 1)
wait "${pids[1]}"
if [[ $(cat "$prefs/prefs.json") != "$saved" ]]; then
    echo "the second copy changed the file:" >&2
    cat "$prefs/prefs.json" >&2
    exit 1
fi
[[ $last == *'"levelFullyLoaded":true'* && $last == *'"currentLevel":3'* ]] ||
    { echo "the second copy did not start its level 3: $last" >&2; exit 1; }
said=$(grep -cF "$notice" "$work/second.log" || true)
if ((said != 1)); then
    echo "the second copy said the notice $said times, not once:" >&2
    cat "$work/second.log" >&2
    exit 1
fi
if grep -qF "$notice" "$work/first.log"; then
    echo "the writer said it was not saving" >&2
    exit 1
fi

# The writer goes on and quits; nothing of either copy failed or was left behind.
cat <&3 >/dev/null
wait "${pids[0]}"
exec 3<&- 4<&-
if grep -E "Could not save|rename" "$work/first.log" "$work/second.log"; then
    echo "a save failed" >&2
    exit 1
fi
if compgen -G "$prefs/prefs.json.tmp-*" >/dev/null; then
    echo "a temporary file was left behind" >&2
    exit 1
fi

# With both gone, a new copy is the writer again.
printf 'wait 1\naccept\nwait 1.2\n' >"$work/third.txt"
"$game" --prefs "$prefs" sim --game --levels "$levels" "$work/third.txt" >/dev/null 2>"$work/third.log"
if grep -qF "$notice" "$work/third.log"; then
    echo "the lock outlived its copy" >&2
    exit 1
fi
echo "two copies on one save: the second said so once and wrote nothing; the first's level 4 stayed; a third copy writes"
