#!/bin/sh
# Builds the check page into build/web-check/ with Debian's em++.
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
out="$root/build/web-check"
mkdir -p "$out/include"
# fmt and nlohmann only, never all of /usr/include: its headers are the host's.
ln -sfn /usr/include/fmt "$out/include/fmt"
ln -sfn /usr/include/nlohmann "$out/include/nlohmann"
cp "$root/tests/web/audio_storage_check/check.html" "$root/tests/web/audio_storage_check/fake_worker.js" "$out/"
# The JS optimiser needs Debian's acorn, which a node not from Debian does not look for.
NODE_PATH=/usr/share/nodejs em++ -std=c++20 -O2 -fwasm-exceptions -Wall -Wextra -Werror -DFMT_HEADER_ONLY -I"$root/src" -I"$out/include" \
  "$root/tests/web/audio_storage_check/check.cpp" \
  "$root/src/engine/web/web_audio.cpp" "$root/src/engine/web/web_storage.cpp" "$root/src/engine/web/web_clip_worker.cpp" \
  "$root/src/engine/audio/audio_clip.cpp" "$root/src/engine/audio/background_renderer.cpp" "$root/src/engine/log/log.cpp" "$root/src/engine/prefs/atomic_file.cpp" \
  -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sASSERTIONS=1 \
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free \
  -o "$out/check.js"
