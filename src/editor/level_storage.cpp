/*
 * Moves documents between the editor and disk, as level files and as a JSON autosave. A level file
 * goes through the strict reader first; if that refuses it, ReadUnfinished takes what can still be
 * laid out as a board. AutosaveJson and ParseAutosave must agree on the keys, and the parser
 * refuses the whole file at the first bad value. An autosave that cannot be read is put aside with
 * a message. In both formats the first row is the top of the board, the one with the highest y.
 */
#include "editor/level_storage.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/prefs/atomic_file.h"
#include "level_format/level_file.h"
#include "level_format/level_source.h"
#include "level_format/level_text.h"

namespace halfway::editor {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// ParseAutosave takes this number only, so raise it when the keys change meaning and older
// autosaves must be refused.
constexpr int kAutosaveFormat = 1;
constexpr std::size_t kMaxAutosaveBytes = 1 << 20;

// Compares with ToString, which HandJson writes with, so the two cannot drift apart.
std::optional<StartDirection> DirectionNamed(std::string_view s) {
    for (StartDirection d : {StartDirection::Up, StartDirection::Down, StartDirection::Left, StartDirection::Right})
        if (s == ToString(d)) return d;
    return std::nullopt;
}

constexpr bool IsMapChar(char c) {
    return c == '#' || c == '.' || c == 'B' || c == 'H' || c == 'L' || c == 'R' || IsButtonLetter(c) || IsDoorLetter(c);
}

json HandJson(const HandSettings& h) { return {{"direction", ToString(h.direction)}, {"maxLength", h.maxLength}}; }

// Leaves out alone unless both members are right. A missing hand arrives here as null, which is
// not an object.
bool ReadHand(const json& j, HandSettings& out) {
    if (!j.is_object() || !j.contains("direction") || !j["direction"].is_string() || !j.contains("maxLength") ||
        !j["maxLength"].is_number_integer())
        return false;
    const auto d = DirectionNamed(j["direction"].get<std::string>());
    const int len = j["maxLength"].get<int>();
    if (!d || len < 0 || len > 99) return false;
    out = {*d, len};
    return true;
}

}  // namespace

std::optional<std::string> SaveLevelFile(const Document& doc, const fs::path& path) {
    if (auto error = engine::WriteFileAtomically(path, Text(doc)))
        return fmt::format("{}: cannot save the level ({})", path.string(), *error);
    return std::nullopt;
}

namespace {

// A file whose lines read but whose map and keys do not agree (no base yet,
// a door nobody placed): what an author saves halfway through. The editor
// opens it as it stands and shows the reader's message on the board.
std::optional<Document> ReadUnfinished(std::string_view text) {
    using namespace level_source;
    text = level_text::StripBom(text);
    if (level_text::FindInvalidUtf8(text)) return std::nullopt;
    LevelSource src;
    if (ReadSource(text, src) || !src.mapLine || src.rows.empty() || src.rows.size() > kMaxSide) return std::nullopt;
    Document d;
    d.name = src.name.value_or("");
    if (src.left) d.left = {src.left->direction, src.left->maxLength};
    if (src.right) d.right = {src.right->direction, src.right->maxLength};
    d.tick = src.tick;
    d.par = src.par;
    d.height = static_cast<int>(src.rows.size());
    // The longest row sets the width and shorter ones stay blank at their right end: rows "#..#"
    // and "#" make a board 4 wide.
    for (const MapRow& r : src.rows) d.width = std::max(d.width, static_cast<int>(r.text.size()));
    if (d.width < 1 || d.width > kMaxSide) return std::nullopt;
    d.cells.assign(static_cast<std::size_t>(d.width * d.height), Cell{});
    for (int i = 0; i < d.height; ++i) {
        const std::string_view row = src.rows[static_cast<std::size_t>(i)].text;
        for (std::size_t x = 0; x < row.size(); ++x) {
            const char c = row[x] == ' ' ? '.' : row[x];
            if (!IsMapChar(c)) return std::nullopt;
            // Rows come top first while y grows upwards: in a board 3 high, row 0 lands on y 2 and
            // row 2 on y 0.
            d.At({static_cast<int>(x), d.height - 1 - i}).ch = c;
        }
    }
    if (src.open)
        for (const Letter& l : *src.open) d.open.push_back(l.letter);
    // Buttons, doors and open letters are taken as written even if they are not drawn; LevelEditor
    // tidies them out when it gets the document.
    for (const auto& b : src.buttons) {
        editor::ButtonLine line{b.letter, b.kind, {}};
        for (const Letter& l : b.doors) line.doors.push_back(l.letter);
        d.buttons.push_back(std::move(line));
    }
    // The map must be filled by now, as the target cell is found by its letter. A letter that is
    // not on the map is passed over.
    for (const PlaceLine& p : src.places)
        if (const auto at = d.Find(p.target.letter)) d.At(*at).placed = p.piece;
    return d;
}

}  // namespace

