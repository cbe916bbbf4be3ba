#!/bin/sh
# Builds the check page and runs it in headless chromium. Exits 77 (skipped)
# on a machine without em++ or chromium.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
for tool in em++ /usr/bin/chromium node; do
  command -v "$tool" >/dev/null || { echo "audio_storage_check skipped: $tool is missing"; exit 77; }
done
"$here/build.sh"
cd "$here"
# playwright-core from this folder's package.json, or from one further up.
node --input-type=module -e "await import('playwright-core')" 2>/dev/null || npm ci --no-audit --no-fund
node --test check.mjs
