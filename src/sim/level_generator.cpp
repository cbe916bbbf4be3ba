/*
 * Breeds levels by random change and selection. Generate draws genomes, from scratch or from a
 * given level, and Evaluate turns each into level text, parses it, measures its solutions and
 * scores it; those that fail to parse or yield no measures are dropped. Each round keeps the best,
 * mutates copies of them and evaluates the children. The text does double duty, as input to the
 * parser and as the key by which repeated boards are skipped. Randomness comes from one seeded
 * Random, so adding, removing or reordering a draw changes what a seed produces.
 */
#include "sim/level_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "level_format/level_file.h"

namespace halfway::sim {
namespace {

// Indexed by the same number as the offsets below and Genome::dir. GenomeOf casts a level's
// direction straight to that number, so the orders must agree.
constexpr const char* kDirections[4] = {"up", "down", "left", "right"};
constexpr int kOffsetX[4] = {0, 0, -1, 1};
constexpr int kOffsetY[4] = {-1, 1, 0, 0};  // in rows, top row first
constexpr const char kButtonLetters[] = "abc";
// No 'B' among the doors, because that character is a block on the map.
constexpr const char kDoorLetters[] = "ACD";

// A board as the generator changes it: the map's characters and the lines
// above it. Turned into a level file and parsed, so every candidate is a
// level the game can load or is dropped.
struct Genome {
    int width = 0;
    int height = 0;
    std::string cells;  // row-major, top row first
    int dir[2] = {0, 0};
    int length[2] = {4, 4};
    struct Button {
        char letter;
        bool toggle;
        std::string doors;
    };
    std::vector<Button> buttons;
    std::string open;
    std::vector<std::pair<char, char>> places;  // piece, letter

    char& At(int x, int y) { return cells[static_cast<std::size_t>(y * width + x)]; }
    // True for cells within the outer ring, so a change guarded by it leaves the border alone. At
    // does no bounds check of its own.
    bool Inside(int x, int y) const { return x > 0 && y > 0 && x < width - 1 && y < height - 1; }
};

// Reproducible everywhere: the standard engine, and no library
// distributions (their results differ between implementations).
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing, so the engine does not
    // advance.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
    // Chance(30) is true for draws 0 to 29.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::mt19937_64 engine_;
};

// The name is the same for each genome, so equal boards give equal text, which is what Generate's
// check for repeats relies on. The settings come first and the map last, one line per row.
std::string TextOf(const Genome& g) {
    std::string text = "name: 候选\n";
    for (int h = 0; h < 2; ++h) {
        text += fmt::format("{}: {} {}\n", h == 0 ? "left" : "right", kDirections[g.dir[h]], g.length[h]);
    }
    if (!g.open.empty()) {
        text += "open:";
        for (char c : g.open) text += fmt::format(" {}", c);
        text += "\n";
    }
    for (const Genome::Button& b : g.buttons) {
        text += fmt::format("button {}: {}", b.letter, b.toggle ? "toggle" : "hold");
        for (char c : b.doors) text += fmt::format(" {}", c);
        text += "\n";
    }
    for (const auto& [piece, letter] : g.places) text += fmt::format("place {} on {}\n", piece, letter);
    text += "map:\n";
    for (int y = 0; y < g.height; ++y) text += g.cells.substr(static_cast<std::size_t>(y * g.width), g.width) + "\n";
    return text;
}

void Mutate(Genome& g, Random& rng);

// A random interior cell holding `want`, if there is one.
bool FindCell(Genome& g, Random& rng, char want, int& x, int& y) {
    // Collects the matches first and then draws one, so the choice is spread over the matching
    // cells. With no match it returns false, makes no draw and leaves x and y as they were.
    std::vector<std::pair<int, int>> found;
    for (int cy = 1; cy < g.height - 1; ++cy) {
        for (int cx = 1; cx < g.width - 1; ++cx) {
            if (g.At(cx, cy) == want) found.emplace_back(cx, cy);
        }
    }
    if (found.empty()) return false;
    const auto [fx, fy] = found[static_cast<std::size_t>(rng.Below(static_cast<int>(found.size())))];
    x = fx;
    y = fy;
    return true;
}

// Does nothing on a board with no empty interior cell. Callers ignore the result, so a genome may
// lack a piece, and ParseLevel then decides whether it is still a level.
bool PutOnEmpty(Genome& g, Random& rng, char c) {
    int x = 0;
    int y = 0;
    if (!FindCell(g, rng, '.', x, y)) return false;
    g.At(x, y) = c;
    return true;
}

// Clears the cell each hand starts in, so the file loads more often.
void ClearFirstCells(Genome& g) {
    for (int h = 0; h < 2; ++h) {
        const char base = h == 0 ? 'L' : 'R';
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                if (g.At(x, y) != base) continue;
                const int fx = x + kOffsetX[g.dir[h]];
                const int fy = y + kOffsetY[g.dir[h]];
                // Only walls and blocks are cleared; a button, door or other piece stays. An L at
                // (3, 2) facing right clears (4, 2). A base listed in `places` has no character on
                // the map and is passed over.
                if (g.Inside(fx, fy) && (g.At(fx, fy) == '#' || g.At(fx, fy) == 'B')) g.At(fx, fy) = '.';
            }
        }
    }
}

