/*
 * Turns a level into a short text code and back. Encoding writes the level as level-file text,
 * deflates it and spells the bytes in base64url after a version prefix. Decoding undoes this in
 * reverse order, checking length, version, prefix and characters before it unpacks, and each
 * failure returns a message meant for the player. The unpacked text then goes through the level
 * parser, so a code has to pass its checks as well.
 */
#include "editor/level_code.h"

#include <fmt/format.h>

#include <array>

#include "editor/document.h"
#include "editor/level_code_pack.h"
#include "level_format/level_file.h"

namespace halfway::editor {

namespace {

// As large as a level file may be: a code cannot unpack to more.
constexpr std::size_t kMaxTextBytes = 1 << 20;
// Far above the code of a full 64 by 64 level; longer text is not a code.
constexpr std::size_t kMaxCodeChars = 32 * 1024;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The inverse of kAlphabet; the two must change together. Gives -1 for any other character, '='
// included.
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

std::string Base64Url(const std::string& bytes) {
    std::string out;
    // The exact length without padding: 1, 2 or 3 bytes take 2, 3 or 4 characters.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left over gives two characters and two give three, with zero bits filling the
        // last: the single byte 'M' (0x4D) becomes "TQ".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        if (rest == 2) out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

// The bytes, or the position (from 1) of the first character that is not
// base64url.
bool FromBase64Url(std::string_view text, std::string& out, std::string& error) {
    // A single character beyond a group of four carries 6 bits, less than a byte, so no encoding
    // has this length.
    if (text.size() % 4 == 1) {
        error = "the level code is cut short; copy all of it";
        return false;
    }
    unsigned v = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int s = SextetOf(text[i]);
        if (s < 0) {
            const auto c = static_cast<unsigned char>(text[i]);
            // Only visible ASCII is quoted in the message; anything else is named by position.
            // Positions count the prefix but not the white space already removed.
            error = c >= 0x21 && c < 0x7F
                        ? fmt::format("'{}' at character {} is not part of a level code; copy the code again", text[i],
                                      i + 1 + kCodePrefix.size())
                        : fmt::format("character {} is not part of a level code; copy the code again",
                                      i + 1 + kCodePrefix.size());
            return false;
        }
        // At most 12 bits are waiting at any time, so keeping 24 loses nothing and stops `v` from
        // overflowing.
        v = (v << 6 | static_cast<unsigned>(s)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    return true;
}

}  // namespace

// Gives an empty string when packing is not available.
std::string EncodeLevel(const LevelData& level) {
    if (!pack::Available()) return {};
    return std::string(kCodePrefix) + Base64Url(pack::Deflate(Text(FromLevel(level))));
}

DecodeResult DecodeLevelText(std::string_view code) {
    DecodeResult result;
    // A rough limit on the raw input before any of it is copied. It is twice the real one to leave
    // room for a link's address and for line breaks; the compacted text is held to the real limit
    // below.
    if (code.size() > kMaxCodeChars * 2) {
        result.error =
            fmt::format("the level code is longer than {} characters; it is not a level code", kMaxCodeChars);
        return result;
    }
    // A whole link gives its code.
    if (const auto at = code.find("#level="); at != std::string_view::npos) code.remove_prefix(at + 7);
    // White space is dropped anywhere, so a code that was wrapped over several lines still reads.
    std::string compact;
    for (char c : code)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact += c;
    if (compact.size() > kMaxCodeChars) {
        result.error =
            fmt::format("the level code is longer than {} characters; it is not a level code", kMaxCodeChars);
        return result;
    }
    if (compact.empty()) {
        result.error = "the level code is empty; paste a code that starts with " + std::string(kCodePrefix);
        return result;
    }
    // "MH" and a version number, then '.'.
    const std::string_view text = compact;
    const std::size_t dot = text.find('.');
    // Tested before the plain prefix so that a code of another version gets its own message. The
    // version is 1 to 6 characters long: in "MH12." the dot is at 4 and the version is "12".
    if (text.substr(0, 2) == "MH" && dot != std::string_view::npos && dot > 2 && dot <= 8) {
        const std::string_view version = text.substr(2, dot - 2);
        bool digits = true;
        for (char c : version) digits = digits && c >= '0' && c <= '9';
        if (digits && text.substr(0, dot + 1) != kCodePrefix) {
            result.error = fmt::format(
                "this level code is version {}, made by a newer version of the game; update the game to open it",
                version);
            return result;
        }
    }
    if (text.substr(0, kCodePrefix.size()) != kCodePrefix) {
        result.error = fmt::format("this is not a level code; a level code starts with {}", kCodePrefix);
        return result;
    }
    std::string packed;
    if (!FromBase64Url(text.substr(kCodePrefix.size()), packed, result.error)) return result;
    // Happens when nothing follows the prefix, since two valid characters already make a byte.
    if (packed.empty()) {
        result.error = "the level code is cut short; copy all of it";
        return result;
    }
    // Inflate writes straight into result.text, so a failure clears it and no partial text is
    // returned with the error.
    if (!pack::Inflate(packed, kMaxTextBytes, result.text, result.error)) result.text.clear();
    return result;
}

CodeLevel DecodeLevel(std::string_view code) {
    const DecodeResult text = DecodeLevelText(code);
    if (!text) return {std::nullopt, "level code: " + text.error};
    // "level code" stands in for a file name in the parser's messages.
    LevelLoadResult level = ParseLevel(text.text, "level code");
    if (!level) return {std::nullopt, std::move(level.error)};
    // The level came from no file, so it must not carry a file name.
    level.level->fileName.clear();
    return {std::move(level.level), {}};
}

}  // namespace halfway::editor
