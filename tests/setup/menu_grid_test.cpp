// The menu grid: places from the spacing, and links that follow columns,
// fall back to a line's centre, pass over hidden cells and never wrap.
#include "setup/menu_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using halfway::ui::GridPlace;
using halfway::ui::LayOutGrid;
using C = halfway::ui::MenuColumn;

constexpr halfway::ui::GridSpacing kSpacing{
    .top = 100.0f, .column = 10.0f, .buttonPitch = 7.0f, .widePitch = 6.0f, .sectionPitch = 8.0f};

TEST(MenuGrid, PlacesLinesByKindAndSection) {
    const std::vector<GridPlace> places = {
        {0, 0, C::Left},
        {0, 0, C::Right},
        {0, 1, C::Centre},  // two button lines
        {1, 2, C::Wide},
        {1, 3, C::Wide},  // two wide lines, a new section
        {2, 4, C::Centre, false, false},
        {2, 4, C::Right, true},
    };
    const auto cells = LayOutGrid(places, kSpacing);
    const float want[][2] = {{-10, 100}, {10, 100}, {0, 93}, {0, 85}, {0, 79}, {0, 71}, {0, 71}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].at.x, want[i][0]);
        EXPECT_EQ(cells[i].at.y, want[i][1]);
    }
    // The right cell took the hidden centre; nothing leads to the hidden one.
    EXPECT_EQ(cells[4].down, 6);
    EXPECT_EQ(cells[6].up, 4);
    EXPECT_EQ(cells[5].up, -1);
}

TEST(MenuGrid, LinksFollowColumnsElseTheCentreAndNeverWrap) {
    const std::vector<GridPlace> places = {
        {0, 0, C::Left},  {0, 0, C::Centre}, {0, 0, C::Right},  // 0 1 2
        {0, 1, C::Left},  {0, 1, C::Right},                     // 3 4: no centre
        {1, 2, C::Wide},                                        // 5
        {2, 3, C::Right},                                       // 6: alone, off centre
    };
    const auto cells = LayOutGrid(places, kSpacing);
    struct Want {
        int up, down, left, right;
    };
    const Want want[] = {{-1, 3, -1, 1}, {-1, 3, 0, 2},  {-1, 4, 1, -1}, {0, 5, -1, 4},
                         {2, 5, 3, -1},  {3, 6, -1, -1}, {5, -1, -1, -1}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].up, want[i].up);
        EXPECT_EQ(cells[i].down, want[i].down);
        EXPECT_EQ(cells[i].left, want[i].left);
        EXPECT_EQ(cells[i].right, want[i].right);
    }
}

}  // namespace
