#!/usr/bin/env bash
# Checks that C++ files are formatted as .clang-format says, changing nothing.
# Lists each file clang-format would rewrite and fails when there is one;
# `make format` rewrites them.
#
#   scripts/check-format.sh            every C++ file that make format formats
#   scripts/check-format.sh FILE...    only these
set -euo pipefail
# Files named on the command line are taken from where the script was run.
files=()
for file in "$@"; do
  [[ -f "$file" ]] || { echo "$file: no such file" >&2; exit 2; }
  files+=("$(realpath "$file")")
done
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing; scripts/ensure-deps.sh format installs it." >&2
  exit 2
fi

if [[ ${#files[@]} -eq 0 ]]; then
  mapfile -t files < <(scripts/format-files.sh)
fi

# --dry-run -Werror fails a file that would change; -ferror-limit=1 keeps
# it to one message per file, which is all the list needs.
unformatted=()
while IFS= read -r -d '' file; do
  unformatted+=("$file")
done < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 16 -P "$(nproc)" sh -c \
    'for f; do clang-format --dry-run -Werror -ferror-limit=1 "$f" >/dev/null 2>&1 || printf "%s\0" "$f"; done' sh)

if [[ ${#unformatted[@]} -gt 0 ]]; then
  printf '%s\n' "${unformatted[@]}" | sort
  echo "${#unformatted[@]} of ${#files[@]} files are not formatted; make format rewrites them." >&2
  exit 1
fi
echo "All ${#files[@]} files are formatted."
