/*
 * Turns the text of a sim script into a list of commands, or into one error message that names the
 * file, line and column. ParseScript cuts the text into lines and passes each to Parser::Line,
 * which splits it into tokens, picks a branch by the first one and checks the number and range of
 * the arguments before it adds a command. Parsing ends at the first bad line. PadControlOf is
 * shared with the code that plays the commands, so both agree on which pad buttons exist.
 */
#include "sim/sim_script.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/math/float_chars.h"

namespace halfway::sim {
namespace {

// text is a view into the script, so a token must not outlive it. column counts bytes, and a tab
// counts as one.
struct Token {
    std::string_view text;
    int column = 1;  // 1-based
};

// A ';' starts a comment even in the middle of a word: "left up;go" gives "left" at column 1 and
// "up" at column 6. A blank or comment-only line gives no tokens.
std::vector<Token> Split(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size() || line[i] == ';') break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ';') ++i;
        tokens.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
    }
    return tokens;
}

std::optional<engine::Vec2> ParseDirection(std::string_view s) {
    if (s == "up") return engine::Vec2{0, 1};
    if (s == "down") return engine::Vec2{0, -1};
    if (s == "left") return engine::Vec2{-1, 0};
    if (s == "right") return engine::Vec2{1, 0};
    return std::nullopt;
}

std::optional<float> ParseFloat(std::string_view s) {
    float v = 0.0f;
    const auto [end, ec] = engine::CharsToFloat(s.data(), s.data() + s.size(), v);
    // The whole token has to be used up, so "0.5x" fails. NaN must be refused here because the
    // callers' range checks use < and >, which are both false for it and would let it through.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Decimal digits with an optional minus sign. from_chars takes no leading plus, so "+5" is
// refused, and a value too large for int comes back as an error and does not wrap.
std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Shown in the error for an unknown button. It is kept by hand, so a name added to kButtons in
// PadControlOf has to be added here too.
constexpr const char* kPadButtonList =
    "start, back, south, east, west, north, dpup, dpdown, dpleft, dpright, lb, rb, lt, rt, ls or rs";

bool IsPadButton(std::string_view name) { return !PadControlOf(name).empty(); }

class Parser {
public:
    // Keeps a view of the file name, which must outlive the parser.
    Parser(std::string_view file) : file_(file) {}

    std::string Error(int line, int column, std::string_view message) const {
        return fmt::format("{}:{}:{}: {}", file_, line, column, message);
    }

    // Returns an error message, or empty when the line was taken.
    std::string Line(int number, std::string_view text, std::vector<Command>& out) const {
        const std::vector<Token> t = Split(text);
        if (t.empty()) return {};
        Command c;
        c.line = number;
        const std::string_view verb = t[0].text;
        // count includes the verb itself. A missing argument is reported just past the last token,
        // so a lone "left" points at column 5; a surplus one is reported where it starts, so
        // "frames 10 20" points at column 11.
        auto expect = [&](std::size_t count, std::string_view usage) -> std::string {
            if (t.size() < count)
                return Error(number, t.back().column + static_cast<int>(t.back().text.size()),
                             fmt::format("'{}' needs more: write '{}'", verb, usage));
            if (t.size() > count)
                return Error(number, t[count].column, fmt::format("unexpected '{}': write '{}'", t[count].text, usage));
            return {};
        };
        if (verb == "left" || verb == "right") {
            if (auto e = expect(2, fmt::format("{} up|down|left|right", verb)); !e.empty()) return e;
            const auto d = ParseDirection(t[1].text);
            if (!d)
                return Error(number, t[1].column,
                             fmt::format("unknown direction '{}': use up, down, left or right", t[1].text));
            c.kind = Command::Kind::Push;
            c.left = verb == "left";
            c.value = *d;
        } else if (verb == "stick") {
            if (auto e = expect(4, "stick left|right X Y"); !e.empty()) return e;
            if (t[1].text != "left" && t[1].text != "right") {
                return Error(number, t[1].column, fmt::format("unknown hand '{}': use left or right", t[1].text));
            }
            const auto x = ParseFloat(t[2].text);
            const auto y = ParseFloat(t[3].text);
            if (!x) return Error(number, t[2].column, fmt::format("'{}' is not a number", t[2].text));
            if (!y) return Error(number, t[3].column, fmt::format("'{}' is not a number", t[3].text));
            // A pad reports each axis from -1 to 1; more would move a hand
            // several cells in one step.
            for (std::size_t i : {2u, 3u}) {
                const float v = i == 2 ? *x : *y;
                if (v < -1.0f || v > 1.0f)
                    return Error(
                        number, t[i].column,
                        fmt::format("'{}' is outside the stick's range: give each axis from -1 to 1", t[i].text));
            }
            c.kind = Command::Kind::Stick;
            c.left = t[1].text == "left";
            c.value = {*x, *y};
        } else if (verb == "frames") {
            if (auto e = expect(2, "frames N"); !e.empty()) return e;
            const auto n = ParseInt(t[1].text);
            // The empty case is tested first, so *n is read only when the token parsed.
            if (!n || *n < 0 || *n > 10'000'000) {
                return Error(number, t[1].column,
                             fmt::format("'{}' is not a frame count from 0 to 10000000", t[1].text));
            }
            c.kind = Command::Kind::Frames;
            c.frames = *n;
        } else if (verb == "wait") {
            if (auto e = expect(2, "wait SECONDS"); !e.empty()) return e;
            const auto s = ParseFloat(t[1].text);
            if (!s || *s < 0.0f || *s > 100000.0f) {
                return Error(number, t[1].column,
                             fmt::format("'{}' is not a number of seconds from 0 to 100000", t[1].text));
            }
            c.kind = Command::Kind::Wait;
            c.seconds = *s;
        } else if (verb == "key") {
            if (auto e = expect(2, "key NAME"); !e.empty()) return e;
            // The key name is taken as written; unlike a pad button, it is not checked here, so a
            // misspelt one still parses.
            c.kind = Command::Kind::Key;
            c.key = std::string(t[1].text);
        } else if (verb == "pad") {
            if (auto e = expect(2, "pad BUTTON"); !e.empty()) return e;
            if (!IsPadButton(t[1].text)) {
                return Error(number, t[1].column,
                             fmt::format("unknown pad button '{}': use {}", t[1].text, kPadButtonList));
            }
            c.kind = Command::Kind::Pad;
            c.key = std::string(t[1].text);
        } else if (verb == "tap" || verb == "drag") {
            const bool tap = verb == "tap";
            const std::string_view usage = tap ? "tap X Y" : "drag X1 Y1 X2 Y2 FRAMES";
            if (auto e = expect(tap ? 3 : 6, usage); !e.empty()) return e;
            // Starts at zero because a tap fills only the first two entries; its c.to is then (0,
            // 0).
            float v[4] = {};
            // Token 0 is the verb, hence i + 1. "drag 10 20 30 40 5" fills v with 10, 20, 30 and
            // 40 and leaves token 5 for the frame count.
            for (std::size_t i = 0; i < (tap ? 2u : 4u); ++i) {
                const auto f = ParseFloat(t[i + 1].text);
                if (!f || *f < -100000.0f || *f > 100000.0f)
                    return Error(number, t[i + 1].column, fmt::format("'{}' is not a screen pixel", t[i + 1].text));
                v[i] = *f;
            }
            c.kind = tap ? Command::Kind::Tap : Command::Kind::Drag;
            c.from = {v[0], v[1]};
            c.to = {v[2], v[3]};
            if (!tap) {
                const auto n = ParseInt(t[5].text);
                // At least one frame is required so that the pointer makes a move that reaches the
                // end point: Session::Drag moves by i / frames, which is 1 at the last frame.
                if (!n || *n < 1 || *n > 100000)
                    return Error(number, t[5].column,
                                 fmt::format("'{}' is not a frame count from 1 to 100000", t[5].text));
                c.frames = *n;
            }
        } else if (verb == "undo" || verb == "restart" || verb == "settle" || verb == "dump" || verb == "accept" ||
                   verb == "reload" || verb == "relaunch") {
            if (auto e = expect(1, std::string(verb)); !e.empty()) return e;
            // Dump is what remains when no other verb matches. A verb added to the condition above
            // but not to this chain would silently become a dump.
            c.kind = verb == "undo"       ? Command::Kind::Undo
                     : verb == "restart"  ? Command::Kind::Restart
                     : verb == "settle"   ? Command::Kind::Settle
                     : verb == "accept"   ? Command::Kind::Accept
                     : verb == "reload"   ? Command::Kind::Reload
                     : verb == "relaunch" ? Command::Kind::Relaunch
                                          : Command::Kind::Dump;
        } else {
            return Error(number, t[0].column,
                         fmt::format("unknown command '{}': use left, right, stick, frames, wait, key, pad, tap, drag, "
                                     "accept, undo, restart, settle, reload, relaunch or dump",
                                     verb));
        }
        // Reached only after the checks have passed, so a refused line adds nothing to out.
        out.push_back(std::move(c));
        return {};
    }

private:
    std::string_view file_;
};

}  // namespace

