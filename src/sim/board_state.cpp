/*
 * Turns the live board of a level into a short byte string and puts such a string back on the
 * level. The bytes hold both hands, then the button and element layers as differences from the
 * start, then the hand layer as differences from the arms drawn by their steps, then the pressed
 * bits; Restore reads them in the same order. Layer revisions tell when cached bytes still hold.
 * The hand layer is also mirrored in model_, kept current from the layer's list of touched cells,
 * so that a move costs a look at a few cells instead of a walk over the layer.
 */
#include "sim/board_state.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "board/game_context.h"
#include "board/level.h"
#include "board/tile_pool.h"
#include "buttons/button_listener.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"

namespace halfway::sim {
namespace {

// One slot for every 16-bit key, so the tables can be indexed by any Key without a bounds check.
constexpr int kKeys = 1 << 16;

// Direction codes: up, down, left, right, as HandDirection orders them.
constexpr std::array<Vec2, 4> kDirections{Vec2{0, 1}, Vec2{0, -1}, Vec2{-1, 0}, Vec2{1, 0}};
// The same directions as cell offsets. Both tables are indexed by the same code, so their orders
// must stay alike, and changing them changes what stored bytes mean.
constexpr std::array<CellPos, 4> kSteps{CellPos{0, 1}, CellPos{0, -1}, CellPos{-1, 0}, CellPos{1, 0}};

// The inverse of kDirections, by exact comparison: a zero, diagonal or longer vector gives -1,
// which callers treat as a board that cannot be encoded.
int DirectionCode(Vec2 d) {
    if (d.x == 0.0f) return d.y == 1.0f ? 0 : d.y == -1.0f ? 1 : -1;
    if (d.y == 0.0f) return d.x == -1.0f ? 2 : d.x == 1.0f ? 3 : -1;
    return -1;
}

// Rounds to the nearest quarter turn and wraps it into 0 to 3: -90 degrees gives -1, and -1 & 3 is
// 3, the same as 270.
std::uint8_t QuarterOf(Vec3 euler) {
    return static_cast<std::uint8_t>(static_cast<int>(std::lround(euler.z / 90.0f)) & 3);
}

void PutKey(std::vector<std::uint8_t>& out, std::uint16_t key) {
    out.push_back(static_cast<std::uint8_t>(key & 0xFF));
    out.push_back(static_cast<std::uint8_t>(key >> 8));
}

// Seven bits to a byte, low bits first, with the top bit set on all but the last. 300 is written
// as 0xAC 0x02; a count below 128 takes one byte.
void PutCount(std::vector<std::uint8_t>& out, std::size_t n) {
    while (n >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(n));
}

// Walks bytes written by PutKey, PutCount and push_back. It knows no end and checks nothing, so
// the reads must match the writes exactly.
struct Reader {
    const std::uint8_t* at;

    std::uint8_t Byte() { return *at++; }
    std::uint16_t Key() {
        const auto key = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
        at += 2;
        return key;
    }
    std::size_t Count() {
        std::size_t n = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = Byte();
            n |= static_cast<std::size_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return n;
        }
    }
};

// Each flag marks something that cannot be worked out from the steps and is therefore written in
// full. With no flag set, the base cell and the directions give every cell, the hand's cell is the
// last step's, and the object stands at the centre of the first step's cell.
enum HandBits : std::uint8_t {
    kEveryCell = 1,
    kOwnHandCell = 2,
    kOwnPosition = 4,
};

// A layer's entries as written: the count, then three bytes each.
std::span<const std::uint8_t> EntriesAt(Reader& in) {
    const std::uint8_t* from = in.at;
    const std::size_t n = in.Count();
    // The span takes in the count, so it can be compared byte for byte with a layer's cached
    // bytes.
    in.at += 3 * n;
    return {from, in.at};
}

}  // namespace

