#!/usr/bin/env bash
# The command line as README and --help show it, case by case: what is
# accepted, what is refused and with which message, run as new processes.
#
#   tests/app/command_line.sh HALFWAY_BINARY SOURCE_DIR
set -uo pipefail

halfway="$(realpath "${1:?the halfway binary}")"
source_dir="$(realpath "${2:?the source folder}")"
level="$source_dir/levels/00-first-step.level"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/halfway-cli-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Sound and pictures stay off unless a case says otherwise.
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

passed=0
failed=0
fail() {
  echo "FAIL: $*"
  failed=$((failed + 1))
}

# run NAME WANT_STATUS WANT_TEXT ARGS... : WANT_STATUS is 0 or "refused"
# (status 2, bad input); WANT_TEXT must appear in standard output or error.
# Standard input is empty, so a case that reads a script reads none.
run() {
  local name="$1" want="$2" text="$3"
  shift 3
  "$halfway" "$@" >"$scratch/out" 2>"$scratch/err" </dev/null
  local status=$?
  if [[ "$want" == 0 && $status -ne 0 ]] || [[ "$want" == refused && $status -ne 2 ]]; then
    fail "$name: exit status $status; halfway $*"
    sed 's/^/    /' "$scratch/err" | head -5
    return
  fi
  if ! grep -qF -- "$text" "$scratch/out" "$scratch/err"; then
    fail "$name: no '$text' in the output of halfway $*"
    sed 's/^/    /' "$scratch/out" "$scratch/err" | head -5
    return
  fi
  passed=$((passed + 1))
}

# --- play is the default: its options need no `play`, and --prefs goes
# before or after the subcommand.
run "frames without play" 0 "Ran 5 frames headless" --headless --frames 5
run "level without play" 0 "Ran 3 frames headless; 7 objects" --headless --level "$level" --frames 3
run "fullscreen without play" 0 "Ran 2 frames headless" --fullscreen --headless --frames 2
run "options before play" 0 "Ran 2 frames headless" --frames 2 play --headless
run "prefs after play" 0 "Ran 1 frames headless" play --headless --frames 1 --speedrun on --prefs "$scratch/p1"
grep -q '"spdrn"' "$scratch/p1/prefs.json" 2>/dev/null || fail "prefs after play: speedrun not kept in $scratch/p1"
printf 'frames 1\n' >"$scratch/one.sim"
run "prefs after sim" 0 '"frame"' sim --game "$scratch/one.sim" --prefs "$scratch/p2"
[[ -f "$scratch/p2/prefs.json" ]] || fail "prefs after sim: nothing saved in $scratch/p2"
run "play option with sim" refused "--frames: is an option of play; sim does not take it" sim --frames 5 "$level"
run "play option with solve" refused "--level: is an option of play; solve does not take it" --level "$level" solve "$level"

# --- ranges
run "no frames" refused "--frames: Value 0 not in range 1 to 100000000" --frames 0
[[ $(wc -c <"$scratch/err") -lt 200 ]] || fail "no frames: the message runs to $(wc -c <"$scratch/err") bytes"
for dt in nan inf -inf 0 -0.5 1e-9 2; do
  run "--dt $dt" refused "--dt: give the seconds per frame as a number from 0.0001 to 1" sim "$level" --dt "$dt"
done
run "--dt 0.02" 0 '"time":0.02' sim "$level" --dt 0.02
for size in 4294967312x800 800x4294967312 99999999999x800 -16x800 1200x 16x16x16 0x0; do
  run "--size $size" refused "--size $size: give the picture size as WIDTHxHEIGHT" sim "$level" --size "$size"
done
for threads in 0 257 -1 two; do
  run "solve --threads $threads" refused "--threads: Value $threads not in range 1 to 256" solve --threads "$threads" "$level"
done
run "solve --threads 3" 0 "solved in" solve --threads 3 "$level"
run "solve without files" refused "solve needs the level files to solve: halfway solve" solve
run "sim without files" refused "sim needs a level file: halfway sim LEVEL_FILE [SCRIPT_FILE]" sim
run "sim with too many files" refused "sim takes a level file and a script file" sim "$level" a.sim b.sim
printf 'frames 1\nstick left 5 0\n' >"$scratch/far.sim"
run "stick beyond 1" refused "$scratch/far.sim:2:12: '5' is outside the stick's range: give each axis from -1 to 1" \
  sim "$level" "$scratch/far.sim"
printf 'stick right 0 1e30\n' >"$scratch/huge.sim"
run "stick at 1e30" refused "$scratch/huge.sim:1:15: '1e30' is outside the stick's range" sim "$level" "$scratch/huge.sim"

# --- a link out of the levels folder is refused, its target neither read nor shown
mkdir -p "$scratch/levels"
echo "the secret line" >"$scratch/secret.txt"
ln -s "$scratch/secret.txt" "$scratch/levels/evil.level"
printf 'evil.level\n' >"$scratch/levels/levels.txt"
run "link out of the folder" refused "'evil.level' is a link that leads out of the folder of this list" \
  sim --game --levels "$scratch/levels"
grep -q "secret" "$scratch/err" && fail "link out of the folder: the message shows the target: $(cat "$scratch/err")"

# --- no display: said so, and a failure; --headless needs none.
if compgen -G "/dev/dri/card*" >/dev/null; then
  echo "skipped: no display (this machine has a console display SDL could use)"
else
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$halfway" play --frames 5 >"$scratch/out" 2>"$scratch/err" </dev/null
  status=$?
  if [[ $status -eq 0 ]] || grep -q "Ran 5 frames" "$scratch/out" ||
    ! grep -q "There is no display to open a window on" "$scratch/err"; then
    fail "no display: status $status; $(cat "$scratch/out" "$scratch/err")"
  else
    passed=$((passed + 1))
  fi
  run "no display, headless" 0 "Ran 5 frames headless" play --headless --frames 5
fi

# --- no audio device: one line says so, and nothing from ALSA. (A machine
# with a sound card plays five frames of title music instead.)
env -u SDL_AUDIODRIVER "$halfway" play --frames 5 --no-vsync >"$scratch/out" 2>"$scratch/err" </dev/null
status=$?
if [[ $status -ne 0 ]] || grep -q "ALSA lib" "$scratch/err" ||
  [[ $(grep -c "audio" "$scratch/err") -gt 1 ]]; then
  fail "no audio device: status $status; $(cat "$scratch/err")"
else
  passed=$((passed + 1))
fi

echo "command line: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
