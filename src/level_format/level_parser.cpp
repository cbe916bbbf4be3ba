/*
 * Turns a level file's text into a LevelSource, stopping at the first line it refuses. ReadSource
 * hands lines one at a time to a single Reader, whose HeaderLine cuts off the comment, picks out
 * the key and passes byte offsets to the handler for that key. Those offsets count from the start
 * of the line and become the line and column of an error or of a stored letter. Once a 'map:' line
 * has set out.mapLine, the remaining lines bypass the Reader and are kept as raw rows. Handlers
 * check a line for its own form and against earlier lines, not against the map.
 */
#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/math/float_chars.h"
#include "level_format/level_source.h"

namespace halfway::level_source {

using level_text::ColumnOf;
using level_text::IsBlank;
using level_text::TextLine;

namespace {

struct Token {
    std::string_view text;
    std::size_t offset = 0;  // in the line
};

// Splits on blanks from byte from onwards. For "left: up 3" with from = 5 it gives "up" at offset
// 6 and "3" at offset 9. The views point into line and last only as long as the text behind it.
std::vector<Token> Tokens(std::string_view line, std::size_t from) {
    std::vector<Token> out;
    std::size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Blanks at the end of the line leave i == start; without this test they would add an
        // empty token.
        if (i > start) out.push_back({line.substr(start, i - start), start});
    }
    return out;
}

// Returns s.size() when nothing but blanks is left, which callers compare with End().
std::size_t SkipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    return i;
}

std::optional<StartDirection> DirectionNamed(std::string_view s) {
    if (s == "up") return StartDirection::Up;
    if (s == "down") return StartDirection::Down;
    if (s == "left") return StartDirection::Left;
    if (s == "right") return StartDirection::Right;
    return std::nullopt;
}

// Empty input is refused, so a caller that gets true can count on at least one digit.
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Plain decimals only, so "inf", "nan", hex and exponents never get in.
bool IsDecimal(std::string_view s) {
    // A sign fails as well, so "-1" is refused. "5." and ".5" pass, while "." has no digit and
    // "1.2.3" has two dots.
    int digits = 0, dots = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++dots;
        else
            return false;
    }
    return digits > 0 && dots <= 1;
}

// Keeps the line being read and writes accepted values straight into the caller's LevelSource,
// which must outlive it. HeaderLine sets line_ and content_ before a handler runs; Fail, PosOf and
// End depend on them.
class Reader {
public:
    explicit Reader(LevelSource& out) : out_(out) {}

    // Set by Fail, so it holds a value whenever HeaderLine has returned false.
    std::optional<LevelError> error;

    bool HeaderLine(const TextLine& line);

private:
    LevelSource& out_;
    const TextLine* line_ = nullptr;
    // The line up to its ';'. It is a prefix of line_->text, so one offset means the same byte in
    // both.
    std::string_view content_;

    // Returns false in every case, so a check can record its error and leave the handler in one
    // return statement.
    bool Fail(std::size_t offset, std::string message) {
        error = LevelError{{line_->number, ColumnOf(line_->text, offset)}, std::move(message)};
        return false;
    }
    TextPos PosOf(std::size_t offset) const { return {line_->number, ColumnOf(line_->text, offset)}; }
    std::size_t End() const { return content_.size(); }

    // Lets a key through the first time and notes its line. The handlers take present from the
    // optional they fill last, after the value has passed its checks.
    bool Once(std::string_view key, int& firstLine, bool present, std::size_t keyOffset) {
        if (!present) {
            firstLine = line_->number;
            return true;
        }
        return Fail(keyOffset, fmt::format("a second '{}' line (the first is line {}); keep one", key, firstLine));
    }

    bool Name(std::size_t valueAt, std::size_t keyAt);
    bool Hand(std::string_view key, std::optional<HandLine>& hand, std::size_t valueAt, std::size_t keyAt);
    bool Tick(std::size_t valueAt, std::size_t keyAt);
    bool Par(std::size_t valueAt, std::size_t keyAt);
    bool Open(std::size_t valueAt, std::size_t keyAt);
    bool Button(char letter, std::size_t letterAt, std::size_t valueAt);
    bool Place(std::size_t valueAt);
    bool DoorLetter(const Token& t, std::string_view where);
};