// The layers as they stand now become the start that every later board is written against, so this
// must be built while the level holds its start.
BoardState::BoardState(Level& level)
    : level_(level),
      hands_{level.handLeft.Get(), level.handRight.Get()},
      model_(kKeys, 0),
      stamp_(kKeys, 0),
      drawn_(kKeys, 0) {
    const TilePool& pool = *Game(level).tilePool;
    // Ids 1 up in the tile table's order; a content byte keeps 5 bits for them.
    static_assert(kTileCount < 32);
    // Ids begin at 1 because 0 has a meaning of its own: an empty cell in a content byte, an
    // unknown name in idOfName_.
    std::uint8_t id = 0;
    for (TileRef t : pool.all) {
        tiles_[++id] = t;
        if (idOfName_.size() <= t->NameId()) idOfName_.resize(t->NameId() + 1, 0);
        idOfName_[t->NameId()] = id;
    }
    // Indexes without a check, so it may only be given tiles numbered by the loop above.
    const auto idOf = [&](TileRef t) { return idOfName_[t->NameId()]; };
    handId_ = idOf(pool.hand);
    pressId_ = idOf(pool.handPressButton);
    for (TileRef t : pool.With(TileTrait::Button)) {
        presses_[idOf(t)] = true;
    }
    // Works out each look of an arm once. `in` is the step into a cell and `out` the step leaving
    // it; equal codes give a straight piece, others a bend. Turns are stored already shifted into
    // bits 5 and 6, ready to be joined with an id.
    for (std::size_t in = 0; in < 4; ++in) {
        handTurn_[in] = static_cast<std::uint8_t>(QuarterOf(HandMovement::DirectionToEuler(kDirections[in])) << 5);
        for (std::size_t out = 0; out < 4; ++out) {
            const bool straight = in == out;
            const bool across = kDirections[out].x != 0.0f;
            const std::uint8_t turn =
                straight ? (across ? 1 : 0) : QuarterOf(HandMovement::BendToEuler(kDirections[out], kDirections[in]));
            armContent_[in][out] =
                static_cast<std::uint8_t>((straight ? idOf(pool.armLine) : idOf(pool.armBend)) | (turn << 5));
        }
    }

    const GridLayer& hands = *level.handTilemap;
    for (std::size_t h = 0; h < 2; ++h) {
        if (hands_[h]->posDirSteps.empty()) continue;
        // The base's look is read off the layer, not worked out, and DrawHand repeats it for the
        // first step of this hand on every later board.
        const CellPos base = hands_[h]->posDirSteps[0].position;
        [[maybe_unused]] const bool known = Content(hands.GetTile(base), hands.QuarterTurns(base), baseContent_[h]);
        assert(known && "a base is a palette tile at a quarter turn");
    }

    startButtons_ = level.buttonTilemap->Cells();
    startElements_ = level.elementTilemap->Cells();
    // Keeps a layer's start in two forms: a table by key, where 0 is empty, to compare a cell at
    // once, and a list of the occupied keys, to find the ones emptied since.
    const auto record = [&](const GridLayer& layer, std::vector<std::uint8_t>& content, std::vector<Key>& keys,
                            Known& known) {
        content.assign(kKeys, 0);
        layer.ForEachTile([&](CellPos p, TileRef tile, const TileTransform&) {
            Key key = 0;
            std::uint8_t c = 0;
            [[maybe_unused]] const bool ok = ToKey(p, key) && Content(tile, layer.QuarterTurns(p), c);
            assert(ok && "a level file only makes palette tiles on the map");
            content[key] = c;
            keys.push_back(key);
        });
        // As it stands, the layer is the start: no entries.
        known.bytes.assign(1, 0);
        known.revision = layer.Revision();
    };
    record(*level.buttonTilemap, startButtonContent_, startButtonKeys_, buttonsKnown_);
    record(*level.elementTilemap, startElementContent_, startElementKeys_, elementsKnown_);

    // Storage over the whole map and a cell round it, so restoring an arm
    // never grows the layer.
    emptyHands_ = hands.Cells();
    engine::CellBounds box = startElements_.Bounds();
    for (const engine::CellBounds& b : {startButtons_.Bounds(), hands.Bounds()}) {
        if (b.Empty()) continue;
        box.min = {std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y)};
        box.max = {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y)};
    }
    // The walls only stretch the grid to its two corners and are cleared at once, so the copy
    // itself holds no tile.
    emptyHands_.SetTile({box.min.x - 1, box.min.y - 1}, pool.wall);
    emptyHands_.SetTile({box.max.x, box.max.y}, pool.wall);
    emptyHands_.ClearAll();
}

// Shifts both coordinates into 0 to 255 and puts x in the high byte, so keys sort by x and then by
// y. A cell outside that window or off z = 0 gives false and leaves `key` alone.
bool BoardState::ToKey(CellPos p, Key& key) {
    const int x = p.x + kBias;
    const int y = p.y + kBias;
    if (x < 0 || x > 0xFF || y < 0 || y > 0xFF || p.z != 0) return false;
    key = static_cast<Key>((x << 8) | y);
    return true;
}

// Packs a cell into one byte, the id in the low five bits and the quarter turns above. False means
// the byte cannot stand for the cell: a tile that has no id, or a negative turn count.
bool BoardState::Content(TileRef tile, int quarterTurns, std::uint8_t& content) const {
    if (tile == nullptr) {
        content = 0;
        return true;
    }
    if (tile->NameId() >= idOfName_.size() || quarterTurns < 0) return false;
    const std::uint8_t id = idOfName_[tile->NameId()];
    if (id == 0) return false;
    content = static_cast<std::uint8_t>(id | (quarterTurns << 5));
    return true;
}