// A level as the generator's genome: every piece back on the map, and what
// cannot be drawn there (a block or base on a button or door) as a place.
Genome GenomeOf(const LevelData& level) {
    Genome g;
    g.width = level.width;
    g.height = level.height;
    g.cells.assign(static_cast<std::size_t>(g.width * g.height), '.');
    // Level rows count from the bottom and genome rows from the top: with height 8, level y 0 is
    // row 7.
    const auto at = [&](engine::CellPos p) -> char& { return g.At(p.x, g.height - 1 - p.y); };
    for (engine::CellPos p : level.walls) at(p) = '#';
    std::string open;
    for (const DoorCell& d : level.doors) {
        at(d.cell) = d.letter;
        // A door may span several cells, but its letter goes into `open` once.
        if (d.startsOpen && open.find(d.letter) == std::string::npos) open += d.letter;
    }
    g.open = open;
    for (const ButtonData& b : level.buttons) {
        at(b.cell) = b.letter;
        g.buttons.push_back({b.letter, b.kind == ButtonKind::Toggle, b.doorLetters});
    }
    // Relies on walls, doors and buttons being on the map already: a cell that is no longer '.'
    // keeps its letter, and the piece becomes a place on that letter.
    const auto put = [&](engine::CellPos p, char piece) {
        char& c = at(p);
        if (c == '.') {
            c = piece;
        } else {
            g.places.emplace_back(piece, c);
        }
    };
    for (engine::CellPos p : level.blocks) put(p, 'B');
    for (engine::CellPos p : level.cutOffHands) put(p, 'H');
    put(level.left.base, 'L');
    put(level.right.base, 'R');
    g.dir[0] = static_cast<int>(level.left.direction);
    g.dir[1] = static_cast<int>(level.right.direction);
    g.length[0] = level.left.maxLength;
    g.length[1] = level.right.maxLength;
    return g;
}

Genome RandomGenome(const GenerateOptions& o, Random& rng) {
    if (o.from) {
        Genome g = GenomeOf(*o.from);
        // A quarter of the draws are left as the plain source level. Repeats of it are dropped by
        // Generate before they cost an evaluation.
        if (rng.Chance(75)) Mutate(g, rng);
        return g;
    }
    Genome g;
    g.width = o.width;
    g.height = o.height;
    // Starts as solid wall and redraws only the interior, which leaves a closed border. About 30
    // percent of the interior becomes wall again.
    g.cells.assign(static_cast<std::size_t>(g.width * g.height), '#');
    for (int y = 1; y < g.height - 1; ++y) {
        for (int x = 1; x < g.width - 1; ++x) g.At(x, y) = rng.Chance(30) ? '#' : '.';
    }
    PutOnEmpty(g, rng, 'L');
    PutOnEmpty(g, rng, 'R');
    for (int h = 0; h < 2; ++h) {
        g.dir[h] = rng.Below(4);
        // Lengths run from 2 to 10.
        g.length[h] = 2 + rng.Below(9);
    }
    const int doors = 1 + rng.Below(3);
    for (int d = 0; d < doors; ++d) {
        PutOnEmpty(g, rng, kDoorLetters[d]);
        if (rng.Chance(30)) g.open += kDoorLetters[d];
    }
    const int buttons = 1 + rng.Below(3);
    for (int b = 0; b < buttons; ++b) {
        // Doors are drawn from the letters this genome uses, not from the whole list. Braces
        // evaluate left to right, so the two draws happen in a fixed order.
        Genome::Button button{kButtonLetters[b], rng.Chance(50), std::string(1, kDoorLetters[rng.Below(doors)])};
        if (rng.Chance(30)) button.doors += kDoorLetters[rng.Below(doors)];
        // The second draw may repeat the first: "AA" becomes "A".
        if (button.doors.size() == 2 && button.doors[0] == button.doors[1]) button.doors.pop_back();
        g.buttons.push_back(button);
        PutOnEmpty(g, rng, button.letter);
    }
    for (int b = rng.Below(3); b > 0; --b) PutOnEmpty(g, rng, 'B');
    if (rng.Chance(25)) g.places.emplace_back('B', g.buttons[0].letter);
    // Comes last, since the blocks laid above may have landed in front of a hand.
    ClearFirstCells(g);
    return g;
}

