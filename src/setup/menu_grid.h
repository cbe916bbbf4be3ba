#pragma once

#include <span>
#include <vector>

#include "engine/math/vec.h"

namespace halfway::ui {

// Where a control sits in a menu laid out as lines of up to three cells, or
// of one wide control (a slider) spanning them.
enum class MenuColumn { Left, Centre, Right, Wide };

struct GridPlace {
    // Lines are numbered down the whole menu; a new section starts a group
    // set apart by a wider gap.
    int section = 0;
    int line = 0;
    MenuColumn column = MenuColumn::Centre;
    // Moves into the centre when its line's centre cell is not shown.
    bool takesFreeCentre = false;
    // A hidden cell keeps its place, but no move leads to it.
    bool shown = true;
};

struct GridSpacing {
    float top = 0.0f;           // the first line's centre
    float column = 0.0f;        // the side columns' distance from the centre
    float buttonPitch = 0.0f;   // between lines of buttons in one section
    float widePitch = 0.0f;     // between wide lines in one section
    float sectionPitch = 0.0f;  // from the last line of a section to the next
};

// A cell's centre and its neighbours (indices into the places; -1: none).
struct GridCell {
    engine::Vec2 at;
    int up = -1;
    int down = -1;
    int left = -1;
    int right = -1;
};

// Lays the places out and links them. Left and right go to the nearest shown
// cell of the same line, never round; up and down go to the next line with a
// shown cell: to the cell in the same column, else to that line's entry (its
// centre, else its first cell). A wide cell counts as the centre. Nothing
// wraps from the last line to the first.
std::vector<GridCell> LayOutGrid(std::span<const GridPlace> places, const GridSpacing& spacing);

}  // namespace halfway::ui