// The inverse of Content. A byte of 67 is id 3 with 67 >> 5 = 2 quarter turns, so tiles_[3] is set
// at 180 degrees; 0 empties the cell.
void BoardState::Put(GridLayer& layer, Key key, std::uint8_t content) const {
    const CellPos cell = FromKey(key);
    if (content == 0) {
        layer.Clear(cell);
        return;
    }
    layer.SetTile(cell, tiles_[content & 0x1F]);
    layer.SetOrientation(cell, {0.0f, 0.0f, 90.0f * static_cast<float>(content >> 5)});
}

// Visits the left arm's cells, then the right's. A cell under both is visited twice, and callers
// let the later content stand. On false, f may already have run for some cells.
template <class F>
bool BoardState::ForEachDrawnCell(F&& f) const {
    return DrawHand(0, f) && DrawHand(1, f);
}

// Like ForEachDrawnCell, but keeps each arm's cells between calls. They depend on the hand's steps
// and, through the tile at the arm's end, on the button layer. Only the button revision is checked
// here; a changed hand is noticed because Remember drops its cells, so both hands must have gone
// through Encode or Restore first.
template <class F>
bool BoardState::ForEachSeenDrawnCell(F&& f) {
    const std::uint64_t buttons = level_.buttonTilemap->Revision();
    for (std::size_t h = 0; h < 2; ++h) {
        HandSeen& seen = seen_[h];
        if (!seen.drawnKnown || seen.drawnButtons != buttons) {
            seen.drawn.clear();
            if (!DrawHand(h, [&](Key key, std::uint8_t c) { seen.drawn.emplace_back(key, c); })) return false;
            seen.drawnKnown = true;
            seen.drawnButtons = buttons;
        }
        for (const auto& [key, c] : seen.drawn) f(key, c);
    }
    return true;
}

// Draws an arm from its steps alone. For steps right, right, up, the first cell gets the base, the
// second armContent_[3][0], a bend from right to up, and the last the hand turned up. A hand with
// one step shows only its base, and one without steps draws nothing.
template <class F>
bool BoardState::DrawHand(std::size_t h, F&& f) const {
    const GridLayer& buttons = *level_.buttonTilemap;
    {
        const PosDirList& steps = hands_[h]->posDirSteps;
        const std::size_t n = steps.size();
        for (std::size_t i = 0; i < n; ++i) {
            Key key = 0;
            const int d = DirectionCode(steps[i].direction);
            if (!ToKey(steps[i].position, key) || d < 0) return false;
            // Each arm cell is drawn as the step out of it was taken.
            if (i == 0) {
                f(key, baseContent_[h]);
            } else if (i + 1 < n) {
                const int next = DirectionCode(steps[i + 1].direction);
                if (next < 0) return false;
                f(key, armContent_[static_cast<std::size_t>(d)][static_cast<std::size_t>(next)]);
            } else {
                TileRef under = buttons.GetTile(steps[i].position);
                const bool pressing =
                    under != nullptr && under->NameId() < idOfName_.size() && presses_[idOfName_[under->NameId()]];
                f(key,
                  static_cast<std::uint8_t>((pressing ? pressId_ : handId_) | handTurn_[static_cast<std::size_t>(d)]));
            }
        }
    }
    return true;
}

// Writes flags, remaining length, step count, cell keys, packed directions and then what the flags
// call for. Restore works out the record's size from the first three bytes, so any change here
// must be made there too. On false, `out` may hold part of a record.
bool BoardState::EncodeHand(const HandMovement& hand, std::vector<std::uint8_t>& out) const {
    const PosDirList& steps = hand.posDirSteps;
    const std::size_t n = steps.size();
    // The count is written as one unsigned byte and the length as one signed byte; anything wider
    // cannot be stored.
    if (n > 0xFF || hand.lengthRemaining < -128 || hand.lengthRemaining > 127) return false;
    bool chain = true;
    for (std::size_t i = 1; i < n && chain; ++i) {
        const int d = DirectionCode(steps[i].direction);
        // While each cell is the one before it moved by its own direction, the first cell and the
        // directions are enough to rebuild the arm. One break in the chain makes every cell be
        // written.
        chain = d >= 0 && steps[i].position == steps[i - 1].position + kSteps[static_cast<std::size_t>(d)];
    }
    // An arm without steps has no cell to take these from, so both are written. Restore counts on
    // this: it reads steps.back() and steps[0] only when the flags are clear.
    const bool ownCell = n == 0 || hand.currentHandPos != steps.back().position;
    const Vec3 at = hand.Owner().LocalPosition();
    const bool ownPosition = n == 0 || at != GridLayer::CellCenter(steps[0].position);

    std::uint8_t flags = 0;
    if (!chain) flags |= kEveryCell;
    if (ownCell) flags |= kOwnHandCell;
    if (ownPosition) flags |= kOwnPosition;
    out.push_back(flags);
    out.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(hand.lengthRemaining)));
    out.push_back(static_cast<std::uint8_t>(n));
    for (std::size_t i = 0; i < n && (i == 0 || !chain); ++i) {
        Key key = 0;
        if (!ToKey(steps[i].position, key)) return false;
        PutKey(out, key);
    }
    std::uint8_t packed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int d = DirectionCode(steps[i].direction);
        if (d < 0) return false;
        // Four directions to a byte, the first in the lowest bits: right, up, left is 3 | 0 << 2 |
        // 2 << 4 = 35. The last byte goes out even when part full.
        packed = static_cast<std::uint8_t>(packed | (d << (2 * (i & 3))));
        if ((i & 3) == 3 || i + 1 == n) {
            out.push_back(packed);
            packed = 0;
        }
    }
    if (ownCell) {
        Key key = 0;
        if (!ToKey(hand.currentHandPos, key)) return false;
        PutKey(out, key);
    }
    if (ownPosition) {
        std::uint8_t raw[sizeof(Vec3)];
        // The raw floats are copied, so the position comes back exactly, with no rounding.
        std::memcpy(raw, &at, sizeof raw);
        out.insert(out.end(), raw, raw + sizeof raw);
    }
    return true;
}

