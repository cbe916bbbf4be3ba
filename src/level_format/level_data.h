#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace halfway {

// A level as read from its file: plain data shared by the game, the level
// checker and the solver. Cells are (x, y) with y = 0 the bottom row; every
// list of cells is in reading order (top row first, left to right).
//
// Layers, as the game lays them out:
//   hand layer    - the two bases
//   element layer - walls, blocks, cut-off hands
//   button layer  - buttons and doors
enum class StartDirection { Up, Down, Left, Right };

enum class ButtonKind { Hold, Toggle };

struct HandStart {
    StartDirection direction = StartDirection::Up;
    int maxLength = 0;
    engine::CellPos base;

    bool operator==(const HandStart&) const = default;
};

struct DoorCell {
    engine::CellPos cell;
    char letter = 'A';
    bool startsOpen = false;

    bool operator==(const DoorCell&) const = default;
};

struct ButtonData {
    char letter = 'a';
    ButtonKind kind = ButtonKind::Hold;
    engine::CellPos cell;
    std::string doorLetters;                 // as listed on its line
    std::vector<engine::CellPos> doorCells;  // letter by letter, each in reading order

    bool operator==(const ButtonData&) const = default;
};

struct LevelData {
    std::string fileName;
    std::string name;
    HandStart left;
    HandStart right;
    std::optional<float> tickDuration;  // unset: the hands keep their own
    std::optional<int> par;             // the fewest steps that solve it, if recorded
    int width = 0;
    int height = 0;
    std::vector<engine::CellPos> walls;
    std::vector<engine::CellPos> blocks;       // pushable
    std::vector<engine::CellPos> cutOffHands;  // pushableHand
    std::vector<DoorCell> doors;
    std::vector<ButtonData> buttons;  // in the order of their lines: the record order

    bool operator==(const LevelData&) const = default;
};

// One step in the given direction; up is +y.
constexpr engine::CellPos StepOf(StartDirection d) {
    switch (d) {
        case StartDirection::Up:
            return {0, 1};
        case StartDirection::Down:
            return {0, -1};
        case StartDirection::Left:
            return {-1, 0};
        case StartDirection::Right:
            return {1, 0};
    }
    return {};
}

// The cell the hand starts in, next to its base.
constexpr engine::CellPos FirstCell(const HandStart& hand) { return hand.base + StepOf(hand.direction); }

const char* ToString(StartDirection d);
const char* ToString(ButtonKind k);

// Every field, one per line; for logs and readable test failures.
std::string Describe(const LevelData& level);

}  // namespace halfway
