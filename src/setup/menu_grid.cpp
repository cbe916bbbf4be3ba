#include "setup/menu_grid.h"

#include <algorithm>
#include <map>

namespace halfway::ui {
namespace {

// -1, 0, 1: the column's place from left to right; a wide cell is the centre.
int Slot(MenuColumn column) {
    switch (column) {
        case MenuColumn::Left:
            return -1;
        case MenuColumn::Right:
            return 1;
        case MenuColumn::Centre:
        case MenuColumn::Wide:
            return 0;
    }
    return 0;
}

}  // namespace

std::vector<GridCell> LayOutGrid(std::span<const GridPlace> places, const GridSpacing& spacing) {
    const int count = static_cast<int>(places.size());
    std::vector<GridCell> cells(places.size());

    // The lines in order, each with its section and whether it is wide.
    struct Line {
        int section = 0;
        bool wide = false;
        float y = 0.0f;
        std::vector<int> shown;  // by slot, left to right
    };
    std::map<int, Line> lines;
    for (const GridPlace& p : places) {
        Line& line = lines[p.line];
        line.section = p.section;
        line.wide = line.wide || p.column == MenuColumn::Wide;
    }
    float y = spacing.top;
    const Line* previous = nullptr;
    for (auto& [number, line] : lines) {
        if (previous) {
            y -= line.section != previous->section ? spacing.sectionPitch
                 : line.wide && previous->wide     ? spacing.widePitch
                                                   : spacing.buttonPitch;
        }
        line.y = y;
        previous = &line;
    }

    // Columns: a cell that takes a free centre does so when no shown cell
    // of its line is there already.
    std::vector<int> slot(places.size());
    for (int i = 0; i < count; ++i) slot[i] = Slot(places[i].column);
    for (int i = 0; i < count; ++i) {
        if (!places[i].takesFreeCentre) continue;
        const bool centreTaken = std::any_of(places.begin(), places.end(), [&](const GridPlace& p) {
            return &p != &places[i] && p.line == places[i].line && p.shown && Slot(p.column) == 0;
        });
        if (!centreTaken) slot[i] = 0;
    }
    for (int i = 0; i < count; ++i) {
        const Line& line = lines[places[i].line];
        cells[i].at = {static_cast<float>(slot[i]) * spacing.column, line.y};
        if (places[i].shown) lines[places[i].line].shown.push_back(i);
    }
    for (auto& [number, line] : lines)
        std::stable_sort(line.shown.begin(), line.shown.end(), [&](int a, int b) { return slot[a] < slot[b]; });

    // The cell of `line` that a vertical move from slot `from` lands on.
    auto landing = [&](const Line& line, int from) {
        for (int i : line.shown)
            if (slot[i] == from) return i;
        for (int i : line.shown)
            if (slot[i] == 0) return i;
        return line.shown.front();
    };
    std::vector<const Line*> order;
    for (const auto& [number, line] : lines)
        if (!line.shown.empty()) order.push_back(&line);
    for (std::size_t l = 0; l < order.size(); ++l) {
        const std::vector<int>& row = order[l]->shown;
        for (std::size_t k = 0; k < row.size(); ++k) {
            GridCell& cell = cells[row[k]];
            if (k > 0) cell.left = row[k - 1];
            if (k + 1 < row.size()) cell.right = row[k + 1];
            if (l > 0) cell.up = landing(*order[l - 1], slot[row[k]]);
            if (l + 1 < order.size()) cell.down = landing(*order[l + 1], slot[row[k]]);
        }
    }
    return cells;
}

}  // namespace halfway::ui