void BoardState::WriteEntries(std::vector<std::uint8_t>& out) const {
    PutCount(out, entries_.size());
    for (const Entry& e : entries_) {
        PutKey(out, e.key);
        out.push_back(e.content);
    }
}

// Writes the cells where a layer differs from its start, with content 0 for a cell that was
// emptied. If the revision has not moved since `known` was filled, its bytes are simply copied.
bool BoardState::EncodeAgainstStart(const GridLayer& layer, const std::vector<std::uint8_t>& start,
                                    const std::vector<Key>& startKeys, Known& known, std::vector<std::uint8_t>& out) {
    if (layer.Revision() == known.revision) {
        out.insert(out.end(), known.bytes.begin(), known.bytes.end());
        return true;
    }
    entries_.clear();
    bool ok = true;
    layer.ForEachTile([&](CellPos p, TileRef tile, const TileTransform&) {
        Key key = 0;
        std::uint8_t c = 0;
        if (!ToKey(p, key) || !Content(tile, layer.QuarterTurns(p), c)) {
            ok = false;
            return;
        }
        // Cells empty at the start hold 0 in the table, so a tile on new ground counts as a
        // difference too.
        if (start[key] != c) entries_.push_back({key, c});
    });
    if (!ok) return false;
    // Visited in key order; only emptied start cells need merging in.
    const std::size_t changed = entries_.size();
    // The start's keys came from the same kind of walk, so both runs are in key order, as the
    // merge needs. A block moved from key 20 to key 10 gives {10, block} and {20, 0}. The fixed
    // order matters because boards are told apart by their bytes.
    for (Key key : startKeys) {
        if (!layer.HasTile(FromKey(key))) entries_.push_back({key, 0});
    }
    if (entries_.size() != changed) {
        std::inplace_merge(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(changed), entries_.end(),
                           [](const Entry& a, const Entry& b) { return a.key < b.key; });
    }
    const std::size_t from = out.size();
    WriteEntries(out);
    known.bytes.assign(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
    known.revision = layer.Revision();
    return true;
}

// A new stamp makes all earlier marks stale without clearing the table. Before the counter can
// wrap, the table is zeroed and counting restarts at 2, so no old mark can match a new stamp.
void BoardState::NextStamp() {
    if (stampNow_ >= 0xFFFFFFF0u) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        stampNow_ = 0;
    }
    stampNow_ += 2;  // drawn cells carry stampNow_, drawn and seen stampNow_ + 1
}

