#!/usr/bin/env bash
# Kills a process with SIGKILL at random moments while it saves, KILLS times
# (2000 by default). After every kill the settings file must read cleanly, hold
# one save whole (never a mix of two), and hold at least the last save the
# process reported as done.
#
#   kill_while_saving.sh SAVE_LOOP_BINARY
set -euo pipefail

saver=${1:?usage: kill_while_saving.sh SAVE_LOOP_BINARY}
kills=${KILLS:-2000}
dir=$(mktemp -d "${TMPDIR:-/tmp}/halfway-kill-XXXXXX")
trap 'rm -rf "$dir"' EXIT

# ASan's leak check would run at exit; these processes never exit normally.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0

done_save=0  # the last number a process said it had saved
mid_save=0   # kills that found a temporary file, that is, landed inside a save
declare -A after  # kills by the last step the saver announced

# Starts the saver, reads $1 of its lines ("stage NAME" as each step of a save
# begins, "saved N" when one is done), then kills it. Fails when the saver
# stops by itself: its start-up check found a torn or lost save.
save_then_kill() {
    local wanted=$1 got=0 status=0 pid word value
    coproc SAVER { exec "$saver" "$dir" "$done_save"; }
    pid=$SAVER_PID
    while ((got < wanted)) && read -r word value <&"${SAVER[0]}"; do
        if [[ $word == saved ]]; then done_save=$value; value=done; fi
        got=$((got + 1))
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || status=$?
    if ((got < wanted)); then
        echo "kill $i: the store was not a clean save (exit $status)" >&2
        exit 1
    fi
    after[$value]=$((${after[$value]:-0} + 1))
}

for ((i = 1; i <= kills; i++)); do
    # A save prints seven lines. The kill lands somewhere after the step the
    # last line announced, in one of the first four saves.
    save_then_kill $((RANDOM % 28 + 1))
    if compgen -G "$dir/prefs.json.tmp-*" >/dev/null; then mid_save=$((mid_save + 1)); fi
done
# One more start checks the state the last kill left.
save_then_kill 1

printf 'kills after each step began:'
for step in "create temp" "write temp" "sync temp" "close temp" "rename" "sync directory" "done"; do
    printf ' %s %d;' "$step" "${after[$step]:-0}"
done
echo
echo "$kills kills, $mid_save of them inside a save: the store always held one whole save and never lost a saved one (last $done_save)"