// Maps a script's button name to the input control it drives; an empty result means the name is
// unknown, which is how IsPadButton tests it. Names match exactly, case included.
// Session::PressPad recognises the "dpad/" prefix and cuts it off to send a direction instead of a
// button press, so those four entries must keep it.
std::string_view PadControlOf(std::string_view button) {
    static constexpr std::pair<std::string_view, std::string_view> kButtons[] = {
        {"start", "start"},      {"back", "select"},        {"south", "buttonSouth"}, {"east", "buttonEast"},
        {"west", "buttonWest"},  {"north", "buttonNorth"},  {"dpup", "dpad/up"},      {"dpdown", "dpad/down"},
        {"dpleft", "dpad/left"}, {"dpright", "dpad/right"}, {"lb", "leftShoulder"},   {"rb", "rightShoulder"},
        {"lt", "leftTrigger"},   {"rt", "rightTrigger"},    {"ls", "leftStickPress"}, {"rs", "rightStickPress"}};
    for (const auto& [name, control] : kButtons) {
        if (name == button) return control;
    }
    return {};
}

ScriptParse ParseScript(std::string_view text, std::string_view fileName) {
    ScriptParse result;
    const Parser parser(fileName);
    int number = 0;
    std::size_t from = 0;
    // The test is <= so that empty text, or the empty piece after a final newline, still passes
    // through once as a blank line; the break below then ends the loop.
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(from, end - from);
        // Split treats only spaces and tabs as blanks, so the '\r' of a Windows line ending would
        // otherwise stick to the last token and "up" would not be recognised.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        if (std::string e = parser.Line(number, line, result.commands); !e.empty()) {
            // Commands from earlier lines are dropped, so a caller never gets half a script along
            // with an error.
            result.commands.clear();
            result.error = std::move(e);
            return result;
        }
        if (end == text.size()) break;
        from = end + 1;
    }
    return result;
}

}  // namespace halfway::sim