// The full way to write the hand layer, used when the model cannot be brought up to date. It
// records where the layer differs from the arms as drawn, and leaves in handCells_ the cells
// Restore may have to empty.
bool BoardState::EncodeHandLayer(std::vector<std::uint8_t>& out) {
    NextStamp();
    drawnKeys_.clear();
    const bool drawable = ForEachDrawnCell([&](Key key, std::uint8_t c) {
        if (stamp_[key] != stampNow_) {
            stamp_[key] = stampNow_;
            drawnKeys_.push_back(key);
        }
        drawn_[key] = c;
    });
    if (!drawable) return false;

    // Usually the layer is exactly the arms as drawn; that takes a look at
    // each arm cell, not a walk over the whole layer.
    const GridLayer& hands = *level_.handTilemap;
    // Equal counts together with a match on every drawn cell prove that the layer holds nothing
    // else.
    bool asDrawn = static_cast<std::size_t>(hands.OccupiedCount()) == drawnKeys_.size();
    for (std::size_t i = 0; asDrawn && i < drawnKeys_.size(); ++i) {
        const CellPos p = FromKey(drawnKeys_[i]);
        std::uint8_t c = 0;
        asDrawn = Content(hands.GetTile(p), hands.QuarterTurns(p), c) && c != 0 && c == drawn_[drawnKeys_[i]];
    }
    if (asDrawn) {
        handCells_ = drawnKeys_;
        handCellsRevision_ = hands.Revision();
        out.push_back(0);
        return true;
    }

    entries_.clear();
    handCells_.clear();
    handCellsRevision_ = ~std::uint64_t{0};  // until the walk is done
    bool ok = true;
    hands.ForEachTile([&](CellPos p, TileRef tile, const TileTransform&) {
        Key key = 0;
        std::uint8_t c = 0;
        if (!ToKey(p, key) || !Content(tile, hands.QuarterTurns(p), c)) {
            ok = false;
            return;
        }
        handCells_.push_back(key);
        const bool isDrawn = stamp_[key] == stampNow_;
        // Marks a drawn cell as held. Those still at stampNow_ after the walk were found empty and
        // get an entry with content 0.
        if (isDrawn) stamp_[key] = stampNow_ + 1;
        if (!isDrawn || drawn_[key] != c) entries_.push_back({key, c});
    });
    if (!ok) return false;
    handCellsRevision_ = hands.Revision();
    const std::size_t changed = entries_.size();
    for (Key key : drawnKeys_) {
        if (stamp_[key] == stampNow_) entries_.push_back({key, 0});  // drawn, but the cell is empty
    }
    if (entries_.size() != changed) {
        // drawnKeys_ follows the arms, not the keys, so this tail has to be sorted before the
        // merge.
        std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(changed), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key; });
        std::inplace_merge(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(changed), entries_.end(),
                           [](const Entry& a, const Entry& b) { return a.key < b.key; });
    }
    WriteEntries(out);
    return true;
}

// The remembered bytes hold only while the hand's state and its object's position both equal those
// they were made from, since EncodeHand reads both.
bool BoardState::Unchanged(std::size_t h) const {
    const HandMovement& hand = *hands_[h];
    const HandSeen& seen = seen_[h];
    return seen.valid && hand.state == seen.state && hand.Owner().LocalPosition() == seen.at;
}

// To be called when `bytes` and the live hand agree. The arm's drawn cells are dropped, as they
// came from the earlier steps.
void BoardState::Remember(std::size_t h, std::span<const std::uint8_t> bytes) {
    const HandMovement& hand = *hands_[h];
    HandSeen& seen = seen_[h];
    seen.valid = true;
    seen.state = hand.state;
    seen.at = hand.Owner().LocalPosition();
    seen.bytes.assign(bytes.begin(), bytes.end());
    seen.drawnKnown = false;
}

// Equal boards must give equal bytes, whichever cached or full way each part takes. After false,
// `out` may hold an unfinished board and must not be used.
bool BoardState::Encode(std::vector<std::uint8_t>& out) {
    out.clear();
    for (std::size_t h = 0; h < 2; ++h) {
        if (Unchanged(h)) {
            out.insert(out.end(), seen_[h].bytes.begin(), seen_[h].bytes.end());
            continue;
        }
        const std::size_t from = out.size();
        if (!EncodeHand(*hands_[h], out)) {
            seen_[h].valid = false;
            return false;
        }
        Remember(h, {out.data() + from, out.size() - from});
    }
    if (!EncodeAgainstStart(*level_.buttonTilemap, startButtonContent_, startButtonKeys_, buttonsKnown_, out)) {
        return false;
    }
    if (!EncodeAgainstStart(*level_.elementTilemap, startElementContent_, startElementKeys_, elementsKnown_, out)) {
        return false;
    }
    // The model's way returns false only before it has written anything, so the full way can
    // append at the same place.
    if (!EncodeHandLayerFromModel(out) && !EncodeHandLayer(out)) return false;

    std::uint8_t packed = 0;
    int bit = 0;
    if (const ButtonListener* listener = level_.buttonListener.Get()) {
        for (const LevelButton& b : listener->levelButtons) {
            if (b.isPressed) packed = static_cast<std::uint8_t>(packed | (1 << bit));
            // One bit per button in the listener's order, the first lowest. Ten buttons take two
            // bytes, the second with two bits in use; with no buttons nothing is written.
            if (++bit == 8) {
                out.push_back(packed);
                packed = 0;
                bit = 0;
            }
        }
    }
    if (bit != 0) out.push_back(packed);
    // The whole board is kept, not just the hand entries, because the look of the arms also
    // depends on the hands and the buttons.
    handsKnown_.bytes = out;
    handsKnown_.revision = level_.handTilemap->Revision();
    return true;
}