// Makes one to three changes. Wall changes and moves have two of the ten cases each and so come up
// twice as often as the others. A change may find nothing to act on and do nothing, so the result
// can equal the parent.
void Mutate(Genome& g, Random& rng) {
    for (int changes = 1 + rng.Below(3); changes > 0; --changes) {
        switch (rng.Below(10)) {
            case 0:
            case 1: {  // a wall more or less
                const int x = 1 + rng.Below(g.width - 2);
                const int y = 1 + rng.Below(g.height - 2);
                if (g.At(x, y) == '#') {
                    // Only walls and empty cells swap, so a draw that hits a piece, button or door
                    // leaves it alone.
                    g.At(x, y) = '.';
                } else if (g.At(x, y) == '.') {
                    g.At(x, y) = '#';
                }
                break;
            }
            case 2:
            case 3: {  // something moves elsewhere
                int x = 0;
                int y = 0;
                // 'H' is not in the list, so a cut-off hand on the map stays where the source
                // level had it. A letter absent from the map ends this change.
                const std::string movable = "LRBabcACD";
                if (!FindCell(g, rng, movable[static_cast<std::size_t>(rng.Below(static_cast<int>(movable.size())))], x,
                              y)) {
                    break;
                }
                const char c = g.At(x, y);
                int nx = 0;
                int ny = 0;
                // The target is found before the old cell is cleared, so the piece cannot land
                // back where it was.
                if (!FindCell(g, rng, '.', nx, ny)) break;
                g.At(x, y) = '.';
                g.At(nx, ny) = c;
                break;
            }
            case 4:
                g.dir[rng.Below(2)] = rng.Below(4);
                break;
            case 5: {
                int& l = g.length[rng.Below(2)];
                // Moves by one or two and stops at the ends: 13 plus 2 gives 14.
                l = std::clamp(l + (rng.Chance(50) ? 1 : -1) * (1 + rng.Below(2)), 0, 14);
                break;
            }
            case 6:
                if (!g.buttons.empty()) {
                    Genome::Button& b =
                        g.buttons[static_cast<std::size_t>(rng.Below(static_cast<int>(g.buttons.size())))];
                    if (rng.Chance(50)) {
                        b.toggle = !b.toggle;
                    } else {
                        b.doors = std::string(1, kDoorLetters[rng.Below(3)]);
                        if (rng.Chance(35)) b.doors += kDoorLetters[rng.Below(3)];
                        if (b.doors.size() == 2 && b.doors[0] == b.doors[1]) b.doors.pop_back();
                    }
                }
                break;
            case 7: {  // a door starts open or shut
                const char d = kDoorLetters[rng.Below(3)];
                // Adds the letter when absent and erases it when present, so no letter is doubled
                // here.
                if (const auto at = g.open.find(d); at != std::string::npos) {
                    g.open.erase(at, 1);
                } else {
                    g.open += d;
                }
                break;
            }
            case 8: {  // a block or a door cell more or less
                const char c = rng.Chance(50) ? 'B' : kDoorLetters[rng.Below(3)];
                int x = 0;
                int y = 0;
                // When removal is drawn but the map has no such cell, one is added instead.
                if (rng.Chance(50) && FindCell(g, rng, c, x, y)) {
                    g.At(x, y) = '.';
                } else {
                    PutOnEmpty(g, rng, c);
                }
                break;
            }
            default: {  // a piece placed on a button or door, or taken off
                if (!g.places.empty() && rng.Chance(50)) {
                    g.places.erase(g.places.begin() + rng.Below(static_cast<int>(g.places.size())));
                    break;
                }
                // A block is twice as likely as either base.
                const char piece = "BBLR"[rng.Below(4)];
                const char letter = rng.Chance(50) ? kButtonLetters[rng.Below(3)] : kDoorLetters[rng.Below(3)];
                g.places.emplace_back(piece, letter);
                if (piece == 'L' || piece == 'R') {
                    int x = 0;
                    int y = 0;
                    // Takes the base's character off the map, as its position now comes from the
                    // place line.
                    if (FindCell(g, rng, piece, x, y)) g.At(x, y) = '.';
                }
                break;
            }
        }
    }
    ClearFirstCells(g);
}

struct Scored {
    Genome genome;
    Candidate candidate;
};

// Returns nothing when the text does not parse or Measure gives no measures. Parsing comes first,
// as the solver needs a loaded level.
std::optional<Scored> Evaluate(Genome g, const GenerateOptions& o) {
    std::string text = TextOf(g);
    const LevelLoadResult loaded = ParseLevel(text, "candidate.level");
    if (!loaded) return std::nullopt;
    SolveOptions solve;
    solve.maxStates = o.maxStates;
    const Measured m = Measure(*loaded.level, solve);
    if (!m.measures) return std::nullopt;
    Scored s{std::move(g), {}};
    s.candidate.steps = m.result.steps.size();
    // The wanted mechanic steers rather than filters: having it or not makes a difference of 50
    // points, and a level without it can still survive.
    if (o.want) s.candidate.score += m.measures->mechanics[static_cast<std::size_t>(*o.want)] ? 25.0 : -25.0;
    s.candidate.solution = m.result.Script();
    s.candidate.measures = *m.measures;
    s.candidate.score += ScoreOf(s.candidate.steps, *m.measures);
    s.candidate.text = std::move(text);
    return s;
}

}  // namespace

