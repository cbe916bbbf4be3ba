/*
 * Hands script text to ParseScript and checks what comes back: a list of commands, or an error
 * that names the place of the trouble. One test reads a well-formed script and looks at the fields
 * filled in for several kinds of command; the other runs a table of faulty scripts and compares
 * whole messages. Nothing is played, so only the reading of the text is under test.
 */
#include "sim/sim_script.h"

#include <gtest/gtest.h>

using halfway::sim::Command;
using halfway::sim::ParseScript;

TEST(SimScript, ReadsEveryCommand) {
    const auto s = ParseScript(
        "; a comment\n"
        "left up\n"
        "  right   left   ; trailing comment\n"
        "stick left 0.5 -1\n"
        "\n"
        "frames 3\r\n"
        "wait 0.25\n"
        "key escape\n"
        "undo\nrestart\nsettle\ndump",
        "s.sim");
    ASSERT_TRUE(s) << s.error;
    // Twelve lines less a comment and a blank one. The check is fatal because the indexes below go
    // up to 9.
    ASSERT_EQ(s.commands.size(), 10u);
    EXPECT_EQ(s.commands[0].kind, Command::Kind::Push);
    EXPECT_TRUE(s.commands[0].left);
    EXPECT_EQ(s.commands[0].value, (engine::Vec2{0, 1}));
    EXPECT_FALSE(s.commands[1].left);
    EXPECT_EQ(s.commands[1].value, (engine::Vec2{-1, 0}));
    EXPECT_EQ(s.commands[1].line, 3);
    EXPECT_EQ(s.commands[2].kind, Command::Kind::Stick);
    EXPECT_EQ(s.commands[2].value, (engine::Vec2{0.5f, -1}));
    // This line ends in \r\n, and the carriage return must not become part of the number.
    EXPECT_EQ(s.commands[3].frames, 3);
    EXPECT_FLOAT_EQ(s.commands[4].seconds, 0.25f);
    EXPECT_EQ(s.commands[5].key, "escape");
    EXPECT_EQ(s.commands[9].kind, Command::Kind::Dump);
}

TEST(SimScript, RefusesBadLinesWithTheirPlace) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c : {
             // Columns count from 1, indentation included. A missing word is placed just past the
             // last one given: 'tap 10' fills six columns, so its error points at 7. 1e30 reads as
             // a number and fails on range, while inf and nan are refused as numbers.
             Case{"jump",
                  "s.sim:1:1: unknown command 'jump': use left, right, stick, frames, wait, key, pad, tap, "
                  "drag, accept, undo, restart, settle, reload, relaunch or dump"},
             Case{"pad jump",
                  "s.sim:1:5: unknown pad button 'jump': use start, back, south, east, west, "
                  "north, dpup, dpdown, dpleft, dpright, lb, rb, lt, rt, ls or rs"},
             Case{"tap 10", "s.sim:1:7: 'tap' needs more: write 'tap X Y'"},
             Case{"drag 1 2 3 4 0", "s.sim:1:14: '0' is not a frame count from 1 to 100000"},
             Case{"left\n", "s.sim:1:5: 'left' needs more: write 'left up|down|left|right'"},
             Case{"left north", "s.sim:1:6: unknown direction 'north': use up, down, left or right"},
             Case{"dump\n  right up up", "s.sim:2:12: unexpected 'up': write 'right up|down|left|right'"},
             Case{"stick middle 1 0", "s.sim:1:7: unknown hand 'middle': use left or right"},
             Case{"stick left x 0", "s.sim:1:12: 'x' is not a number"},
             // Beyond a pad's range a hand would cross several cells in one step.
             Case{"stick left 5 0", "s.sim:1:12: '5' is outside the stick's range: give each axis from -1 to 1"},
             Case{"stick right 0 -1.01",
                  "s.sim:1:15: '-1.01' is outside the stick's range: give each axis from -1 to 1"},
             Case{"stick left 1e30 0", "s.sim:1:12: '1e30' is outside the stick's range: give each axis from -1 to 1"},
             Case{"stick left inf 0", "s.sim:1:12: 'inf' is not a number"},
             Case{"stick left 0 nan", "s.sim:1:14: 'nan' is not a number"},
             Case{"frames -1", "s.sim:1:8: '-1' is not a frame count from 0 to 10000000"},
             Case{"frames 2.5", "s.sim:1:8: '2.5' is not a frame count from 0 to 10000000"},
             Case{"wait nan", "s.sim:1:6: 'nan' is not a number of seconds from 0 to 100000"},
             Case{"undo now", "s.sim:1:6: unexpected 'now': write 'undo'"},
         }) {
        const auto s = ParseScript(c.script, "s.sim");
        EXPECT_FALSE(s) << c.script;
        EXPECT_EQ(s.error, c.error);
        EXPECT_TRUE(s.commands.empty());
    }
}