// Takes only bytes that Encode wrote for this same level, as the layers are differences from this
// level's start. Hands and buttons go back before the hand layer, which is drawn from both.
void BoardState::Restore(std::span<const std::uint8_t> bytes) {
    Reader in{bytes.data()};
    for (std::size_t h = 0; h < 2; ++h) {
        HandMovement* hand = hands_[h];
        const std::uint8_t* from = in.at;
        {
            // The hand's bytes run to a length its first three tell.
            const std::uint8_t bits = from[0];
            const std::size_t n = from[2];
            const std::size_t keys = n == 0 ? 0 : (bits & kEveryCell) != 0 ? n : 1;
            // Must mirror EncodeHand. Five steps in a chain with no other flag take 3 + 2 + 2 = 7
            // bytes; with every cell written they take 3 + 10 + 2 = 15.
            const std::size_t size = 3 + 2 * keys + (n + 3) / 4 + ((bits & kOwnHandCell) != 0 ? 2 : 0) +
                                     ((bits & kOwnPosition) != 0 ? sizeof(Vec3) : 0);
            const HandSeen& seen = seen_[h];
            // Equal bytes are not enough: the hand may have moved since they were remembered, so
            // the live state is compared as well.
            if (seen.valid && std::equal(from, from + size, seen.bytes.begin(), seen.bytes.end()) && Unchanged(h)) {
                hand->pushingArm = false;
                hand->originator = false;
                in.at += size;
                continue;
            }
        }
        const std::uint8_t bits = in.Byte();
        // Scratch of one move: every read follows a write in the same move
        // (bar a block standing on an arm, which the rules never make).
        hand->pushingArm = false;
        hand->originator = false;
        // Decoded straight into the hand's state, keeping its arm's room.
        HandState& state = hand->state;
        state.lengthRemaining = static_cast<std::int8_t>(in.Byte());
        const std::size_t n = in.Byte();
        PosDirList& steps = state.posDirSteps;
        steps.clear();
        const bool every = (bits & kEveryCell) != 0;
        // Directions come after all the keys, so the cells read here get an empty direction that
        // the next loop fills in.
        for (std::size_t i = 0; i < n && (i == 0 || every); ++i) steps.emplace_back(FromKey(in.Key()), Vec2{});
        std::uint8_t packed = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if ((i & 3) == 0) packed = in.Byte();
            const std::size_t d = (packed >> (2 * (i & 3))) & 3;
            if (i == 0 || every) {
                steps[i].direction = kDirections[d];
            } else {
                // Retraces the chain: a base at (2, 3) followed by a step to the right gives (3,
                // 3).
                const CellPos next = steps[i - 1].position + kSteps[d];
                steps.emplace_back(next, kDirections[d]);
            }
        }
        state.currentHandPos = (bits & kOwnHandCell) != 0 ? FromKey(in.Key()) : steps.back().position;
        Vec3 at;
        if ((bits & kOwnPosition) != 0) {
            std::memcpy(&at, in.at, sizeof at);
            in.at += sizeof at;
        } else {
            at = GridLayer::CellCenter(steps[0].position);
        }
        // Moving the object dirties its world transform; most boards leave it where it is.
        if (hand->Owner().LocalPosition() != at) hand->Owner().SetLocalPosition(at);
        Remember(h, {from, static_cast<std::size_t>(in.at - from)});
    }

    const auto apply = [&](GridLayer& layer, std::span<const std::uint8_t> entries) {
        Reader at{entries.data()};
        for (std::size_t i = at.Count(); i > 0; --i) {
            const Key key = at.Key();
            Put(layer, key, at.Byte());
        }
    };
    const auto restore = [&](GridLayer& layer, const engine::GridCells& start, const std::vector<std::uint8_t>& content,
                             Known& known) {
        // Read before any early return, so that `in` moves on to the next layer even when this one
        // needs no work. The hand entries below are taken up front for the same reason.
        const std::span<const std::uint8_t> entries = EntriesAt(in);
        if (layer.Revision() == known.revision) {
            if (std::equal(entries.begin(), entries.end(), known.bytes.begin(), known.bytes.end())) return;
            // Only the cells the layer is known to differ in go back to the start.
            Reader was{known.bytes.data()};
            // With the revision unchanged, known.bytes lists every cell that differs from the
            // start. Putting those back and applying the new entries gives the wanted layer
            // without copying the whole grid.
            for (std::size_t i = was.Count(); i > 0; --i) {
                const Key key = was.Key();
                was.Byte();
                Put(layer, key, content[key]);
            }
        } else {
            layer.SetCells(start);
        }
        apply(layer, entries);
        known.bytes.assign(entries.begin(), entries.end());
        known.revision = layer.Revision();
    };
    restore(*level_.buttonTilemap, startButtons_, startButtonContent_, buttonsKnown_);
    restore(*level_.elementTilemap, startElements_, startElementContent_, elementsKnown_);

    // The arms are drawn over the restored buttons: a hand on a button shows it.
    GridLayer& hands = *level_.handTilemap;
    const std::span<const std::uint8_t> handEntries = EntriesAt(in);
    // A refused move leaves the arms as they were: nothing to redraw.
    if (hands.Revision() != handsKnown_.revision ||
        !std::equal(bytes.begin(), bytes.end(), handsKnown_.bytes.begin(), handsKnown_.bytes.end())) {
        const bool again = std::equal(bytes.begin(), bytes.end(), lastRestored_.begin(), lastRestored_.end());
        // A SyncModel that fails here clears modelValid_, so the call in the next branch fails at
        // once and the layer is redrawn without the model.
        if (again && SyncModel()) {
            // The board the last try started from: undo what the rules wrote since.
            for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
                const auto [key, was] = *it;
                if (model_[key] == was) continue;
                Put(hands, key, was);
                if (model_[key] == 0) modelKeys_.push_back(key);
                model_[key] = was;
            }
            ArmModel();
        } else if (SyncModel()) {
            RestoreHandLayerFromModel(handEntries);
        } else {
            drawnKeys_.clear();
            if (hands.Revision() == handCellsRevision_) {
                // Most tries moved one hand by a cell: write only the cells that
                // differ, and empty the old ones the arms no longer cover.
                NextStamp();
                ForEachDrawnCell([&](Key key, std::uint8_t c) {
                    stamp_[key] = stampNow_;
                    drawnKeys_.push_back(key);
                    const CellPos p = FromKey(key);
                    if (hands.GetTile(p) != tiles_[c & 0x1F] || hands.QuarterTurns(p) != (c >> 5)) Put(hands, key, c);
                });
                for (Key key : handCells_) {
                    if (stamp_[key] != stampNow_) hands.Clear(FromKey(key));
                }
            } else {
                // What the layer holds is not known, so it is emptied as a whole and both arms are
                // drawn afresh.
                hands.SetCells(emptyHands_);
                ForEachDrawnCell([&](Key key, std::uint8_t c) {
                    Put(hands, key, c);
                    drawnKeys_.push_back(key);
                });
            }
            std::swap(handCells_, drawnKeys_);
            apply(hands, handEntries);
            Reader at{handEntries.data()};
            for (std::size_t i = at.Count(); i > 0; --i) {
                // A key can now be listed twice or name a cell the entry emptied. The code that
                // reads modelKeys_ allows for both.
                handCells_.push_back(at.Key());
                at.Byte();
            }
            // The model starts again from what was just written.
            for (Key key : modelKeys_) model_[key] = 0;
            modelKeys_.clear();
            modelValid_ = true;
            for (Key key : handCells_) {
                const CellPos p = FromKey(key);
                std::uint8_t c = 0;
                modelValid_ = Content(hands.GetTile(p), hands.QuarterTurns(p), c);
                // The keys set so far stay listed in modelKeys_, so the next rebuild can zero
                // them.
                if (!modelValid_) break;
                model_[key] = c;
                modelKeys_.push_back(key);
            }
            if (modelValid_) ArmModel();
        }
        handsKnown_.bytes.assign(bytes.begin(), bytes.end());
        handsKnown_.revision = handCellsRevision_ = hands.Revision();
    }
    // From here on undo_ counts from the board just restored, which lastRestored_ names.
    undo_.clear();
    lastRestored_.assign(bytes.begin(), bytes.end());

    if (ButtonListener* listener = level_.buttonListener.Get()) {
        int bit = 0;
        std::uint8_t packed = 0;
        for (LevelButton& b : listener->levelButtons) {
            if (bit == 0) packed = in.Byte();
            b.isPressed = (packed >> bit & 1) != 0;
            bit = (bit + 1) & 7;
        }
    }
    assert(in.at == bytes.data() + bytes.size() && "a board is read back exactly as written");
    // Taken after the last write to each layer. StillRestored compares in this same order: hands,
    // elements, buttons.
    restored_ = {level_.handTilemap->Revision(), level_.elementTilemap->Revision(), level_.buttonTilemap->Revision()};
}

