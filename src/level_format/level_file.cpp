/*
 * Loads a level from text or disk and prints one for people to read. LoadLevelFile() reads the
 * file and passes its text to ParseLevel(), which checks the encoding, has ReadSource() parse the
 * lines and MakeLevelData() build the level. The first error ends the chain and becomes a message
 * with the file name and position.
 */
#include "level_format/level_file.h"

#include <fmt/format.h>

#include "level_format/level_source.h"

namespace halfway {

namespace {

// Far above any level that fits in 64 by 64; stops a wrong path from being
// read into memory whole.
constexpr std::size_t kMaxLevelFileBytes = 1 << 20;

LevelLoadResult Refused(std::string error) { return {std::nullopt, std::move(error)}; }

// Each cell brings its own leading space, so callers add the text right after a colon: "walls:
// (0,1) (2,1)", or "walls: -" when there are none.
std::string CellsText(const std::vector<engine::CellPos>& cells) {
    std::string out;
    for (const auto& c : cells) out += fmt::format(" ({},{})", c.x, c.y);
    return out.empty() ? " -" : out;
}

}  // namespace

LevelLoadResult ParseLevel(std::string_view text, std::string_view fileName) {
    using namespace level_source;
    // The byte order mark goes first, so that it is neither parsed as part of the first line nor
    // counted in error positions.
    text = level_text::StripBom(text);
    if (const auto bad = level_text::FindInvalidUtf8(text))
        return Refused(level_text::Located(fileName, bad->pos,
                                           fmt::format("byte 0x{:02X} is not valid UTF-8; save the file as UTF-8",
                                                       static_cast<unsigned>(bad->value))));
    LevelSource source;
    if (auto error = ReadSource(text, source))
        return Refused(level_text::Located(fileName, error->pos, error->message));
    // Local until every check has passed, so a half-built level never reaches the caller.
    LevelData level;
    if (auto error = MakeLevelData(source, level))
        return Refused(level_text::Located(fileName, error->pos, error->message));
    level.fileName = std::string(fileName);
    return {std::move(level), {}};
}

LevelLoadResult LoadLevelFile(const std::filesystem::path& path) {
    auto file = level_text::ReadTextFile(path, kMaxLevelFileBytes);
    // A read error is handed on as it is, without a line or column.
    if (!file.error.empty()) return Refused(std::move(file.error));
    return ParseLevel(file.text, path.string());
}

const char* ToString(StartDirection d) {
    switch (d) {
        case StartDirection::Up:
            return "up";
        case StartDirection::Down:
            return "down";
        case StartDirection::Left:
            return "left";
        case StartDirection::Right:
            return "right";
    }
    return "?";
}

const char* ToString(ButtonKind k) { return k == ButtonKind::Hold ? "hold" : "toggle"; }

std::string Describe(const LevelData& level) {
    std::string out =
        fmt::format("file: {}\nname: {}\nsize: {}x{}\n", level.fileName, level.name, level.width, level.height);
    out += level.tickDuration ? fmt::format("tick: {}\n", *level.tickDuration) : "tick: -\n";
    out += level.par ? fmt::format("par: {}\n", *level.par) : "par: -\n";
    // Walks over the addresses of both hands, so that comparing pointers can tell which label to
    // print.
    for (const auto* hand : {&level.left, &level.right})
        out += fmt::format("{}: {} {} base ({},{})\n", hand == &level.left ? "left" : "right",
                           ToString(hand->direction), hand->maxLength, hand->base.x, hand->base.y);
    out += "walls:" + CellsText(level.walls) + "\n";
    out += "blocks:" + CellsText(level.blocks) + "\n";
    out += "cut-off hands:" + CellsText(level.cutOffHands) + "\n";
    out += "doors:";
    // An open door A at (2, 3) prints as " A(2,3) open"; a closed one has no ending.
    for (const auto& d : level.doors)
        out += fmt::format(" {}({},{}){}", d.letter, d.cell.x, d.cell.y, d.startsOpen ? " open" : "");
    out += level.doors.empty() ? " -\n" : "\n";
    for (const auto& b : level.buttons)
        out += fmt::format("button {}: {} at ({},{}) drives '{}':{}\n", b.letter, ToString(b.kind), b.cell.x, b.cell.y,
                           b.doorLetters, CellsText(b.doorCells));
    return out;
}

}  // namespace halfway
