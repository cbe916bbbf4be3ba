/*
 * Reads a text file that names the levels in playing order, one per line, and turns it into
 * checked paths. LoadLevelList reads the file and picks the folder, and ParseLevelList does the
 * checking. The first problem ends the work with a message that carries its position.
 */
#include "scene/level_list.h"

#include <fmt/format.h>

#include "scene/level_text.h"

namespace halfway {

namespace {

namespace fs = std::filesystem;
using level_text::Located;
using level_text::TextPos;

// Upper limit given to the reader: 1,048,576 bytes.
constexpr std::size_t kMaxListFileBytes = 1 << 20;

// A refusal carries an empty list, so levels already accepted are dropped with it.
LevelListResult Refused(std::string error) { return {{}, std::move(error)}; }

}  // namespace

LevelListResult ParseLevelList(std::string_view text, std::string_view fileName, const fs::path& folder) {
    // The mark has to go first, or it would become part of the first name. UTF-8 is checked over
    // the whole text before any name is quoted in a message.
    text = level_text::StripBom(text);
    if (const auto bad = level_text::FindInvalidUtf8(text))
        return Refused(Located(fileName, bad->pos,
                               fmt::format("byte 0x{:02X} is not valid UTF-8; save the file as UTF-8",
                                           static_cast<unsigned>(bad->value))));
    LevelListResult result;
    std::vector<fs::path> seen;  // normalised, beside result.levels
    for (const auto& line : level_text::SplitLines(text)) {
        const std::string_view name = level_text::Trim(line.text);
        if (name.empty() || name.front() == ';') continue;
        // Trim returns a view into the same line, so the pointer difference is the number of bytes
        // skipped: "  a.txt" gives 2.
        const std::size_t offset = static_cast<std::size_t>(name.data() - line.text.data());
        const TextPos pos{line.number, level_text::ColumnOf(line.text, offset)};
        if (const auto c = level_text::FindControl(name))
            return Refused(Located(fileName, {line.number, level_text::ColumnOf(line.text, offset + *c)},
                                   fmt::format("control character {} in a file name; remove it",
                                               level_text::CodePointName(static_cast<unsigned char>(name[*c])))));

        const fs::path written{std::string(name)};
        if (written.has_root_path())
            return Refused(Located(fileName, pos,
                                   fmt::format("'{}' is an absolute path; name the file relative to this list's "
                                               "folder",
                                               name)));
        // Purely textual, without touching the disk: "a/../b.txt" becomes "b.txt", while
        // "a/../../b.txt" becomes "../b.txt" and is refused below.
        const fs::path normal = written.lexically_normal();
        if (!normal.empty() && *normal.begin() == "..")
            return Refused(Located(fileName, pos,
                                   fmt::format("'{}' leaves the folder of this list; keep level files in that folder "
                                               "or below it",
                                               name)));
        // Comparing normalised paths catches "./a.txt" after "a.txt".
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == normal)
                return Refused(Located(fileName, pos,
                                       fmt::format("'{}' is listed twice (first on line {}); a level is played once",
                                                   name, result.levels[i].line)));
        const fs::path path = folder / normal;
        std::error_code ec;
        const auto status = fs::status(path, ec);
        // The error_code overload does not throw; a status that cannot be read also counts as not
        // existing and gets this message.
        if (!fs::exists(status))
            return Refused(Located(
                fileName, pos,
                fmt::format("level file '{}' not found in {}; check the name or add the file", name, folder.string())));
        if (!fs::is_regular_file(status))
            return Refused(Located(fileName, pos, fmt::format("'{}' is not a file; name a level file", name)));
        // Both lists grow together, so index i above finds the line of the first mention.
        seen.push_back(normal);
        result.levels.push_back({std::string(name), path, line.number});
    }
    if (result.levels.empty())
        return Refused(Located(fileName, {1, 1}, "the list names no level; add level file names, one per line"));
    return result;
}

LevelListResult LoadLevelList(const fs::path& listFile) {
    auto file = level_text::ReadTextFile(listFile, kMaxListFileBytes);
    if (!file.error.empty()) return Refused(std::move(file.error));
    // A bare "levels.txt" has no parent path, so its folder becomes ".".
    fs::path folder = listFile.parent_path();
    if (folder.empty()) folder = ".";
    return ParseLevelList(file.text, listFile.string(), folder);
}

}  // namespace halfway