// Starts the layer's list of touched cells afresh with kWatch as its first entry. It must follow
// the model's own writes, or they would be taken for the rules' writes at the next sync.
void BoardState::ArmModel() {
    GridLayer& hands = *level_.handTilemap;
    hands.ForgetTouched();
    hands.Touch(kWatch);
}

// Brings the model up to date by rereading only the touched cells, and logs their old contents in
// undo_. After a false, the model stays out of use until Restore rebuilds it.
bool BoardState::SyncModel() {
    if (!modelValid_) return false;
    GridLayer& hands = *level_.handTilemap;
    const std::vector<CellPos>& written = hands.Touched();
    // If kWatch is not the first entry, the list was reset by someone else and may have lost
    // writes.
    if (hands.TouchedAll() || written.empty() || written[0] != kWatch) {
        modelValid_ = false;
        return false;
    }
    for (std::size_t i = 1; i < written.size(); ++i) {
        Key key = 0;
        std::uint8_t c = 0;
        if (!ToKey(written[i], key) || !Content(hands.GetTile(written[i]), hands.QuarterTurns(written[i]), c)) {
            modelValid_ = false;
            return false;
        }
        // Listed only when the cell goes from empty to filled. An emptied cell keeps its key until
        // EncodeHandLayerFromModel drops it, so it can be listed twice if filled again.
        if (model_[key] == 0 && c != 0) modelKeys_.push_back(key);
        undo_.emplace_back(key, model_[key]);
        model_[key] = c;
    }
    if (written.size() > 1) ArmModel();
    return true;
}

