#!/usr/bin/env bash
# Times the browser build on a phone's processor and network (tests/web/measure.js).
#   tests/web/measure.sh WEB_FOLDER HALFWAY_BINARY [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
web="$(realpath -m "${1:?the built web folder}")"
halfway="$(realpath -m "${2:?the halfway binary, which solves the first level}")"
cd "$here"
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
HALFWAY_WEB="$web" HALFWAY_BIN="$halfway" node "$here/measure.js" "${3:-3}"
