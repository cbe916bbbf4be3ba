/*
 * Runs a text script against a level held in memory. Each line is cut at ';' and split into words,
 * and its first word picks either a board tool or a command, which ends in a call on the editor or
 * in text added to `out`. Small helpers check the arguments and record one error for the line; the
 * first line with an error ends the run, and what earlier lines did to the document stays.
 * `prove`, `par proven` and `solution` share one proof, which is searched again only when the
 * document's revision or the search bound has changed.
 */
#include "editor/editor_script.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "editor/level_code.h"
#include "editor/level_storage.h"
#include "engine/math/float_chars.h"
#include "level_format/level_text.h"
#include "sim/hint.h"

namespace halfway::editor {

namespace {

// `text` is a view into the script, so a word must not outlive it. `name`, `save` and `load` also
// rely on this to work out where a word begins in its line.
struct Word {
    std::string_view text;
    int column = 1;
};

std::vector<Word> Words(std::string_view line) {
    std::vector<Word> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && level_text::IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !level_text::IsBlank(line[i])) ++i;
        // Blanks at the end of a line leave `i` equal to `start`, and without this check they
        // would add an empty word.
        if (i > start) out.push_back({line.substr(start, i - start), level_text::ColumnOf(line, start)});
    }
    return out;
}

struct LineError {
    int column = 1;
    std::string message;
};

// The whole word has to be the number: "12x" stops early at 'x' and is refused, as are "+3", an
// empty word and a value too large for an int.
std::optional<int> Int(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The match is exact, so the script must spell a direction just as ToString writes it.
std::optional<StartDirection> Direction(std::string_view s) {
    for (StartDirection d : {StartDirection::Up, StartDirection::Down, StartDirection::Left, StartDirection::Right})
        if (s == ToString(d)) return d;
    return std::nullopt;
}

// Shown when a command is unknown. Nothing ties this list to the branches in Run, so a new command
// or tool has to be added here by hand.
const char* const kCommands =
    "new, size, wall, block, cut-off-hand, left-base, right-base, hold-button, toggle-button, door, open-door, "
    "erase, delete, move, left, right, tick, name, par, link, open, close, kind, undo, redo, prove, check, print, "
    "code, solution, save, load";

}  // namespace

EditorSession::EditorSession(Document doc) : editor_(std::move(doc)) {}

// Returns a reference to the session's one proof, so the result holds only until the proof is next
// started. The stored revision begins at the largest value, which makes the first call search.
const LevelProof& EditorSession::ProveNow() {
    // Done() is tested as well because Proof() hands out the same object, and a caller may have
    // left it partway through a search.
    if (provenRevision_ != editor_.Revision() || provenBound_ != proof_.Bound() || !proof_.Done()) {
        proof_.Start(editor_.Doc());
        while (!proof_.Advance(std::numeric_limits<std::size_t>::max())) {
        }
        provenRevision_ = editor_.Revision();
        provenBound_ = proof_.Bound();
    }
    return proof_;
}

// Validates the document afresh on each call. "problem" is present only when there is one, and its
// "cell" only when the problem belongs to a cell.
std::string EditorSession::StateLine() {
    const Validation v = Validate(editor_.Doc());
    nlohmann::json j = {{"width", editor_.Doc().width}, {"height", editor_.Doc().height},
                        {"name", editor_.Doc().name},   {"valid", v.Ok()},
                        {"undo", editor_.CanUndo()},    {"redo", editor_.CanRedo()}};
    if (v.problem) {
        nlohmann::json p = {{"message", v.problem->message}};
        if (v.problem->cell) p["cell"] = {{"x", v.problem->cell->x}, {"y", v.problem->cell->y}};
        j["problem"] = p;
    }
    return j.dump();
}