// A level the strict reader accepts comes back alone, an unfinished one with the reader's message
// beside it, and a file that is neither as no document with that message as the error.
LoadedDocument LoadLevelDocument(const fs::path& path) {
    const LevelLoadResult level = LoadLevelFile(path);
    if (level) return {FromLevel(*level.level), {}, {}};
    const auto file = level_text::ReadTextFile(path, 1 << 20);
    if (file.error.empty())
        if (auto doc = ReadUnfinished(file.text)) return {std::move(doc), {}, level.error};
    return {std::nullopt, level.error, {}};
}

std::string AutosaveJson(const Autosave& save) {
    const Document& d = save.doc;
    json rows = json::array();
    // A row has one character for each cell, so a piece on a button or door is listed here with
    // its position.
    json placed = json::array();
    for (int y = d.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < d.width; ++x) {
            const Cell& c = d.At({x, y});
            row += c.ch;
            if (c.placed) placed.push_back({{"x", x}, {"y", y}, {"piece", std::string(1, c.placed)}});
        }
        rows.push_back(row);
    }
    json buttons = json::array();
    for (const ButtonLine& b : d.buttons)
        buttons.push_back({{"letter", std::string(1, b.letter)}, {"kind", ToString(b.kind)}, {"doors", b.doors}});
    json j = {{"format", kAutosaveFormat}, {"file", save.file},          {"name", d.name},
              {"left", HandJson(d.left)},  {"right", HandJson(d.right)}, {"rows", rows},
              {"placed", placed},          {"buttons", buttons},         {"open", d.open}};
    // Left out when unset, which ParseAutosave reads as no value.
    if (d.tick) j["tick"] = *d.tick;
    if (d.par) j["par"] = *d.par;
    return j.dump(1);
}

// Sets error only when it fails, and then returns no save at all. The order matters: the size
// comes from the rows, and placed pieces are checked against cells filled from them.
std::optional<Autosave> ParseAutosave(std::string_view text, std::string& error) {
    // The false turns exceptions off, so bad text gives a discarded value to test instead of a
    // throw.
    const json j = json::parse(text, nullptr, false);
    const auto fail = [&](std::string why) -> std::optional<Autosave> {
        error = std::move(why);
        return std::nullopt;
    };
    if (j.is_discarded() || !j.is_object()) return fail("it is not a JSON object");
    // The contains test goes first, here and below, because operator[] on a const json must not be
    // given a missing key.
    if (!j.contains("format") || j["format"] != kAutosaveFormat)
        return fail(fmt::format("it does not say \"format\": {}", kAutosaveFormat));
    Autosave save;
    Document& d = save.doc;
    const auto str = [&](const char* key, std::string& out) {
        if (!j.contains(key) || !j[key].is_string()) return false;
        out = j[key].get<std::string>();
        return true;
    };
    if (!str("file", save.file) || !str("name", d.name) || !str("open", d.open))
        return fail("its \"file\", \"name\" or \"open\" is not text");
    if (level_text::FindInvalidUtf8(d.name) || level_text::FindControl(d.name) || d.name.find(';') != std::string::npos)
        return fail("its \"name\" cannot be a level's name");
    if (!ReadHand(j.value("left", json()), d.left) || !ReadHand(j.value("right", json()), d.right))
        return fail("its \"left\" or \"right\" is not a direction and a length of 0 to 99");
    if (j.contains("tick")) {
        if (!j["tick"].is_number() || !(j["tick"].get<float>() >= 0.01f && j["tick"].get<float>() <= 60.0f))
            return fail("its \"tick\" is not 0.01 to 60 seconds");
        d.tick = j["tick"].get<float>();
    }
    if (j.contains("par")) {
        if (!j["par"].is_number_integer() || j["par"].get<int>() < 0 || j["par"].get<int>() > 9999)
            return fail("its \"par\" is not 0 to 9999");
        d.par = j["par"].get<int>();
    }
    const json rows = j.value("rows", json());
    if (!rows.is_array() || rows.empty() || rows.size() > kMaxSide) return fail("its \"rows\" is not 1 to 64 rows");
    d.height = static_cast<int>(rows.size());
    for (const json& r : rows) {
        if (!r.is_string()) return fail("a row is not text");
        const std::string row = r.get<std::string>();
        // The first row sets the width and the rest must match it; unlike in ReadUnfinished, short
        // rows are not filled up. An empty first row leaves the width 0 and is refused right
        // after.
        if (d.width == 0) d.width = static_cast<int>(row.size());
        if (row.empty() || row.size() > kMaxSide || static_cast<int>(row.size()) != d.width)
            return fail("the rows are not all 1 to 64 cells and of one width");
        for (char c : row)
            if (!IsMapChar(c)) return fail(fmt::format("a row holds '{}', which is not a map cell", c));
    }
    d.cells.assign(static_cast<std::size_t>(d.width * d.height), Cell{});
    for (int i = 0; i < d.height; ++i) {
        const std::string row = rows[static_cast<std::size_t>(i)].get<std::string>();
        for (int x = 0; x < d.width; ++x) d.At({x, d.height - 1 - i}).ch = row[static_cast<std::size_t>(x)];
    }
    for (const json& p : j.value("placed", json::array())) {
        if (!p.is_object() || !p.value("x", json()).is_number_integer() || !p.value("y", json()).is_number_integer() ||
            !p.value("piece", json()).is_string())
            return fail("a placed piece is not {x, y, piece}");
        const engine::CellPos at{p["x"].get<int>(), p["y"].get<int>()};
        const std::string piece = p["piece"].get<std::string>();
        if (!d.Contains(at) || piece.size() != 1 || std::string_view("BHLR").find(piece[0]) == std::string_view::npos)
            return fail("a placed piece is off the board or not B, H, L or R");
        const char ch = d.At(at).ch;
        // A piece on plain floor is written in the row as its own character, so this list is only
        // for cells with a letter.
        if (!IsButtonLetter(ch) && !IsDoorLetter(ch)) return fail("a piece is placed on a cell with no button or door");
        d.At(at).placed = piece[0];
    }
    for (const json& b : j.value("buttons", json::array())) {
        if (!b.is_object() || !b.value("letter", json()).is_string() || !b.value("kind", json()).is_string() ||
            !b.value("doors", json()).is_string())
            return fail("a button is not {letter, kind, doors}");
        const std::string letter = b["letter"].get<std::string>();
        const std::string kind = b["kind"].get<std::string>();
        if (letter.size() != 1 || !IsButtonLetter(letter[0]) || (kind != "hold" && kind != "toggle"))
            return fail("a button's letter is not a-z or its kind not hold or toggle");
        ButtonLine line{letter[0], kind == "hold" ? ButtonKind::Hold : ButtonKind::Toggle,
                        b["doors"].get<std::string>()};
        // Only the kind of letter is checked; a door that is not on the board is dropped when
        // LevelEditor tidies.
        for (char c : line.doors)
            if (!IsDoorLetter(c)) return fail("a button drives something that is not a door letter");
        if (d.Button(line.letter)) return fail("a button is listed twice");
        d.buttons.push_back(std::move(line));
    }
    for (char c : d.open)
        if (!IsDoorLetter(c)) return fail("\"open\" holds something that is not a door letter");
    return save;
}

