/*
 * Loads text files within a size limit and does the character-level work of the level readers.
 * SplitLines, StripBom and Trim return views into the caller's text, so that text must outlive
 * them. Lines and columns start at 1, and a column is one code point. ColumnOf finds it by
 * skipping continuation bytes, so its count is exact only for text in which FindInvalidUtf8 finds
 * nothing.
 */
#include "level_format/level_text.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "engine/file/read_file.h"

namespace halfway::level_text {

// substr shortens its result for text under three bytes, so short or empty input is returned as it
// is.
std::string_view StripBom(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

namespace {

constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed sequence at i, or 0. Rejects overlong forms,
// surrogates and anything past U+10FFFF.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    // Plain char may be signed, in which case bytes from 0x80 up would be negative and fail the
    // range tests.
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = at(i);
    if (b < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    // 0xC0 and 0xC1 are left out because they could only encode values that fit in one byte.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        // After 0xE0 a lower second byte would be overlong; after 0xED a higher one would reach
        // the surrogates at U+D800.
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the second byte is read; a sequence cut off by the end of the text is
    // malformed.
    if (i + n > s.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (!IsContinuation(at(i + k))) return 0;
    return n;
}

}  // namespace

std::optional<BadByte> FindInvalidUtf8(std::string_view text) {
    TextPos pos;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = SequenceLength(text, i);
        if (n == 0) return BadByte{pos, static_cast<unsigned char>(text[i])};
        if (text[i] == '\n') {
            ++pos.line;
            pos.column = 1;
        } else {
            ++pos.column;
        }
        i += n;
    }
    return std::nullopt;
}

std::vector<TextLine> SplitLines(std::string_view text) {
    std::vector<TextLine> lines;
    int number = 1;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line ending in a bare '\r' is a CRLF file cut short.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({line, number++});
        // Without this break, npos + 1 would wrap to 0 and the loop would never end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

int ColumnOf(std::string_view line, std::size_t byteOffset) {
    int column = 1;
    for (std::size_t i = 0; i < byteOffset && i < line.size(); ++i)
        if (!IsContinuation(static_cast<unsigned char>(line[i]))) ++column;
    return column;
}

std::optional<std::size_t> FindControl(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return i;
    }
    return std::nullopt;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string CodePointName(unsigned char c) { return fmt::format("U+{:04X}", static_cast<unsigned>(c)); }

std::string Located(std::string_view file, TextPos pos, std::string_view message) {
    return fmt::format("{}:{}:{}: {}", file, pos.line, pos.column, message);
}

FileText ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileText out;
    const std::string name = path.string();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        out.error = fmt::format("{}: is a folder, not a file; give the path of the file", name);
        return out;
    }
    const engine::ReadResult read = engine::ReadFileUpTo(path, maxBytes, out.text);
    if (read == engine::ReadResult::CannotOpen) {
        out.error = fmt::format("{}: cannot open the file ({}); check the path", name, std::strerror(errno));
        return out;
    }
    if (read == engine::ReadResult::CannotRead) {
        out.error = fmt::format("{}: cannot read the file; check that it is readable", name);
        return out;
    }
    // Relies on ReadFileUpTo returning more than maxBytes bytes for a longer file. The text is
    // cleared so that no partial content comes with the error.
    if (out.text.size() > maxBytes) {
        out.text.clear();
        out.error =
            fmt::format("{}: the file is larger than {} bytes; this is not a file of this kind", name, maxBytes);
    }
    return out;
}

}  // namespace halfway::level_text