// True means the line was accepted or held nothing; false means error is set. Blanks may stand
// before the key and before the ':'. For "button a: hold A" the word is "button", letterAt is 7
// and valueAt is 9.
bool Reader::HeaderLine(const TextLine& line) {
    line_ = &line;
    // With no ';' find returns npos and substr keeps the whole line. A ';' inside a name ends the
    // name too.
    content_ = line.text.substr(0, line.text.find(';'));
    // Only the part before the ';' is searched, so a control character inside a comment is let
    // through.
    if (auto c = level_text::FindControl(content_))
        return Fail(*c, fmt::format("control character {} in the line; remove it",
                                    level_text::CodePointName(static_cast<unsigned char>(content_[*c]))));
    const std::size_t start = SkipBlanks(content_, 0);
    if (start == End()) return true;

    std::size_t p = start;
    while (p < End() && !IsBlank(content_[p]) && content_[p] != ':') ++p;
    const std::string_view word = content_.substr(start, p - start);

    // Has to come before the key lookup, because kColonKeys does not list "place". If a ':'
    // follows the word, it starts the first token and Place refuses that as a piece.
    if (word == "place") return Place(p);
    if (word.empty()) return Fail(start, "':' with no key before it; write a key such as 'name:'");
    bool known = false;
    for (auto k : kColonKeys) known = known || k == word;
    if (!known) {
        // A line starting like this is more likely a map row than a mistyped key, so it gets its
        // own message.
        if (word.front() == '#' || word.front() == '.')
            return Fail(start, "a map row before 'map:'; put a 'map:' line above the map");
        return Fail(start, fmt::format("unknown key '{}'; the keys are name, left, right, tick, par, open, button, "
                                       "place and map",
                                       word));
    }

    char buttonLetter = 0;
    std::size_t letterAt = 0;
    // The button's letter sits between key and ':'. Moving p past it lets the colon check below
    // serve every key.
    if (word == "button") {
        letterAt = SkipBlanks(content_, p);
        p = letterAt;
        while (p < End() && !IsBlank(content_[p]) && content_[p] != ':') ++p;
        const std::string_view letter = content_.substr(letterAt, p - letterAt);
        if (letter.empty()) return Fail(letterAt, "'button' needs its letter, e.g. 'button a: hold A'");
        if (letter.size() != 1 || !IsButtonLetter(letter[0]))
            return Fail(letterAt,
                        fmt::format("'{}' is not a button letter; buttons are one lowercase letter a-z", letter));
        buttonLetter = letter[0];
    }
    p = SkipBlanks(content_, p);
    if (p == End() || content_[p] != ':') {
        const std::string_view what = word == "button" ? "button x" : word;
        return Fail(p, fmt::format("expected ':' after '{}'", what));
    }
    // May equal End() when the ':' is the last character; substr and Tokens both accept that and
    // yield nothing.
    const std::size_t valueAt = p + 1;

    if (word == "name") return Name(valueAt, start);
    if (word == "left") return Hand("left", out_.left, valueAt, start);
    if (word == "right") return Hand("right", out_.right, valueAt, start);
    if (word == "tick") return Tick(valueAt, start);
    if (word == "par") return Par(valueAt, start);
    if (word == "open") return Open(valueAt, start);
    if (word == "button") return Button(buttonLetter, letterAt, valueAt);
    // map:
    const auto rest = Tokens(content_, valueAt);
    if (!rest.empty())
        return Fail(rest[0].offset,
                    fmt::format("unexpected '{}' after 'map:'; the rows start on the next line", rest[0].text));
    // This is what makes ReadSource treat later lines as rows, so a second 'map:' line would be
    // stored as a row rather than reach this method.
    out_.mapLine = line.number;
    return true;
}

bool Reader::Name(std::size_t valueAt, std::size_t keyAt) {
    if (!Once("name", out_.nameLine, out_.name.has_value(), keyAt)) return false;
    // The value is not split into tokens, so blanks inside the name are kept while those around it
    // go.
    const std::string_view name = level_text::Trim(content_.substr(valueAt));
    if (name.empty()) return Fail(valueAt, "the name is empty; write the level's name after 'name:'");
    out_.name = std::string(name);
    return true;
}

