#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "level_format/level_data.h"
#include "sim/board_state.h"
#include "sim/live_level.h"
#include "sim/solver.h"

namespace halfway::sim {

// What one try from a board led to.
enum class TryKind : std::uint8_t {
    Refused,     // the rules refused the move; nothing changed
    Met,         // the hands met
    Unsettled,   // the board never came to rest
    Unstorable,  // the board came to rest but cannot be written down
    Board,       // a board at rest, written down
};

// A try is one move of one hand: the left hand's four directions, then the right's.
inline constexpr std::uint8_t kTries = 8;
// A stored move: bit 2 the right hand, bits 0-1 the direction, bit 3 set
// when the board kept moving after it.
inline constexpr std::uint8_t kRightHand = 4;
inline constexpr std::uint8_t kSettles = 8;

// One private live level the search plays its tries on, with the writer of
// its boards. Every try starts from a board put back from the store, so a
// try's outcome depends on that board alone, not on what the level played
// before: any number of these give the same answers.
class BoardExpander {
public:
    BoardExpander(const LevelData& level, const SolveOptions& options);

    enum class Settling { Ran, Paused, Done };
    // Runs one frame of a board coming to rest, if it is still moving and
    // `mayRun`. Done once it rests, with `frames` the frames it took, or -1
    // when it did not rest in time (what was running is then stopped).
    Settling SettleFrame(bool mayRun, int& frames);
    // Runs frames until the board rests: the frames it took, -1 for never.
    int Settle();

    // After the start has come to rest: writes the start down, then lets
    // `prepare` put another board on the level. False when the start
    // cannot be written down.
    bool Begin(std::vector<std::uint8_t>& start, std::vector<std::uint8_t>& root);

    // Puts board `at` back on the level, unless the level still holds it
    // after a refused try. `fromStart`: the board is the level's start, as
    // its undo list sees it.
    void PutBack(std::uint32_t at, std::span<const std::uint8_t> bytes, bool fromStart);
    // Tries move `m`; true when the rules took it.
    bool Try(std::uint8_t m);
    bool Met() const { return watch_.met; }
    // What the try just taken led to, its board at rest after `frames`
    // frames (-1: never): a board is written into `out`.
    TryKind Outcome(int frames, std::vector<std::uint8_t>& out);

    Level& Board() { return live_.Board(); }
    // Frames run for boards to come to rest, over the level's life.
    std::size_t FramesRun() const { return framesRun_; }
    engine::Scene& GetScene() { return live_.GetScene(); }

private:
    static constexpr std::uint32_t kNothing = 0xFFFFFFFFu;

    LiveLevel live_;
    MeetingWatch watch_{live_};
    std::optional<BoardState> board_;  // once the start is at rest
    std::function<void(Level& board)> prepare_;
    int settling_ = 0;  // frames run of the settle under way
    std::size_t framesRun_ = 0;
    std::uint32_t restoredAt_ = kNothing;  // the board the level still holds
};

}  // namespace halfway::sim
