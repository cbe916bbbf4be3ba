/*
 * Checks a document by writing it out as level text and having ParseLevel read that text. An
 * accepted level is handed on. A refusal comes back as one located string, which is split into its
 * parts and traced through the lines that Text() recorded, back to a setting or a cell of the
 * board. The text and the line record must come from the same Text() call, since line numbers are
 * what joins them.
 */
#include "editor/validation.h"

#include <fmt/format.h>

#include <charconv>

#include "level_format/level_file.h"

namespace halfway::editor {

namespace {

// ParseLevel is given this name and SplitLocated strips it, so both must use the same one.
constexpr std::string_view kName = "level";

// "level:LINE:COL: message" into its parts.
bool SplitLocated(std::string_view located, int& line, int& column, std::string& message) {
    if (located.substr(0, kName.size() + 1) != std::string(kName) + ":") return false;
    located.remove_prefix(kName.size() + 1);
    const auto number = [&](int& out) {
        const auto [end, ec] = std::from_chars(located.data(), located.data() + located.size(), out);
        if (ec != std::errc() || end == located.data() + located.size() || *end != ':') return false;
        located.remove_prefix(static_cast<std::size_t>(end - located.data()) + 1);
        return true;
    };
    if (!number(line) || !number(column)) return false;
    if (!located.empty() && located.front() == ' ') located.remove_prefix(1);
    message = std::string(located);
    return true;
}

const char* KindWord(TextLines::Kind k) {
    switch (k) {
        case TextLines::Kind::Name:
            return "name";
        case TextLines::Kind::Left:
            return "left hand";
        case TextLines::Kind::Right:
            return "right hand";
        case TextLines::Kind::Tick:
            return "step time";
        case TextLines::Kind::Par:
            return "par";
        case TextLines::Kind::Open:
            return "open doors";
        case TextLines::Kind::Button:
            return "button";
        case TextLines::Kind::Place:
            return "placed piece";
        case TextLines::Kind::Map:
        case TextLines::Kind::Row:
            return "map";
    }
    return "";
}

}  // namespace

Validation Validate(const Document& doc) {
    TextLines where;
    const std::string text = Text(doc, &where);
    Validation out;
    LevelLoadResult read = ParseLevel(text, kName);
    if (read) {
        read.level->fileName.clear();
        out.level = std::move(read.level);
        return out;
    }
    Problem p;
    if (!SplitLocated(read.error, p.line, p.column, p.message)) p.message = read.error;
    // An error with no place in it leaves the line at 0, so it keeps the default kind, Map, and
    // gets no cell.
    if (p.line >= 1 && p.line <= static_cast<int>(where.lines.size())) {
        const TextLines::Line& line = where.lines[static_cast<std::size_t>(p.line - 1)];
        p.about = line.kind;
        switch (line.kind) {
            case TextLines::Kind::Row: {
                const engine::CellPos c{p.column - 1, doc.height - 1 - (p.line - where.mapLine - 1)};
                if (doc.Contains(c)) p.cell = c;
                break;
            }
            case TextLines::Kind::Button:
            case TextLines::Kind::Place:
                p.cell = doc.Find(line.letter);
                break;
            case TextLines::Kind::Left:
                p.cell = doc.Find('L');
                break;
            case TextLines::Kind::Right:
                p.cell = doc.Find('R');
                break;
            default:
                break;
        }
    }
    out.problem = std::move(p);
    return out;
}

std::string Describe(const Problem& problem) {
    // A cell says more than a setting's name, so it is preferred when there is one.
    if (problem.cell) return fmt::format("({}, {}): {}", problem.cell->x, problem.cell->y, problem.message);
    return fmt::format("{}: {}", KindWord(problem.about), problem.message);
}

}  // namespace halfway::editor