// Gives the same bytes as EncodeHandLayer, but from the model and the remembered arm cells,
// without walking the layer.
bool BoardState::EncodeHandLayerFromModel(std::vector<std::uint8_t>& out) {
    if (!SyncModel()) return false;
    NextStamp();
    drawnKeys_.clear();
    const bool drawable = ForEachSeenDrawnCell([&](Key key, std::uint8_t c) {
        if (stamp_[key] != stampNow_) {
            stamp_[key] = stampNow_;
            drawnKeys_.push_back(key);
        }
        drawn_[key] = c;
    });
    if (!drawable) return false;
    entries_.clear();
    for (Key key : drawnKeys_) {
        // Covers a drawn cell that holds something else and one that is empty, whose model content
        // is 0.
        if (model_[key] != drawn_[key]) entries_.push_back({key, model_[key]});
    }
    // Held cells the arms do not cover; each looked at once.
    std::size_t kept = 0;
    for (Key key : modelKeys_) {
        // Also tidies the list. With A drawn, B held but not drawn, and C empty, the keys A, B, B,
        // C shrink to A, B, and only B gets an entry here.
        if (model_[key] == 0 || stamp_[key] == stampNow_ + 1) continue;
        modelKeys_[kept++] = key;
        if (stamp_[key] == stampNow_) continue;
        stamp_[key] = stampNow_ + 1;
        entries_.push_back({key, model_[key]});
    }
    modelKeys_.resize(kept);
    // Drawn cells marked as held above are not duplicates: a drawn cell is only ever stampNow_.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    WriteEntries(out);
    return true;
}

// Gathers the wanted content of each cell in drawn_, first from the arms and then from the
// entries, which override them, and writes only the cells where the model differs. The model must
// have been synced just before.
void BoardState::RestoreHandLayerFromModel(std::span<const std::uint8_t> entries) {
    GridLayer& hands = *level_.handTilemap;
    NextStamp();
    drawnKeys_.clear();
    ForEachSeenDrawnCell([&](Key key, std::uint8_t c) {
        if (stamp_[key] != stampNow_) {
            stamp_[key] = stampNow_;
            drawnKeys_.push_back(key);
        }
        drawn_[key] = c;
    });
    Reader at{entries.data()};
    for (std::size_t i = at.Count(); i > 0; --i) {
        const Key key = at.Key();
        if (stamp_[key] != stampNow_) {
            stamp_[key] = stampNow_;
            drawnKeys_.push_back(key);
        }
        drawn_[key] = at.Byte();
    }
    // Empty the held cells the board leaves out, then write the ones that differ.
    for (Key key : modelKeys_) {
        // Cells with a current stamp are settled by the loop below, which also empties those whose
        // wanted content is 0.
        if (stamp_[key] == stampNow_ || model_[key] == 0) continue;
        hands.Clear(FromKey(key));
        model_[key] = 0;
    }
    modelKeys_.clear();
    for (Key key : drawnKeys_) {
        const std::uint8_t c = drawn_[key];
        if (model_[key] != c) {
            Put(hands, key, c);
            model_[key] = c;
        }
        // The list is rebuilt from stamped keys, each added once, so it holds no duplicates and no
        // empty cells.
        if (c != 0) modelKeys_.push_back(key);
    }
    ArmModel();
    // Keeps the cell list right for the redraw that Restore falls back on when the model is lost.
    handCells_ = modelKeys_;
}

// Looks at the three layers only, not at the hands' own state. PutBack pairs it with restoredAt_,
// which a taken move has already cleared.
bool BoardState::StillRestored() const {
    return restored_[0] == level_.handTilemap->Revision() && restored_[1] == level_.elementTilemap->Revision() &&
           restored_[2] == level_.buttonTilemap->Revision();
}

}  // namespace halfway::sim
