// Level codes packed in a web page: Debian's emscripten builds no zlib, so
// the page's copy of pako (Debian's node-pako, zlib's deflate in JavaScript,
// loaded with the game) packs and unpacks them, to the same bytes.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "editor/level_code_pack.h"

namespace halfway::editor::pack {
namespace {

// clang-format off
EM_JS(int, halfway_deflate, (const char* data, int size, char** out), {
    const input = HEAPU8.slice(data, data + size);
    const packed = globalThis["pako"].deflate(input, { level: 9 });
    const at = _malloc(packed.length || 1);
    HEAPU8.set(packed, at);
    HEAP32[out >> 2] = at;
    return packed.length;
});

// 0 done, 1 cut short, 2 damaged, 3 more than `max` bytes (unpacking stops there).
EM_JS(int, halfway_inflate, (const char* data, int size, int max, char** out, int* outSize), {
    const input = HEAPU8.slice(data, data + size);
    const inflater = new globalThis["pako"].Inflate();
    const chunks = [];
    let total = 0;
    inflater.onData = function(chunk) {
        total += chunk.length;
        if (total > max) throw "too big";
        chunks.push(chunk);
    };
    try {
        inflater.push(input, true);
    } catch (e) {
        if (e === "too big") return 3;
        return 2;
    }
    if (!inflater.ended) return inflater.err === 0 || inflater.err === -5 ? 1 : 2;
    if (inflater.err !== 0 || inflater.strm.avail_in > 0) return 2;
    const at = _malloc(total || 1);
    let offset = 0;
    for (const c of chunks) { HEAPU8.set(c, at + offset); offset += c.length; }
    HEAP32[out >> 2] = at;
    HEAP32[outSize >> 2] = total;
    return 0;
});
// clang-format on

}  // namespace

bool Available() { return true; }

std::string Deflate(const std::string& text) {
    char* packed = nullptr;
    const int size = halfway_deflate(text.data(), static_cast<int>(text.size()), &packed);
    std::string out(packed, static_cast<std::size_t>(size));
    std::free(packed);
    return out;
}

bool Inflate(const std::string& packed, std::size_t maxBytes, std::string& out, std::string& error) {
    char* text = nullptr;
    int size = 0;
    const int rc =
        halfway_inflate(packed.data(), static_cast<int>(packed.size()), static_cast<int>(maxBytes), &text, &size);
    if (rc == 0) {
        out.assign(text, static_cast<std::size_t>(size));
        std::free(text);
        return true;
    }
    if (rc == 1) error = "the level code is cut short; copy all of it";
    if (rc == 2) error = "the level code is damaged; copy it again";
    if (rc == 3)
        error = "the level code unpacks to more than " + std::to_string(maxBytes) + " bytes; it is not a level";
    return false;
}

}  // namespace halfway::editor::pack
