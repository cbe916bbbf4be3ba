#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "board/button_tile.h"
#include "board/game_types.h"

namespace halfway {

// The one list of the tiles the rules know. Everything that needs the set of
// tiles (the palette's assets, TilePool, the level builder, the board
// encoder, the rules' lists of what blocks or is pushed) reads it from here.
// The rules still tell tiles apart by name (Level::Match); the traits only
// say which names a rule's list holds.

enum class TileLayer : std::uint8_t { Hand, Element, Button };

// One yes-or-no question a rule asks of a tile.
enum class TileTrait : std::uint8_t {
    Blocks,         // a hand never moves in
    BlocksForward,  // a hand moving on is refused, one stepping back is not
    Pushed,         // a hand moving in pushes it one cell first
    Base,           // a hand's base: pushed with its whole arm, never by its own
                    // hand; a door closing on it starts the level over
    Head,           // the cell the hand is in; it moves with a pushed arm
    PressesButton,  // standing on a button holds it down
    Button,         // a button, with the action type its doors follow
    CutByDoor,      // a door closing on it cuts the arm there
    CrushedByDoor,  // a door closing on it destroys it
    Count
};

class TileTraits {
public:
    constexpr TileTraits() = default;
    constexpr TileTraits(std::initializer_list<TileTrait> traits) {
        for (TileTrait t : traits) bits_ |= Bit(t);
    }
    constexpr bool Has(TileTrait t) const { return (bits_ & Bit(t)) != 0; }

private:
    static constexpr std::uint32_t Bit(TileTrait t) { return 1u << static_cast<unsigned>(t); }
    std::uint32_t bits_ = 0;
};

enum class TileDoor : std::uint8_t { None, Open, Closed };

// The tiles a rule names on its own, each in the field of its name.
struct NamedTiles {
    TileRef hand = nullptr;
    TileRef handBase = nullptr;
    TileRef handBaseR = nullptr;
    TileRef clasp = nullptr;
    TileRef handPressButton = nullptr;
    TileRef armLine = nullptr;
    TileRef armBend = nullptr;
    TileRef pushable = nullptr;
    TileRef pushableHand = nullptr;
    TileRef wall = nullptr;
    TileRef doorClosed = nullptr;
    TileRef doorOpen = nullptr;
    TileRef buttonPressed = nullptr;
    TileRef button = nullptr;
    TileRef buttonToggle = nullptr;
    TileRef buttonTogglePressed = nullptr;
};

struct TileKind {
    std::string_view name = {};  // what the rules compare; one row per name
    std::string_view art = {};   // the sprite: assets/<art>.svg, drawn at rotation 0
    TileLayer layer = TileLayer::Hand;
    TileTraits traits = {};
    ButtonActionType action = ButtonActionType::DoorToggle;  // buttons only
    bool pressed = false;                                    // buttons only
    TileDoor door = TileDoor::None;
    std::string_view becomes = {};  // the tile it turns into in place, keeping its turn
    TileRef NamedTiles::*field = nullptr;

