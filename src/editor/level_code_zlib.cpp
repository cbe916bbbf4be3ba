// Level codes packed with Debian's zlib.
#include <fmt/format.h>
#include <zlib.h>

#include <array>
#include <cassert>

#include "editor/level_code_pack.h"

namespace halfway::editor::pack {

bool Available() { return true; }

std::string Deflate(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                             static_cast<uLong>(text.size()), 9);
    assert(rc == Z_OK && "compressBound leaves room for any input");
    (void)rc;
    out.resize(size);
    return out;
}

// Inflates at most maxBytes; a stream that would give more is refused
// as soon as it does, so a bomb costs no more than that.
bool Inflate(const std::string& packed, std::size_t maxBytes, std::string& out, std::string& error) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        error = "cannot unpack the level code (out of memory)";
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    std::array<char, 16 * 1024> chunk{};
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = chunk.size() - z.avail_out;
        if (out.size() + got > maxBytes) {
            inflateEnd(&z);
            error = fmt::format("the level code unpacks to more than {} bytes; it is not a level", maxBytes);
            return false;
        }
        out.append(chunk.data(), got);
    }
    const bool trailing = rc == Z_STREAM_END && z.avail_in != 0;
    inflateEnd(&z);
    if (rc == Z_STREAM_END && !trailing) return true;
    // Z_BUF_ERROR: with room to write, only the input running out stops it.
    if (rc == Z_BUF_ERROR)
        error = "the level code is cut short; copy all of it";
    else
        error = "the level code is damaged; copy it again";
    return false;
}

}  // namespace halfway::editor::pack
