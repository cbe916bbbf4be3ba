#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "board/game_types.h"
#include "hands/hand_state.h"

namespace halfway {
class HandMovement;
class Level;
}  // namespace halfway

namespace halfway::sim {

// A board at rest as a short string of bytes, and back into the live level.
// It holds what the rules read when the next step is tried: the three layers,
// both hands and the buttons' pressed flags. The solver keeps millions of
// these, so only what can differ from the start is written, and the arms, the
// bulk of a board, go as two bits a step:
//
//   per hand  flags, lengthRemaining and step count (a byte each); the base
//             cell, or every cell when the steps are not a chain of moves;
//             each step's direction in two bits; the hand's cell and its
//             object's position, when not where the steps put them
//   button    cells whose tile or turn differs from the start
//   element   the same
//   hand      cells that differ from the arms as the rules draw them
//   pressed   one bit per button record
//
// A layer's cells go as a count, then 2 bytes of cell and 1 of tile and turn.
// Nothing is assumed: what is not as expected is written out in full, so a
// wrong expectation costs bytes, never a board.
//
// Between a Restore and the next Encode a try usually writes a handful of
// hand-layer cells and moves one hand. So the hand layer is kept as a copy,
// a byte a cell, and only the cells the layer says were written are read
// back; a hand the try did not move keeps its bytes and drawn cells. Both
// fall back to reading the whole layer when the layer cannot say (it was
// rewritten whole, or its list of written cells was cleared by someone else).
// The bytes written are the same either way.
class BoardState {
public:
    // The level's present board is the start the layers are compared with.
    explicit BoardState(Level& level);

    // Writes the live board into `out`. False when it cannot be written: a
    // tile from outside the palette, a turn other than a quarter, a cell too
    // far off the map, an arm of more than 255 steps.
    bool Encode(std::vector<std::uint8_t>& out);
    // Puts a board written by Encode back into the live components. A layer
    // already holding what the board says is left alone, so undo snapshots
    // keep sharing its record.
    void Restore(std::span<const std::uint8_t> bytes);
    // True while no layer has been written since the last Restore: the live
    // board is still the one restored, as after a step the rules refused
    // (a refusal writes nothing).
    bool StillRestored() const;

    // Cells from kBias before the map's corner up to 255 - kBias past it fit.
    static constexpr int kBias = 96;

private:
    using Key = std::uint16_t;
    struct Entry {
        Key key;
        std::uint8_t content;
    };
    // What a layer held when last written or read, by its revision.
    struct Known {
        std::vector<std::uint8_t> bytes;
        std::uint64_t revision = 0;
    };

    static bool ToKey(CellPos p, Key& key);
    static CellPos FromKey(Key key) { return {(key >> 8) - kBias, (key & 0xFF) - kBias}; }
    // Tile id in the low five bits, quarter turns above; 0 is an empty cell.
    bool Content(TileRef tile, int quarterTurns, std::uint8_t& content) const;
    void Put(GridLayer& layer, Key key, std::uint8_t content) const;

    // Calls f(key, content) for each cell of both arms as the rules draw them.
    template <class F>
    bool ForEachDrawnCell(F&& f) const;
    template <class F>
    bool DrawHand(std::size_t h, F&& f) const;
    // As ForEachDrawnCell, for the hands as last seen (which they are).
    template <class F>
    bool ForEachSeenDrawnCell(F&& f);
    bool EncodeHand(const HandMovement& hand, std::vector<std::uint8_t>& out) const;
    bool EncodeAgainstStart(const GridLayer& layer, const std::vector<std::uint8_t>& start,
                            const std::vector<Key>& startKeys, Known& known, std::vector<std::uint8_t>& out);
    bool EncodeHandLayer(std::vector<std::uint8_t>& out);
    void WriteEntries(std::vector<std::uint8_t>& out) const;
    void NextStamp();
    // Brings the model of the hand layer up to date with the cells the rules
    // wrote since it was last in step; false when it cannot be (the layer
    // was rewritten whole, or someone else forgot what was written).
    bool SyncModel();
    void ArmModel();
    bool EncodeHandLayerFromModel(std::vector<std::uint8_t>& out);
    void RestoreHandLayerFromModel(std::span<const std::uint8_t> entries);

    // A hand as last written or put back, with its bytes: most tries move
    // one hand, and the other is neither written nor put back again.
    struct HandSeen {
        bool valid = false;
        HandState state;
        Vec3 at;
        std::vector<std::uint8_t> bytes;
        // Its arm's cells as drawn, kept while the buttons under it are
        // the same (a hand on a button is drawn pressing it).
        bool drawnKnown = false;
        std::uint64_t drawnButtons = 0;
        std::vector<std::pair<Key, std::uint8_t>> drawn;
    };
    bool Unchanged(std::size_t h) const;
    void Remember(std::size_t h, std::span<const std::uint8_t> bytes);

    Level& level_;
    HandMovement* hands_[2];
    std::array<HandSeen, 2> seen_;
    std::array<TileRef, 32> tiles_{};     // by id
    std::vector<std::uint8_t> idOfName_;  // tile name id -> id
    std::array<bool, 32> presses_{};      // the ids of button tiles
    std::uint8_t handId_ = 0;
    std::uint8_t pressId_ = 0;
    std::array<std::uint8_t, 2> baseContent_{};
    // An arm cell by the directions into and out of it; a hand by its facing.
    std::array<std::array<std::uint8_t, 4>, 4> armContent_{};
    std::array<std::uint8_t, 4> handTurn_{};

    engine::GridCells startButtons_;
    engine::GridCells startElements_;
    engine::GridCells emptyHands_;  // sized to the map, so restoring never grows it
    std::vector<std::uint8_t> startButtonContent_;
    std::vector<std::uint8_t> startElementContent_;
    std::vector<Key> startButtonKeys_;
    std::vector<Key> startElementKeys_;
    Known buttonsKnown_;
    Known elementsKnown_;
    Known handsKnown_;  // the whole board, for the hand layer
    // Every occupied cell of the hand layer (and maybe some empty ones) as of
    // a revision, so clearing the arms away is a few cells, not the layer.
    std::vector<Key> handCells_;
    std::uint64_t handCellsRevision_ = ~std::uint64_t{0};
    // The layers' revisions as the last Restore left them.
    std::array<std::uint64_t, 3> restored_{~std::uint64_t{0}, ~std::uint64_t{0}, ~std::uint64_t{0}};

    // What the live hand layer holds, cell by cell as tile id and quarter
    // turn, while modelValid_: the layer itself is read only where the
    // rules wrote to it since. Its list of written cells, which the search's
    // undo list leaves alone, starts with kWatch while nobody else cleared it.
    std::vector<std::uint8_t> model_;
    std::vector<Key> modelKeys_;  // every cell the model holds a tile in, maybe more
    // Each hand-layer cell the rules wrote since the last Restore, with what
    // it held before, in order: putting the same board back undoes them.
    std::vector<std::pair<Key, std::uint8_t>> undo_;
    std::vector<std::uint8_t> lastRestored_;
    bool modelValid_ = false;
    static constexpr CellPos kWatch{-0x40000000, -0x40000000, 0};

    // Scratch, kept to avoid allocating per board.
    std::vector<std::uint32_t> stamp_;
    std::vector<std::uint8_t> drawn_;
    std::vector<Key> drawnKeys_;
    std::vector<Entry> entries_;
    std::uint32_t stampNow_ = 0;
};

}  // namespace halfway::sim
