#!/bin/sh
# Builds the check page and runs it in headless chromium. Exits 77 (skipped)
# on a machine without em++ or chromium.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
for tool in em++ /usr/bin/chromium node; do
  command -v "$tool" >/dev/null || { echo "audio_storage_check skipped: $tool is missing"; exit 77; }
done
"$here/build.sh"
# playwright-core comes from the browser tests' lock file, one folder up.
if [ ! -f "$here/../node_modules/.package-lock.json" ] || [ "$here/../package-lock.json" -nt "$here/../node_modules/.package-lock.json" ]; then
  (cd "$here/.." && npm ci --no-audit --no-fund --loglevel=error)
fi
cd "$here"
node --test check.mjs
