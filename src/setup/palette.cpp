#include "setup/palette.h"

#include <memory>
#include <string>
#include <vector>

#include "board/button_tile.h"

namespace halfway {
namespace {

struct PaletteStore {
    std::vector<std::unique_ptr<TileAsset>> assets;
    Palette palette{};

    // Each tile's art is the file of its own name.
    TileRef Add(const char* name) {
        assets.push_back(std::make_unique<TileAsset>(name, SpriteOf(name)));
        return assets.back().get();
    }
    TileRef AddButton(const char* name, ButtonActionType type) {
        auto tile = std::make_unique<ButtonTile>(name, type);
        tile->sprite = SpriteOf(name);
        assets.push_back(std::move(tile));
        return assets.back().get();
    }
    static std::string SpriteOf(const char* name) { return std::string("tiles/") + name; }
};

PaletteStore MakePalette() {
    PaletteStore s;
    Palette& p = s.palette;
    p.hand = s.Add("hand");
    p.handBase = s.Add("handBase");
    p.handBaseR = s.Add("handBaseR");
    p.clasp = s.Add("clasp");
    p.handPressButton = s.Add("handPressButton");
    p.armLine = s.Add("armLine");
    p.armBend = s.Add("armBend");
    p.pushable = s.Add("pushable");
    p.pushableHand = s.Add("pushableHand");
    p.wall = s.Add("wall");
    p.doorClosed = s.Add("doorClosed");
    p.doorOpen = s.Add("doorOpen");
    // A hold-open button keeps its doors toggled only while pressed, so its
    // pressed tile carries DoorHoldOpen; toggle buttons flip doors on arrival.
    p.buttonPressed = s.AddButton("buttonPressed", ButtonActionType::DoorHoldOpen);
    p.button = s.AddButton("button", ButtonActionType::DoorHoldOpen);
    p.buttonToggle = s.AddButton("buttonToggle", ButtonActionType::DoorToggle);
    p.buttonTogglePressed = s.AddButton("buttonTogglePressed", ButtonActionType::DoorToggle);
    return s;
}

}  // namespace

const Palette& GamePalette() {
    static const PaletteStore store = MakePalette();
    return store.palette;
}

void AssignPalette(TilePool& pool, const Palette& p) {
    pool.hand = p.hand;
    pool.handBase = p.handBase;
    pool.handBaseR = p.handBaseR;
    pool.clasp = p.clasp;
    pool.handPressButton = p.handPressButton;
    pool.armLine = p.armLine;
    pool.armBend = p.armBend;
    pool.pushable = p.pushable;
    pool.pushableHand = p.pushableHand;
    pool.wall = p.wall;
    pool.doorClosed = p.doorClosed;
    pool.doorOpen = p.doorOpen;
    pool.buttonPressed = p.buttonPressed;
    pool.button = p.button;
    pool.buttonToggle = p.buttonToggle;
    pool.buttonTogglePressed = p.buttonTogglePressed;
}

}  // namespace halfway
