/*
 * Reads a list of level files, one name per line, and checks each entry before any level is
 * opened. LoadLevelList() reads the list and works out its folder; ParseLevelList() then skips
 * blank lines and those starting with ';', tests each name as text, and asks FolderBounds what the
 * name leads to on disk. The first bad entry refuses the whole list, and the accepted entries keep
 * the order of their lines.
 */
#include "level_format/level_list.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <system_error>
#include <unordered_map>

#include "level_format/level_text.h"

namespace halfway {

namespace {

namespace fs = std::filesystem;
using level_text::Located;
using level_text::TextPos;

constexpr std::size_t kMaxListFileBytes = 1 << 20;

// A refused list carries no levels, not even the entries accepted before the error.
LevelListResult Refused(std::string error) { return {{}, std::move(error)}; }

// A file as the file system knows it, whatever name reaches it.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// The shift keeps equal device and inode numbers from cancelling each other out in the XOR.
struct FileIdHash {
    std::size_t operator()(const FileId& id) const {
        return std::hash<std::uint64_t>{}(id.inode) ^ (std::hash<std::uint64_t>{}(id.device) << 1);
    }
};

// id is filled in only when problem is None.
struct FileCheck {
    enum class Problem { None, Missing, NotAFile, Outside };
    Problem problem = Problem::None;
    FileId id;
};

// Tells whether a listed file really lies inside the list's folder, links
// followed. Folders repeat from entry to entry, so each is resolved once.
class FolderBounds {
public:
    // If the folder cannot be resolved, real_ is empty and Within() answers no for every path.
    explicit FolderBounds(const fs::path& folder) {
        std::error_code ec;
        real_ = fs::weakly_canonical(folder, ec);
    }

    FileCheck Check(const fs::path& path) {
        FileCheck check;
        struct stat link {};
        struct stat info {};
        // lstat looks at the name itself and stat at what it leads to. A link whose target is gone
        // fails the second call and counts as missing.
        if (::lstat(path.c_str(), &link) != 0 || ::stat(path.c_str(), &info) != 0) {
            check.problem = FileCheck::Problem::Missing;
            return check;
        }
        // A link has to be followed to its own end. A plain file lies wherever its folder does, so
        // the remembered answer for that folder is enough.
        const bool inside = S_ISLNK(link.st_mode) ? Within(path) : FolderWithin(path.parent_path());
        // Tested before the file type, so a link to a directory elsewhere is reported as leading
        // outside.
        if (!inside) {
            check.problem = FileCheck::Problem::Outside;
        } else if (!S_ISREG(info.st_mode)) {
            check.problem = FileCheck::Problem::NotAFile;
        } else {
            check.id = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
        }
        return check;
    }

private:
    bool Within(const fs::path& path) const {
        std::error_code ec;
        // With real_ at /levels, /levels/a/x gives "a/x" and is inside, while /other/x gives
        // "../other/x" and is not. The folder itself gives "." and counts as inside, which files
        // directly in it depend on.
        const fs::path relative = fs::canonical(path, ec).lexically_relative(real_);
        return !ec && !relative.empty() && *relative.begin() != "..";
    }
    bool FolderWithin(const fs::path& folder) {
        // The false is only a placeholder: a new entry gets its real answer on the next line.
        const auto [known, isNew] = folders_.try_emplace(folder.native(), false);
        if (isNew) known->second = Within(folder);
        return known->second;
    }

    fs::path real_;
    std::unordered_map<std::string, bool> folders_;
};

}  // namespace

LevelListResult ParseLevelList(std::string_view text, std::string_view fileName, const fs::path& folder) {
    text = level_text::StripBom(text);
    if (const auto bad = level_text::FindInvalidUtf8(text))
        return Refused(Located(fileName, bad->pos,
                               fmt::format("byte 0x{:02X} is not valid UTF-8; save the file as UTF-8",
                                           static_cast<unsigned>(bad->value))));
    LevelListResult result;
    std::unordered_map<FileId, std::size_t, FileIdHash> seen;  // each file's index in result.levels
    FolderBounds bounds(folder);
    for (const auto& line : level_text::SplitLines(text)) {
        const std::string_view name = level_text::Trim(line.text);
        if (name.empty() || name.front() == ';') continue;
        // name is a view into line.text, so the difference is the number of bytes trimmed from the
        // front: for "  a.txt" it is 2.
        const std::size_t offset = static_cast<std::size_t>(name.data() - line.text.data());
        const TextPos pos{line.number, level_text::ColumnOf(line.text, offset)};
        // Comes before the other checks because their messages quote the name.
        if (const auto c = level_text::FindControl(name))
            return Refused(Located(fileName, {line.number, level_text::ColumnOf(line.text, offset + *c)},
                                   fmt::format("control character {} in a file name; remove it",
                                               level_text::CodePointName(static_cast<unsigned char>(name[*c])))));

        const fs::path written{std::string(name)};
        // Must be refused before the join below, since joining an absolute path to a folder drops
        // the folder.
        if (written.has_root_path())
            return Refused(Located(fileName, pos,
                                   fmt::format("'{}' is an absolute path; name the file relative to this list's "
                                               "folder",
                                               name)));
        // Works on the text alone: "a/../b.txt" becomes "b.txt", while "a/../../b.txt" becomes
        // "../b.txt" and is refused. Links are left to bounds.Check().
        const fs::path normal = written.lexically_normal();
        if (!normal.empty() && *normal.begin() == "..")
            return Refused(Located(fileName, pos,
                                   fmt::format("'{}' leaves the folder of this list; keep level files in that folder "
                                               "or below it",
                                               name)));
        const fs::path path = folder / normal;
        const FileCheck file = bounds.Check(path);
        if (file.problem == FileCheck::Problem::Missing)
            return Refused(Located(
                fileName, pos,
                fmt::format("level file '{}' not found in {}; check the name or add the file", name, folder.string())));
        if (file.problem == FileCheck::Problem::NotAFile)
            return Refused(Located(fileName, pos, fmt::format("'{}' is not a file; name a level file", name)));
        // Where a link leads is not shown: it may be any file of the system.
        if (file.problem == FileCheck::Problem::Outside)
            return Refused(Located(fileName, pos,
                                   fmt::format("'{}' is a link that leads out of the folder of this list; put the "
                                               "level file itself in that folder",
                                               name)));
        // One file under two names (a link, a hard link, "./x") is still one level.
        const auto [first, isNew] = seen.try_emplace(file.id, result.levels.size());
        if (!isNew)
            return Refused(Located(fileName, pos,
                                   fmt::format("'{}' is listed twice (first on line {}); a level is played once", name,
                                               result.levels[first->second].line)));
        // Keeps the name as written but the path in its normal form.
        result.levels.push_back({std::string(name), path, line.number});
    }
    if (result.levels.empty())
        return Refused(Located(fileName, {1, 1}, "the list names no level; add level file names, one per line"));
    return result;
}

LevelListResult LoadLevelList(const fs::path& listFile) {
    auto file = level_text::ReadTextFile(listFile, kMaxListFileBytes);
    if (!file.error.empty()) return Refused(std::move(file.error));
    fs::path folder = listFile.parent_path();
    // A bare file name has an empty parent path; "." stands for the current folder, both in
    // messages and when links are resolved.
    if (folder.empty()) folder = ".";
    return ParseLevelList(file.text, listFile.string(), folder);
}

}  // namespace halfway
