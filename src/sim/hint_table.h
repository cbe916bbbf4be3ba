#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "scene/level_data.h"
#include "sim/hint.h"
#include "sim/state_store.h"
#include "undo/snapshot.h"

namespace halfway::sim {

struct BoardGraph;

// Every board a player can reach in one level, each with the first step of
// a shortest way on from it, so a hint is a look-up rather than a search.
// Made once per level by walking every board from the start and then going
// backwards from the meetings; a board's step is the one a search from that
// board would take first.
class HintTable {
public:
    // Walks the level from its start, keeping at most `maxStates` boards;
    // past that the table is incomplete and answers nothing.
    static HintTable Build(const LevelData& level, std::size_t maxStates = kHintMaxStates);
    static HintTable FromGraph(BoardGraph&& graph);

    // The hint for `board` (StepStack::LatestBoard of a live level built from
    // `level`), when the table holds it.
    std::optional<HintResult> Lookup(const LevelData& level, const BoardRecord& board) const;

    bool Complete() const { return complete_; }
    std::size_t Boards() const { return boards_.Size(); }
    std::size_t Bytes() const;
    double buildSeconds = 0.0;

private:
    std::optional<HintResult> At(std::span<const std::uint8_t> bytes) const;

    static constexpr std::uint8_t kNoWay = 0xFF;

    StateStore boards_;
    // Per board: the first step (try, and kSettles) or kNoWay, and how many
    // steps the shortest way takes.
    std::vector<std::uint8_t> step_;
    std::vector<std::uint32_t> stepsLeft_;
    bool complete_ = false;
};

// The hint from `board`: looked up in `table` when it has one, else searched
// for from that board as HintFrom does.
HintResult HintWith(const HintTable* table, const LevelData& level, const BoardRecord& board,
                    std::size_t maxStates = kHintMaxStates);

}  // namespace halfway::sim
