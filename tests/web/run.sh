#!/usr/bin/env bash
# Plays the browser build in headless Chromium. Skips (exit 77) with one line
# saying why when the build or the browser is missing.
#   tests/web/run.sh WEB_FOLDER HALFWAY_BINARY
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
web="$(realpath -m "${1:?the built web folder}")"
halfway="$(realpath -m "${2:?the halfway binary, which solves the first level}")"

# Without emscripten, `make test` did not build the page: an old one is not tested.
if ! command -v emcc >/dev/null; then
  echo "SKIPPED: no emscripten to build the page (scripts/ensure-deps.sh web installs it)."
  exit 77
fi
if [[ ! -f "$web/halfway.wasm" ]]; then
  echo "SKIPPED: no browser build in $web (install emscripten: scripts/ensure-deps.sh web; then make web)."
  exit 77
fi
if ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
  echo "SKIPPED: no chromium on PATH (scripts/ensure-deps.sh browser installs it)."
  exit 77
fi
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "SKIPPED: no node and npm (scripts/ensure-deps.sh browser installs them)."
  exit 77
fi

cd "$here"
# The driver comes from the lock file, installed once and again whenever the lock changes.
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
HALFWAY_WEB="$web" HALFWAY_BIN="$halfway" node --test --test-concurrency=1 "$here"/*.test.js