// The first line's number is stored in HandLine itself, so the duplicate check is made here and
// not through Once. hand is assigned at the very end, so a refused line leaves it empty.
bool Reader::Hand(std::string_view key, std::optional<HandLine>& hand, std::size_t valueAt, std::size_t keyAt) {
    if (hand) return Fail(keyAt, fmt::format("a second '{}' line (the first is line {}); keep one", key, hand->line));
    const auto t = Tokens(content_, valueAt);
    // For "left: up" the error points just past "up", where the length should stand.
    if (t.size() < 2)
        return Fail(t.empty() ? valueAt : t[0].offset + t[0].text.size(),
                    fmt::format("'{}' needs a start direction and a length, e.g. '{}: up 3'", key, key));
    HandLine h;
    h.line = line_->number;
    h.directionPos = PosOf(t[0].offset);
    const auto dir = DirectionNamed(t[0].text);
    if (!dir) return Fail(t[0].offset, fmt::format("unknown direction '{}'; use up, down, left or right", t[0].text));
    h.direction = *dir;

    const std::string_view len = t[1].text;
    // A negative number is recognised separately so that "-3" is reported as out of range and not
    // as "not a number". A lone "-" does not count as negative.
    const bool negative = len.size() > 1 && len[0] == '-' && AllDigits(len.substr(1));
    if (!negative && !AllDigits(len))
        return Fail(t[1].offset,
                    fmt::format("length '{}' is not a number; write a whole number from 0 to {}", len, kMaxLength));
    // Leading zeros go so that the digit count bounds the value: "007" becomes "7". The last digit
    // stays, so "000" becomes "0".
    std::string_view digits = negative ? len.substr(1) : len;
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    // Two digits cannot exceed 99, which equals kMaxLength, so value needs no further comparison
    // and cannot overflow. A change to kMaxLength has to be matched here.
    if (negative || digits.size() > 2)
        return Fail(t[1].offset, fmt::format("length {} is out of range; use 0 to {}", len, kMaxLength));
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    h.maxLength = value;
    if (t.size() > 2)
        return Fail(t[2].offset, fmt::format("unexpected '{}' after the length; the line is '{}: DIRECTION LENGTH'",
                                             t[2].text, key));
    hand = h;
    return true;
}

bool Reader::Tick(std::size_t valueAt, std::size_t keyAt) {
    if (!Once("tick", out_.tickLine, out_.tick.has_value(), keyAt)) return false;
    const auto t = Tokens(content_, valueAt);
    if (t.empty()) return Fail(valueAt, "'tick' needs the seconds per step, e.g. 'tick: 0.25'");
    if (t.size() > 1)
        return Fail(t[1].offset, fmt::format("unexpected '{}' after the tick; give one number", t[1].text));
    const std::string_view s = t[0].text;
    double value = 0.0;
    // Text that is not a plain decimal is never converted; value stays 0 and the check below
    // refuses it.
    if (IsDecimal(s)) engine::CharsToDouble(s.data(), s.data() + s.size(), value);
    const auto seconds = static_cast<float>(value);
    // Tested after narrowing to float, because a tiny positive double can become 0 there. Writing
    // it as !(seconds > 0.0f) would refuse a NaN too.
    if (!IsDecimal(s) || !(seconds > 0.0f) || !std::isfinite(seconds))
        return Fail(t[0].offset, fmt::format("tick '{}' is not a positive number of seconds; write e.g. 0.25", s));
    out_.tick = seconds;
    return true;
}

bool Reader::Par(std::size_t valueAt, std::size_t keyAt) {
    if (!Once("par", out_.parLine, out_.par.has_value(), keyAt)) return false;
    const auto t = Tokens(content_, valueAt);
    if (t.empty()) return Fail(valueAt, "'par' needs the fewest steps that solve the level, e.g. 'par: 12'");
    if (t.size() > 1)
        return Fail(t[1].offset, fmt::format("unexpected '{}' after the par; give one number", t[1].text));
    const std::string_view s = t[0].text;
    const bool negative = s.size() > 1 && s[0] == '-' && AllDigits(s.substr(1));
    if (!negative && !AllDigits(s))
        return Fail(t[0].offset,
                    fmt::format("par '{}' is not a number; write a whole number from 0 to {}", s, kMaxPar));
    std::string_view digits = negative ? s.substr(1) : s;
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    int value = 0;
    // Converted only when at most four digits remain, so the result fits an int. "0012" gives 12,
    // while "12345" is left unconverted and refused by its digit count below.
    if (!negative && digits.size() <= 4) std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (negative || digits.size() > 4 || value > kMaxPar)
        return Fail(t[0].offset, fmt::format("par {} is out of range; use 0 to {}", s, kMaxPar));
    out_.par = value;
    return true;
}

// Shared by Open and Button, which pass where to name the list in the message. On false the error
// is already set, so they only need to return.
bool Reader::DoorLetter(const Token& t, std::string_view where) {
    if (t.text.size() == 1 && IsDoorLetter(t.text[0])) return true;
    return Fail(t.offset, fmt::format("'{}' in {} is not a door letter; doors are single capital letters other than "
                                      "B, H, L and R, separated by spaces",
                                      t.text, where));
}

bool Reader::Open(std::size_t valueAt, std::size_t keyAt) {
    if (!Once("open", out_.openLine, out_.open.has_value(), keyAt)) return false;
    const auto t = Tokens(content_, valueAt);
    if (t.empty()) return Fail(valueAt, "'open' lists no doors; list the letters of the doors that start open");
    std::vector<Letter> letters;
    for (const Token& tok : t) {
        if (!DoorLetter(tok, "'open'")) return false;
        // Since repeats are refused, letters never grows past 22 entries (26 capitals less B, H, L
        // and R), and a plain search is enough.
        for (const Letter& l : letters)
            if (l.letter == tok.text[0])
                return Fail(tok.offset, fmt::format("door '{}' is listed twice in 'open'", tok.text));
        letters.push_back({tok.text[0], PosOf(tok.offset)});
    }
    out_.open = std::move(letters);
    return true;
}

