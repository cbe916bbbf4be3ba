#!/usr/bin/env bash
# scripts/check-format.sh: it lists a file clang-format would rewrite and
# fails, passes a formatted one, changes neither, and checks the files that
# make format formats.
#
#   tests/app/format_check.sh SCRATCH_DIR    (inside the repository, so the
#                                             repository's .clang-format applies)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
command -v clang-format >/dev/null || { echo "skipped: no clang-format (scripts/ensure-deps.sh format)"; exit 77; }

scratch="$(mktemp -d "${1:?a scratch folder inside the repository}/format-check-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
check() {
  if eval "$2"; then passed=$((passed + 1)); else echo "FAIL: $1"; failed=$((failed + 1)); fi
}

printf 'int  Add( int a,int b ){\n return a+b; }\n' >"$scratch/bad.cpp"
cp "$scratch/bad.cpp" "$scratch/bad.before"
clang-format "$scratch/bad.cpp" >"$scratch/good.cpp"
cmp -s "$scratch/bad.cpp" "$scratch/good.cpp" && { echo "FAIL: the unformatted fixture is formatted"; exit 1; }

"$root/scripts/check-format.sh" "$scratch/good.cpp" >"$scratch/out" 2>&1
check "a formatted file passes" "[[ $? -eq 0 ]] && grep -q 'All 1 files are formatted' '$scratch/out'"

"$root/scripts/check-format.sh" "$scratch/good.cpp" "$scratch/bad.cpp" >"$scratch/out" 2>&1
status=$?
check "an unformatted file fails the check" "[[ $status -eq 1 ]]"
check "it is listed, alone" "[[ \$(grep -c '\.cpp$' '$scratch/out') -eq 1 ]] && grep -q 'bad.cpp' '$scratch/out'"
check "the count is given" "grep -q '1 of 2 files are not formatted' '$scratch/out'"
check "nothing is rewritten" "cmp -s '$scratch/bad.cpp' '$scratch/bad.before'"

"$root/scripts/check-format.sh" "$scratch/none.cpp" >"$scratch/out" 2>&1
check "a missing file is an error, not a pass" "[[ $? -eq 2 ]] && grep -q 'none.cpp: no such file' '$scratch/out'"

# make format and the check agree on the files.
check "make format formats the listed files" "grep -q 'scripts/format-files.sh | xargs clang-format -i' '$root/Makefile'"
check "the list covers src, tests, bench and fuzz" \
  "[[ \$('$root/scripts/format-files.sh' | cut -d/ -f1 | sort -u | tr '\n' ' ') == 'bench fuzz src tests ' ]]"

"$root/scripts/ensure-deps.sh" --check nonsense >"$scratch/out" 2>&1
check "an unknown group is refused" "[[ $? -eq 2 ]] && grep -q \"Unknown group 'nonsense'\" '$scratch/out'"

echo "format check: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