// `out` is added to and never cleared, so text from lines before a failure is still there when the
// error comes back.
std::string EditorSession::Run(std::string_view script, std::string_view fileName, std::string& out) {
    const auto lines = level_text::SplitLines(level_text::StripBom(script));
    for (const level_text::TextLine& line : lines) {
        // Without a ';' find gives npos and substr keeps the whole line. The cut comes before any
        // command is known, so neither a level's name nor a file path can hold a ';'.
        const std::string_view content = line.text.substr(0, line.text.find(';'));
        const auto w = Words(content);
        if (w.empty()) continue;
        const std::string_view cmd = w[0].text;
        std::optional<LineError> error;
        // `word` counts from the command as 0. An index past the last word puts the column just
        // after the line's content, where the missing word would go. A second call would replace
        // the first error, so the branches stop checking once one has failed.
        const auto fail = [&](std::size_t word, std::string message) {
            error =
                LineError{word < w.size() ? w[word].column : static_cast<int>(content.size()) + 1, std::move(message)};
        };
        // Bounds count arguments without the command. Too few points past the end of the line, too
        // many at the first extra word: "delete 1 2 3" allows 2, so the error lands on the "3".
        const auto count = [&](std::size_t lo, std::size_t hi, std::string_view usage) {
            if (w.size() - 1 < lo || w.size() - 1 > hi) {
                fail(w.size() - 1 < lo ? w.size() : hi + 1, fmt::format("write '{}'", usage));
                return false;
            }
            return true;
        };
        // Reads w[word] unchecked, so the number of words must be known to reach it before this is
        // called.
        const auto number = [&](std::size_t word, int& v) {
            const auto n = Int(w[word].text);
            if (!n) fail(word, fmt::format("'{}' is not a whole number", w[word].text));
            v = n.value_or(0);
            return n.has_value();
        };
        // An edit that was refused stops the script where it stood.
        const auto edit = [&](const std::string& refused) {
            if (!refused.empty()) fail(0, refused);
        };
        // Tools are looked up before commands, so a tool's name would win over a command spelled
        // the same.
        const std::optional<Tool> tool = ToolNamed(cmd);
        if (tool) {
            // TOOL X Y [X2 Y2] [LETTER]: a cell or a rectangle, one undo step.
            const bool lettered = *tool == Tool::DoorClosed || *tool == Tool::DoorOpen || *tool == Tool::HoldButton ||
                                  *tool == Tool::ToggleButton;
            // Coordinates come in twos or fours, so an odd count means a letter at the end: "door
            // 3 4 A" has 3 arguments, takes 'A' and leaves 2.
            std::size_t n = w.size() - 1;
            char letter = 0;
            if (lettered && (n == 3 || n == 5)) {
                if (w.back().text.size() != 1) {
                    fail(n, fmt::format("'{}' is not a letter", w.back().text));
                } else {
                    letter = w.back().text[0];
                    --n;
                }
            }
            if (!error && n != 2 && n != 4)
                fail(w.size(),
                     fmt::format("write '{} X Y' or '{} X1 Y1 X2 Y2'{}", cmd, cmd, lettered ? " and a letter" : ""));
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            // With two coordinates the second corner is a copy of the first, and the loops below
            // cover that single cell.
            if (!error && number(1, x1) && number(2, y1)) {
                x2 = x1;
                y2 = y1;
                if (n == 4 && number(3, x2)) number(4, y2);
            }
            // A door's letter may cover a whole rectangle, a button's may not. Corners that name
            // the same cell still pass, as does a rectangle of buttons given without a letter.
            if (!error && letter && (x1 != x2 || y1 != y2) &&
                (*tool == Tool::HoldButton || *tool == Tool::ToggleButton))
                fail(3, "a button with its letter is one cell");
            if (!error) {
                // Opened only after the arguments have passed. The loops end on a refusal rather
                // than return, so EndStroke still runs and the stroke is never left open.
                editor_.BeginStroke();
                // The corners may come in either order: "wall 4 2 1 2" paints x from 1 to 4 in row
                // 2.
                for (int y = std::min(y1, y2); y <= std::max(y1, y2) && !error; ++y)
                    for (int x = std::min(x1, x2); x <= std::max(x1, x2) && !error; ++x)
                        edit(editor_.Paint(*tool, {x, y}, letter));
                editor_.EndStroke();
            }
        } else if (cmd == "new") {
            // The board stays 16 by 10 unless both numbers are given. The `if` has an empty body
            // because its condition does the work, filling `wd` and `ht` or recording the error.
            int wd = 16, ht = 10;
            if (count(0, 2, "new [WIDTH HEIGHT]") && w.size() == 3 && number(1, wd) && number(2, ht)) {
            }
            if (!error) {
                if (wd < 1 || ht < 1 || wd > kMaxSide || ht > kMaxSide)
                    fail(1, fmt::format("a board is 1 to {} cells each way", kMaxSide));
                else
                    editor_.Reset(NewDocument(wd, ht));
            }
        } else if (cmd == "size") {
            // DX and DY stay 0 when left out. Limits on the size are left to Resize, whose refusal
            // becomes the line's error.
            int wd = 0, ht = 0, dx = 0, dy = 0;
            if (count(2, 4, "size WIDTH HEIGHT [DX DY]") && number(1, wd) && number(2, ht) &&
                (w.size() < 4 || number(3, dx)) && (w.size() < 5 || number(4, dy)))
                edit(editor_.Resize(wd, ht, dx, dy));
        } else if (cmd == "delete") {
            int x = 0, y = 0;
            if (count(2, 2, "delete X Y") && number(1, x) && number(2, y)) edit(editor_.Delete({x, y}));
        } else if (cmd == "move") {
            int x = 0, y = 0, x2 = 0, y2 = 0;
            if (count(4, 4, "move X Y X2 Y2") && number(1, x) && number(2, y) && number(3, x2) && number(4, y2))
                edit(editor_.Move({x, y}, {x2, y2}));
        } else if (cmd == "left" || cmd == "right") {
            int len = 0;
            if (count(2, 2, fmt::format("{} DIRECTION LENGTH", cmd))) {
                // The direction is checked before the length, so when both are wrong the error
                // points at the first.
                const auto d = Direction(w[1].text);
                if (!d)
                    fail(1, fmt::format("unknown direction '{}'; use up, down, left or right", w[1].text));
                else if (number(2, len))
                    edit(editor_.SetHand(cmd == "left", *d, len));
            }
        } else if (cmd == "tick") {
            if (count(1, 1, "tick SECONDS or tick none")) {
                if (w[1].text == "none") {
                    edit(editor_.SetTick(std::nullopt));
                } else {
                    double v = 0;
                    const char* end = w[1].text.data() + w[1].text.size();
                    const auto read = engine::CharsToDouble(w[1].text.data(), end, v);
                    // As with whole numbers, the word must be used up to its end, so "0.5s" is
                    // refused.
                    if (read.ec != std::errc() || read.ptr != end)
                        fail(1, fmt::format("'{}' is not a number of seconds", w[1].text));
                    else
                        edit(editor_.SetTick(static_cast<float>(v)));
                }
            }
        } else if (cmd == "name") {
            // The name is the rest of the line from its first word, not the words joined again, so
            // several spaces inside it are kept.
            if (w.size() < 2)
                fail(1, "write 'name TEXT'");
            else
                edit(editor_.SetName(content.substr(static_cast<std::size_t>(w[1].text.data() - content.data()))));
        } else if (cmd == "par") {
            int par = 0;
            if (count(1, 1, "par N, par none or par proven")) {
                if (w[1].text == "none") {
                    edit(editor_.SetPar(std::nullopt));
                } else if (w[1].text == "proven") {
                    // The par becomes the number of steps in the proof's solution, so any state
                    // other than Solvable stops the script here.
                    const LevelProof& p = ProveNow();
                    if (p.GetState() != LevelProof::State::Solvable)
                        fail(1, "the level is not proven solvable: " + p.Status());
                    else
                        edit(editor_.SetPar(static_cast<int>(p.Solution().size())));
                } else if (number(1, par)) {
                    edit(editor_.SetPar(par));
                }
            }
        } else if (cmd == "link") {
            if (w.size() < 2 || w[1].text.size() != 1) {
                fail(1, "write 'link BUTTON DOOR...', e.g. 'link a A C'");
            } else {
                // The door words are run together, so 'link a A C' and 'link a AC' both pass "AC".
                std::string doors;
                for (std::size_t i = 2; i < w.size(); ++i) doors += w[i].text;
                edit(editor_.Link(w[1].text[0], doors));
            }
        } else if (cmd == "open" || cmd == "close") {
            if (count(1, 1, fmt::format("{} DOOR", cmd))) {
                if (w[1].text.size() != 1)
                    fail(1, fmt::format("'{}' is not a door letter", w[1].text));
                else
                    edit(editor_.SetDoorOpen(w[1].text[0], cmd == "open"));
            }
        } else if (cmd == "kind") {
            if (count(2, 2, "kind BUTTON hold|toggle")) {
                if (w[1].text.size() != 1)
                    fail(1, fmt::format("'{}' is not a button letter", w[1].text));
                else if (w[2].text != "hold" && w[2].text != "toggle")
                    fail(2, fmt::format("unknown button kind '{}'; use hold or toggle", w[2].text));
                else
                    edit(editor_.SetButtonKind(w[1].text[0],
                                               w[2].text == "hold" ? ButtonKind::Hold : ButtonKind::Toggle));
            }
        } else if (cmd == "undo" || cmd == "redo") {
            // If the count is wrong, && skips the undo or redo, so nothing moves and the usage
            // message is not replaced.
            if (count(0, 0, std::string(cmd)) && !(cmd == "undo" ? editor_.Undo() : editor_.Redo()))
                fail(0, fmt::format("nothing to {}", cmd));
        } else if (cmd == "prove") {
            // A bound given here stays on the proof, so later `par proven` and `solution` lines
            // search with it too.
            int bound = 0;
            if (count(0, 1, "prove [BOUND]")) {
                if (w.size() == 2 && number(1, bound)) {
                    if (bound < 1)
                        fail(1, "the bound is at least 1 board");
                    else
                        proof_.SetBound(static_cast<std::size_t>(bound));
                }
                // An unsolved level is an answer here, not an error: its status is printed and the
                // script goes on, unlike `par proven` and `solution`.
                if (!error) out += ProveNow().Status() + "\n";
            }
        } else if (cmd == "check") {
            if (count(0, 0, "check")) {
                // A broken level is reported in `out` and does not stop the script, so `check` can
                // be used midway through building one.
                const Validation v = Validate(editor_.Doc());
                out += v.Ok() ? std::string("ok\n") : Describe(*v.problem) + "\n";
            }
        } else if (cmd == "print") {
            if (count(0, 0, "print")) out += Text(editor_.Doc());
        } else if (cmd == "code") {
            if (count(0, 0, "code")) {
                // A code is made from the validated level, not from the raw document, so `v.level`
                // is read only once Ok() holds.
                const Validation v = Validate(editor_.Doc());
                if (!v.Ok())
                    fail(0, "a broken level has no code: " + Describe(*v.problem));
                else
                    out += EncodeLevel(*v.level) + "\n";
            }
        } else if (cmd == "solution") {
            if (count(0, 0, "solution")) {
                const LevelProof& p = ProveNow();
                if (p.GetState() != LevelProof::State::Solvable)
                    fail(0, "no solution to show: " + p.Status());
                else
                    out += sim::ScriptOf(p.Solution()) + "\n";
            }
        } else if (cmd == "save" || cmd == "load") {
            // `save` alone falls back on the session's file; `load` must be given a path.
            if (w.size() < 2 && (cmd == "load" || file.empty())) {
                fail(1, fmt::format("write '{} FILE'", cmd));
            } else {
                // The path runs to the end of the line, so it may contain spaces; blanks around it
                // are trimmed.
                const std::string path =
                    w.size() < 2 ? file
                                 : std::string(level_text::Trim(
                                       content.substr(static_cast<std::size_t>(w[1].text.data() - content.data()))));
                if (cmd == "save") {
                    // The path is remembered only after a successful write, and then serves the
                    // next bare `save`.
                    if (auto e = SaveLevelFile(editor_.Doc(), path))
                        fail(1, *e);
                    else
                        file = path;
                } else {
                    LoadedDocument loaded = LoadLevelDocument(path);
                    if (!loaded.doc)
                        fail(1, loaded.error);
                    else
                        editor_.Reset(std::move(*loaded.doc));
                    file = path;
                }
            }
        } else {
            fail(0, fmt::format("unknown command '{}'; the commands are {}", cmd, kCommands));
        }
        // Each branch only records its error; this is the one place where it ends the run and
        // gains the file name, line and column.
        if (error) return level_text::Located(fileName, {line.number, error->column}, error->message);
    }
    return {};
}

}  // namespace halfway::editor