// Rewards are capped so that no single quality can grow without limit. With 14 steps, 6 hand
// switches, 2 mechanics, a longest run of 5, one solution and 10,000 reachable boards, the sum is
// 28 + 48 + 8 + 15 = 99, and the bonus of 60 makes 159.
double ScoreOf(std::size_t steps, const SolveMeasures& m) {
    // With no count given, the cap is assumed, so an uncounted level is treated as having many
    // solutions.
    const std::size_t solutions = m.optimalSolutions.value_or(kSolutionCountCap);
    double score = 2.0 * static_cast<double>(std::min<std::size_t>(steps, 30));
    score += 8.0 * std::min(m.handSwitches, 8);
    score += 4.0 * static_cast<double>(std::min<std::size_t>(m.MechanicCount(), 4));
    score -= 4.0 * std::max(0, m.longestRun - 12);
    // One shortest solution costs nothing; 21 or more cost the full 60 points.
    score -= 3.0 * static_cast<double>(std::min<std::size_t>(solutions - 1, 20));
    // Grows evenly up to 10,000 boards: 2,500 give 3.75 points.
    score += m.reachable >= 10'000 ? 15.0 : 15.0 * static_cast<double>(m.reachable) / 10'000.0;
    if (m.oneHand) score -= 30.0;
    // What the hardest levels of the game ask for, all at once.
    if (m.handSwitches >= 6 && m.longestRun <= 12 && solutions <= 3 && m.reachable >= 10'000 &&
        m.MechanicCount() >= 2) {
        score += steps >= 14 ? 60.0 : 40.0;
    }
    return score;
}

std::vector<Candidate> Generate(const GenerateOptions& o) {
    Random rng(o.seed);
    std::vector<Scored> population;
    std::set<std::string> seen;
    const auto consider = [&](Genome g) {
        const std::string text = TextOf(g);
        // Recorded before evaluation, so a board that failed is not parsed or solved a second
        // time.
        if (!seen.insert(text).second) return;
        if (std::optional<Scored> s = Evaluate(std::move(g), o)) population.push_back(std::move(*s));
    };
    // Best first. The sorts are stable, so equal scores keep the order they were found in and ties
    // do not depend on the library.
    const auto byScore = [](const Scored& a, const Scored& b) { return a.candidate.score > b.candidate.score; };
    // Random boards rarely solve; draw several for each place.
    for (std::size_t tries = 0; tries < o.population * 4; ++tries) consider(RandomGenome(o, rng));
    for (std::size_t round = 0; round < o.rounds; ++round) {
        std::stable_sort(population.begin(), population.end(), byScore);
        if (population.size() > o.population) population.resize(o.population);
        if (population.empty()) {
            // Nothing has survived yet, so this round spends itself on one fresh draw.
            consider(RandomGenome(o, rng));
        } else {
            // Fixed before the loop: consider appends children to the same vector, and they must
            // not become parents until they have been ranked.
            const std::size_t parents = population.size();
            for (std::size_t child = 0; child < o.population; ++child) {
                // The better of two parents drawn at random.
                const std::size_t a = static_cast<std::size_t>(rng.Below(static_cast<int>(parents)));
                const std::size_t b = static_cast<std::size_t>(rng.Below(static_cast<int>(parents)));
                // The population is sorted, so the smaller index is the better parent: of 7 and 2,
                // 2 wins. The genome is copied, which leaves the parent intact.
                Genome g = population[std::min(a, b)].genome;
                Mutate(g, rng);
                consider(std::move(g));
            }
        }
        // Brings a good child to the front before the best score is reported.
        std::stable_sort(population.begin(), population.end(), byScore);
        if (o.onRound) o.onRound(round, population.empty() ? 0.0 : population.front().candidate.score);
    }
    // With zero rounds nothing has been sorted until here.
    std::stable_sort(population.begin(), population.end(), byScore);
    // Near-copies of one board fill the population by the end; keep one of each solution.
    std::vector<Candidate> best;
    std::set<std::string> solutions;
    for (std::size_t i = 0; i < population.size() && best.size() < o.keep; ++i) {
        // Walking best first means the copy kept for a solution is its highest scoring one. Fewer
        // than `keep` come back when there are not enough distinct solutions.
        if (solutions.insert(population[i].candidate.solution).second) best.push_back(population[i].candidate);
    }
    return best;
}

}  // namespace halfway::sim