fs::path AutosavePath(const fs::path& prefsFolder) { return prefsFolder / "editor-autosave.json"; }

fs::path MyLevelsFolder(const fs::path& prefsFolder) { return prefsFolder / "my levels"; }

// The ec keeps create_directories from throwing; if there is still no folder, the write that
// follows reports it.
std::optional<std::string> WriteAutosave(const Autosave& save, const fs::path& prefsFolder) {
    std::error_code ec;
    fs::create_directories(prefsFolder, ec);
    return engine::WriteFileAtomically(AutosavePath(prefsFolder), AutosaveJson(save));
}

// No save with error untouched means no autosave was found; no save with error set means one was
// there and could not be read.
std::optional<Autosave> ReadAutosave(const fs::path& prefsFolder, std::string& error) {
    const fs::path path = AutosavePath(prefsFolder);
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    const auto file = level_text::ReadTextFile(path, kMaxAutosaveBytes);
    std::string why = file.error;
    std::optional<Autosave> save;
    if (why.empty()) save = ParseAutosave(file.text, why);
    if (save) return save;
    // Kept aside, never over an earlier one, so the author can still look at it.
    for (int n = 1; n < 1000; ++n) {
        // Gives editor-autosave.json.corrupt first, then .corrupt-2 up to .corrupt-999.
        fs::path dest = path;
        dest += n == 1 ? std::string(".corrupt") : ".corrupt-" + std::to_string(n);
        // symlink_status looks at the name itself, so a link to nothing counts as taken too.
        if (fs::symlink_status(dest, ec).type() != fs::file_type::not_found) continue;
        fs::rename(path, dest, ec);
        error = fmt::format("{}: the editor's autosave cannot be read ({}); moved it to {}", path.string(), why,
                            dest.string());
        return std::nullopt;
    }
    // With all 999 names taken the file stays where it is, and the next WriteAutosave replaces it.
    error = fmt::format("{}: the editor's autosave cannot be read ({})", path.string(), why);
    return std::nullopt;
}

}  // namespace halfway::editor
