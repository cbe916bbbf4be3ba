// What the player sees of buttons and doors: each button and the doors it
// drives share a mark, a toggled door pulses its marks and is seen moving,
// and a door shut on a base leaves a still picture of it with a message
// while the board has restarted underneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "common/sim_level.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "presentation/base_trap_replay.h"
#include "presentation/door_marks.h"

namespace {

using engine::Vec2;

halfway::sim::SessionOptions Drawn() {
    halfway::sim::SessionOptions options;
    options.screenSize = Vec2{1200.0f, 800.0f};
    return options;
}

// Two buttons: `a` drives doors A (two cells) and C, `b` drives C too. The
// left base stands on open door D, which toggle `d` closes.
const std::string kDoors = test::LevelText(
    "left: right 2\nright: left 3\nopen: D\nbutton a: hold A C\nbutton b: toggle C\nbutton d: toggle D\n"
    "place L on D\n",
    "##########\n"
    "#AAC.b.a.#\n"
    "#D..d...R#\n"
    "##########\n");

// The symbol of every mark drawn in a cell, by where its centre lies.
std::multiset<std::string> MarksIn(test::SimLevel& level, int x, int y) {
    std::multiset<std::string> out;
    for (const auto& child : level.Board().Owner().Children()) {
        if (child->Name() != "LinkMark") continue;
        const engine::Vec3 at = child->WorldPosition();
        if (static_cast<int>(at.x) != x || static_cast<int>(at.y) != y) continue;
        for (const auto& symbol : child->Children()) out.insert(symbol->GetComponent<engine::SpriteRenderer>()->image);
    }
    return out;
}

TEST(DoorFeedback, EachButtonSharesItsMarkWithEveryDoorItDrives) {
    test::SimLevel level(kDoors, {}, "doors.level", Drawn());
    ASSERT_TRUE(level);
    level.Run("frames 1\n");
    const std::string a = std::string("marks/") + halfway::LinkMarkFor(0).symbol;
    const std::string b = std::string("marks/") + halfway::LinkMarkFor(1).symbol;
    EXPECT_EQ(MarksIn(level, 7, 2), std::multiset<std::string>{a});       // button a
    EXPECT_EQ(MarksIn(level, 1, 2), std::multiset<std::string>{a});       // door A, one cell
    EXPECT_EQ(MarksIn(level, 2, 2), std::multiset<std::string>{a});       // and the other
    EXPECT_EQ(MarksIn(level, 3, 2), (std::multiset<std::string>{a, b}));  // door C, driven by both
    EXPECT_EQ(MarksIn(level, 5, 2), std::multiset<std::string>{b});       // button b
    EXPECT_NE(a, b);
}

TEST(DoorFeedback, ADoorShutOnABaseLeavesItsPictureAndAMessageWhileTheBoardRestarts) {
    test::SimLevel level(kDoors, {}, "doors.level", Drawn());
    ASSERT_TRUE(level);
    // One step first: a restart needs a step to go back from.
    level.Run("frames 1\nright up\nwait 0.3\nright down\nright left\nright left\nright left\nframes 2\n");
    auto* trap = level.Board().Owner().GetComponent<halfway::BaseTrapReplay>();
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(level.Right().currentHandPos, (engine::CellPos{7, 1, 0})) << "the board is back at the start";
    ASSERT_TRUE(trap->Showing()) << "yet the door is seen on the base";
    const engine::SceneObject* note = level.App().GetScene().Find("BaseTrapMessage");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetComponent<engine::TextLabel>()->text, trap->message);
    EXPECT_NE(level.App().GetScene().Find("DoorDrop"), nullptr) << "the door falls onto the base";
    level.Run("wait 1.5\n");
    EXPECT_FALSE(trap->Showing());
}

TEST(DoorFeedback, AStepEndsTheTrapPictureAtOnce) {
    test::SimLevel level(kDoors, {}, "doors.level", Drawn());
    ASSERT_TRUE(level);
    level.Run("frames 1\nright up\nwait 0.3\nright down\nright left\nright left\nright left\nframes 2\n");
    auto* trap = level.Board().Owner().GetComponent<halfway::BaseTrapReplay>();
    ASSERT_TRUE(trap->Showing());
    level.Run("left right\nwait 0.35\n");
    EXPECT_FALSE(trap->Showing()) << "input is never held back by the picture";
}

// CIELAB of an sRGB colour as a viewer with the given colour-vision matrix
// (Machado, Oliveira and Fernandes 2009, full severity; on linear RGB) sees it.
using Matrix = std::array<std::array<double, 3>, 3>;
std::array<double, 3> SeenLab(engine::Color c, const Matrix& m) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double in[3] = {lin(c.r), lin(c.g), lin(c.b)};
    double rgb[3];
    for (int i = 0; i < 3; ++i) rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.9505;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.089;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

TEST(DoorFeedback, MarksStayApartForEveryCommonColourVision) {
    const struct {
        const char* name;
        Matrix m;
    } visions[] = {
        {"typical", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {"protanopia",
         {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
        {"deuteranopia",
         {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
        {"tritanopia",
         {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
    };
    const auto& marks = halfway::LinkMarks();
    std::set<std::string> symbols;
    for (const auto& m : marks) symbols.insert(m.symbol);
    EXPECT_EQ(symbols.size(), marks.size()) << "in greyscale the symbol tells them apart";
    for (const auto& v : visions) {
        for (std::size_t i = 0; i < marks.size(); ++i)
            for (std::size_t j = i + 1; j < marks.size(); ++j) {
                const auto a = SeenLab(marks[i].color, v.m), b = SeenLab(marks[j].color, v.m);
                const double deltaE = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
                EXPECT_GE(deltaE, 15.0) << v.name << ": " << marks[i].symbol << " and " << marks[j].symbol;
            }
    }
}

}  // namespace
