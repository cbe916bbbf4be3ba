/*
 * Checks how binding paths are split into a layout and a control, compared with each other, and
 * turned into labels. Parsing is strict and reports bad text as an empty optional, while the label
 * function accepts the same kind of text and hands it back unchanged. Each table row is one input
 * with its expected result, and the failing text is printed with the failure.
 */
#include "engine/input/control_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/input/control_names.h"

using engine::NameStyle;
using engine::ParseControlPath;
using engine::ReadableControlName;

TEST(InputControlPath, ParsesLayoutAndControlAndRefusesMalformedText) {
    struct Case {
        const char* text;
        std::optional<std::pair<const char*, const char*>> parsed;
    };
    // The first slash after the bracket ends the layout; later ones stay in the control, so
    // dpad/up is one control, but no segment may be empty.
    const Case cases[] = {
        {"<Gamepad>/leftStick", {{"Gamepad", "leftStick"}}},
        {"<Keyboard>/e", {{"Keyboard", "e"}}},
        {"<Keyboard>/1", {{"Keyboard", "1"}}},
        {"<Gamepad>/dpad/up", {{"Gamepad", "dpad/up"}}},
        {"<Joystick>/trigger", {{"Joystick", "trigger"}}},  // unknown layouts parse; they match nothing
        {"", std::nullopt},
        {"<Keyboard>", std::nullopt},
        {"<Keyboard>/", std::nullopt},
        {"<>/e", std::nullopt},
        {"Keyboard/e", std::nullopt},
        {"<Keyboard/e", std::nullopt},
        {"<Keyboard>e", std::nullopt},
        {"<Gamepad>/dpad//up", std::nullopt},
        {"<Gamepad>/dpad/", std::nullopt},
        {" <Keyboard>/e", std::nullopt},
        {"<Key board>/e", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseControlPath(c.text);
        ASSERT_EQ(parsed.has_value(), c.parsed.has_value()) << c.text;
        if (!parsed) continue;
        // Reached only when both sides hold a value, so c.parsed can be dereferenced.
        EXPECT_EQ(parsed->layout, c.parsed->first) << c.text;
        EXPECT_EQ(parsed->control, c.parsed->second) << c.text;
        EXPECT_EQ(parsed->ToString(), c.text);
    }
}

TEST(InputControlPath, SamePathIgnoresCaseButNotTheControl) {
    EXPECT_TRUE(engine::SamePath("<keyboard>/E", "<Keyboard>/e"));
    EXPECT_FALSE(engine::SamePath("<Keyboard>/e", "<Keyboard>/r"));
    EXPECT_FALSE(engine::SamePath("<Keyboard>/e", "<Gamepad>/e"));
    // Two empty paths count as the same, although ParseControlPath refuses an empty one.
    EXPECT_TRUE(engine::SamePath("", ""));
}

TEST(InputControlNames, ReadsBindingPathsAsPlayersSeeThem) {
    struct Case {
        const char* path;
        const char* withDevice;
        const char* omitted;
    };
    // Capitals and slashes split words, so leftStick/x reads Left Stick X. A layout written in
    // lower case still shows as Gamepad.
    const Case cases[] = {
        {"<Keyboard>/e", "E [Keyboard]", "E"},
        {"<Keyboard>/space", "Space [Keyboard]", "Space"},
        {"<Keyboard>/leftArrow", "Left Arrow [Keyboard]", "Left Arrow"},
        {"<Keyboard>/1", "1 [Keyboard]", "1"},
        {"<Keyboard>/f12", "F12 [Keyboard]", "F12"},
        {"<Gamepad>/leftStick", "Left Stick [Gamepad]", "Left Stick"},
        {"<Gamepad>/start", "Start [Gamepad]", "Start"},
        {"<Gamepad>/buttonSouth", "Button South [Gamepad]", "Button South"},
        {"<Gamepad>/dpad/up", "D-Pad Up [Gamepad]", "D-Pad Up"},
        {"<Gamepad>/leftStick/x", "Left Stick X [Gamepad]", "Left Stick X"},
        {"<Mouse>/leftButton", "Left Button [Mouse]", "Left Button"},
        {"<gamepad>/start", "Start [Gamepad]", "Start"},
        {"", "", ""},
        {"not a path", "not a path", "not a path"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadableControlName(c.path), c.withDevice) << c.path;
        EXPECT_EQ(ReadableControlName(c.path, NameStyle::OmitDevice), c.omitted) << c.path;
    }
}