    constexpr bool Has(TileTrait t) const { return traits.Has(t); }
};

// The order is the board encoder's tile ids (1 up), so it is kept as it is;
// new rows go at the end.
inline constexpr TileKind kTileTable[] = {
    {.name = "hand",
     .art = "tiles/hand",
     .layer = TileLayer::Hand,
     .traits = {TileTrait::Head, TileTrait::PressesButton, TileTrait::CutByDoor},
     .field = &NamedTiles::hand},
    {.name = "handBase",
     .art = "tiles/handBase",
     .layer = TileLayer::Hand,
     .traits = {TileTrait::Pushed, TileTrait::Base, TileTrait::PressesButton},
     .field = &NamedTiles::handBase},
    {.name = "handBaseR",
     .art = "tiles/handBaseR",
     .layer = TileLayer::Hand,
     .traits = {TileTrait::Pushed, TileTrait::Base, TileTrait::PressesButton},
     .field = &NamedTiles::handBaseR},
    // Only ever drawn once the level is solved.
    {.name = "clasp", .art = "tiles/clasp", .layer = TileLayer::Hand, .field = &NamedTiles::clasp},
    {.name = "handPressButton",
     .art = "tiles/handPressButton",
     .layer = TileLayer::Hand,
     .traits = {TileTrait::BlocksForward, TileTrait::Head, TileTrait::PressesButton},
     .field = &NamedTiles::handPressButton},
    {.name = "armLine",
     .art = "tiles/armLine",
     .layer = TileLayer::Hand,
     .traits = {TileTrait::BlocksForward, TileTrait::CutByDoor},
     .field = &NamedTiles::armLine},
    // A bend is not cut: it stays under the closed door.
    {.name = "armBend",
     .art = "tiles/armBend",
     .layer = TileLayer::Hand,
     .traits = {TileTrait::BlocksForward},
     .field = &NamedTiles::armBend},
    {.name = "pushable",
     .art = "tiles/pushable",
     .layer = TileLayer::Element,
     .traits = {TileTrait::Pushed, TileTrait::PressesButton, TileTrait::CrushedByDoor},
     .field = &NamedTiles::pushable},
    {.name = "pushableHand",
     .art = "tiles/pushableHand",
     .layer = TileLayer::Element,
     .traits = {TileTrait::Pushed, TileTrait::PressesButton, TileTrait::CrushedByDoor},
     .field = &NamedTiles::pushableHand},
    {.name = "wall",
     .art = "tiles/wall",
     .layer = TileLayer::Element,
     .traits = {TileTrait::Blocks},
     .field = &NamedTiles::wall},
    {.name = "doorClosed",
     .art = "tiles/doorClosed",
     .layer = TileLayer::Button,
     .traits = {TileTrait::Blocks},
     .door = TileDoor::Closed,
     .becomes = "doorOpen",
     .field = &NamedTiles::doorClosed},
    {.name = "doorOpen",
     .art = "tiles/doorOpen",
     .layer = TileLayer::Button,
     .door = TileDoor::Open,
     .becomes = "doorClosed",
     .field = &NamedTiles::doorOpen},
    // A hold-open button keeps its doors toggled only while pressed, so its
    // pressed tile carries DoorHoldOpen; toggle buttons flip doors on arrival.
    {.name = "buttonPressed",
     .art = "tiles/buttonPressed",
     .layer = TileLayer::Button,
     .traits = {TileTrait::Button},
     .action = ButtonActionType::DoorHoldOpen,
     .pressed = true,
     .becomes = "button",
     .field = &NamedTiles::buttonPressed},
    {.name = "button",
     .art = "tiles/button",
     .layer = TileLayer::Button,
     .traits = {TileTrait::Button},
     .action = ButtonActionType::DoorHoldOpen,
     .becomes = "buttonPressed",
     .field = &NamedTiles::button},
    {.name = "buttonToggle",
     .art = "tiles/buttonToggle",
     .layer = TileLayer::Button,
     .traits = {TileTrait::Button},
     .action = ButtonActionType::DoorToggle,
     .becomes = "buttonTogglePressed",
     .field = &NamedTiles::buttonToggle},
    {.name = "buttonTogglePressed",
     .art = "tiles/buttonTogglePressed",
     .layer = TileLayer::Button,
     .traits = {TileTrait::Button},
     .action = ButtonActionType::DoorToggle,
     .pressed = true,
     .becomes = "buttonToggle",
     .field = &NamedTiles::buttonTogglePressed},
};

inline constexpr std::size_t kTileCount = std::size(kTileTable);
inline constexpr std::size_t kTileTraitCount = static_cast<std::size_t>(TileTrait::Count);

// The row of a name, or kTileCount.
constexpr std::size_t TileIndex(std::string_view name) {
    for (std::size_t k = 0; k < kTileCount; ++k)
        if (kTileTable[k].name == name) return k;
    return kTileCount;
}

// One asset per row of the table, reachable by name, by row and by trait.
struct PaletteTiles : NamedTiles {
    std::array<TileRef, kTileCount> all{};  // in table order

    // Sets every field from the assets, given in table order.
    void Fill(std::span<const TileRef, kTileCount> tiles);

    // The tiles with the trait, in table order; empty before Fill.
    std::span<const TileRef> With(TileTrait trait) const { return withTrait_[static_cast<std::size_t>(trait)]; }
    // The tile this one turns into in place, or none.
    TileRef Becomes(TileRef tile) const;

private:
    std::array<std::vector<TileRef>, kTileTraitCount> withTrait_;
    std::array<TileRef, kTileCount> becomes_{};
};

}  // namespace halfway
