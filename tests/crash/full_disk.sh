#!/usr/bin/env bash
# A full disk: saves fail, the old settings file stays as it was, and the game
# plays on. Runs on a tiny RAM disk of its own, mounted in a private mount
# namespace (unshare), or directly when root; where neither is allowed it
# says so and is skipped.
#
#   full_disk.sh SAVE_LOOP_BINARY GAME_BINARY
set -euo pipefail

saver=${1:?usage: full_disk.sh SAVE_LOOP_BINARY GAME_BINARY}
game=${2:?usage: full_disk.sh SAVE_LOOP_BINARY GAME_BINARY}
export ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0
readonly skipped=77

if [[ ${1-} != --inside ]]; then
    here=$(realpath "$0")
    for enter in "unshare --mount --map-root-user --propagation private" "unshare --mount --propagation private"; do
        if $enter true 2>/dev/null; then
            exec $enter bash "$here" --inside "$(realpath "$saver")" "$(realpath "$game")"
        fi
    done
    echo "skipped: no private mount namespace for a tiny RAM disk (needs unshare)"
    exit $skipped
fi
saver=$2
game=$3

disk=$(mktemp -d "${TMPDIR:-/tmp}/halfway-full-XXXXXX")
trap 'umount "$disk" 2>/dev/null || true; rm -rf "$disk"' EXIT
if ! mount -t tmpfs -o size=512k tmpfs "$disk" 2>/dev/null; then
    echo "skipped: cannot mount a RAM disk here"
    exit $skipped
fi
prefs=$disk/prefs

# A real save to start from: one the loop reports done.
coproc SAVER { exec "$saver" "$prefs" 0; }
read -r _ <&"${SAVER[0]}"
kill -KILL "$SAVER_PID"
wait "$SAVER_PID" 2>/dev/null || true

# A save bigger than the disk fails and leaves the old file; a small one lands.
"$saver" "$prefs" --fill

# Now the disk is full to the last byte, and the game starts, turns speedrun
# mode on (a save), plays and quits (another save). Both saves fail.
cp "$prefs/prefs.json" "$disk/before.json"
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
dd if=/dev/zero of="$disk/filler-tail" bs=1 2>/dev/null || true
log=$(mktemp)
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --prefs "$prefs" play --headless --frames 120 --speedrun on \
    >"$log" 2>&1 || status=$?
if ((status != 0)); then
    echo "the game stopped with exit $status on a full disk:" >&2
    cat "$log" >&2
    exit 1
fi
if ! cmp -s "$prefs/prefs.json" "$disk/before.json"; then
    echo "a failed save changed the settings file" >&2
    exit 1
fi
if ! grep -q "will be saved again later" "$log"; then
    echo "the failed save was not reported:" >&2
    cat "$log" >&2
    exit 1
fi
if compgen -G "$prefs/prefs.json.tmp-*" >/dev/null; then
    echo "a failed save left its temporary file behind" >&2
    exit 1
fi
echo "full disk: the game played 120 frames and quit, its saves failed with a message, the old file was untouched"