// Buttons may have many lines, so the duplicate check goes by letter and not by key. The entry is
// built in b and added only once the whole line has passed.
bool Reader::Button(char letter, std::size_t letterAt, std::size_t valueAt) {
    for (const ButtonLine& b : out_.buttons)
        if (b.letter == letter)
            return Fail(letterAt,
                        fmt::format("button '{}' is defined twice (first on line {}); keep one", letter, b.line));
    const auto t = Tokens(content_, valueAt);
    if (t.empty())
        return Fail(valueAt,
                    fmt::format("button '{}' needs a kind, hold or toggle, e.g. 'button {}: hold A'", letter, letter));
    ButtonLine b;
    b.letter = letter;
    b.line = line_->number;
    b.letterPos = PosOf(letterAt);
    if (t[0].text == "hold")
        b.kind = ButtonKind::Hold;
    else if (t[0].text == "toggle")
        b.kind = ButtonKind::Toggle;
    else
        return Fail(t[0].offset, fmt::format("unknown button kind '{}'; use hold or toggle", t[0].text));
    const std::string where = fmt::format("button '{}'", letter);
    // Starts at 1 because t[0] is the kind. A button with no doors passes, and a door may be
    // repeated across different buttons, as only b.doors is searched.
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (!DoorLetter(t[i], where)) return false;
        for (const Letter& d : b.doors)
            if (d.letter == t[i].text[0])
                return Fail(t[i].offset, fmt::format("door '{}' is listed twice for button '{}'", t[i].text, letter));
        b.doors.push_back({t[i].text[0], PosOf(t[i].offset)});
    }
    out_.buttons.push_back(std::move(b));
    return true;
}

bool Reader::Place(std::size_t valueAt) {
    const auto t = Tokens(content_, valueAt);
    // Exactly three tokens are required, so "B on a" passes but "B on a b" does not.
    if (t.size() != 3 || t[1].text != "on")
        return Fail(t.empty() ? valueAt : t[0].offset,
                    "write 'place X on y': X is B, H, L or R, y the letter of a button or door");
    PlaceLine p;
    p.line = line_->number;
    p.piecePos = PosOf(t[0].offset);
    const std::string_view piece = t[0].text;
    if (piece != "B" && piece != "H" && piece != "L" && piece != "R")
        return Fail(t[0].offset, fmt::format("cannot place '{}'; only B, H, L or R can be placed", piece));
    p.piece = piece[0];
    const std::string_view target = t[2].text;
    if (target.size() != 1 || !(IsButtonLetter(target[0]) || IsDoorLetter(target[0])))
        return Fail(t[2].offset,
                    fmt::format("'{}' is not a button or door letter; place pieces on a button (a-z) or a door "
                                "(a capital letter other than B, H, L and R)",
                                target));
    // The rule kept here is one piece per target letter; the piece itself is not compared with
    // earlier lines.
    for (const PlaceLine& other : out_.places)
        if (other.target.letter == target[0])
            return Fail(t[2].offset, fmt::format("a piece is already placed on '{}' (line {}); one piece per cell",
                                                 target, other.line));
    p.target = {target[0], PosOf(t[2].offset)};
    out_.places.push_back(p);
    return true;
}

// Rows keep their comments, so a row holding only a ';' does not count as blank.
bool BlankRow(std::string_view row) { return level_text::Trim(row).empty(); }

}  // namespace

// Expects a fresh out: fields already filled would read as duplicates, and a set mapLine would
// turn every line into a row. After an error out keeps what was read so far. The rows are views
// into text, which must outlive them. A missing 'map:' line is no error here; mapLine simply stays
// empty.
std::optional<LevelError> ReadSource(std::string_view text, LevelSource& out) {
    const auto lines = level_text::SplitLines(text);
    // Taken before blank rows are dropped from the end, so those lines still count.
    out.lastLine = lines.empty() ? 1 : lines.back().number;
    Reader reader(out);
    for (const TextLine& line : lines) {
        if (out.mapLine)
            out.rows.push_back({line.text, line.number});
        else if (!reader.HeaderLine(line))
            return reader.error;
    }
    while (!out.rows.empty() && BlankRow(out.rows.back().text)) out.rows.pop_back();
    return std::nullopt;
}

}  // namespace halfway::level_source
