#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Line handling shared by the level and level-list readers.
namespace halfway::level_text {

struct TextPos {
    int line = 1;
    int column = 1;
};

// A line without its break; number is 1-based.
struct TextLine {
    std::string_view text;
    int number = 1;
};

// Drops a leading UTF-8 byte order mark.
std::string_view StripBom(std::string_view text);

// Where the first byte that is not well-formed UTF-8 lies, and that byte.
struct BadByte {
    TextPos pos;
    unsigned char value = 0;
};
std::optional<BadByte> FindInvalidUtf8(std::string_view text);

// Splits at "\n" and "\r\n" (and a '\r' that ends the text). A final break
// does not start another line.
std::vector<TextLine> SplitLines(std::string_view text);

// Columns count characters, not bytes, so they match what an editor shows.
int ColumnOf(std::string_view line, std::size_t byteOffset);

// The first control character other than a tab, as a byte offset.
std::optional<std::size_t> FindControl(std::string_view line);

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
std::string_view Trim(std::string_view s);

// "U+0009" style, for characters that would not print.
std::string CodePointName(unsigned char c);

std::string Located(std::string_view file, TextPos pos, std::string_view message);

// Reads at most maxBytes; a longer file, or one that cannot be read, gives an error.
struct FileText {
    std::string text;
    std::string error;
};
FileText ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace halfway::level_text
