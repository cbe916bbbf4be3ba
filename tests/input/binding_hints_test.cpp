// The hints follow the device last used, touch included, and name the
// player's current bindings.
#include <gtest/gtest.h>

#include <string>

#include "common/game_session.h"
#include "engine/ui/text_label.h"
#include "input/binding_hint.h"
#include "input/pause_menu.h"

namespace {

// A test body begins after the opening wait and before any input, so the first hints it reads are
// the ones a player sees without having used a device.
class BindingHints : public testing::Test {
protected:
    BindingHints() : game_({test::MeetingRoom("A"), test::MeetingRoom("B")}) { game_.Run("wait 1"); }

    // The control hints under the board that show now.
    std::string Row() {
        // Rows that show are joined with " + ", so two rows on at once give a text that matches no
        // expectation, instead of one row hiding the other.
        std::string shown;
        for (const char* name : {"KeyboardHints", "GamepadHints", "TouchHints"}) {
            const engine::SceneObject* o = game_.Find(name);
            if (o && o->ActiveSelf())
                shown += (shown.empty() ? "" : " + ") + o->GetComponent<engine::TextLabel>()->text;
        }
        return shown;
    }
    std::string Text(const char* name) { return game_.Find(name)->GetComponentInChildren<engine::TextLabel>()->text; }
    // As the menu shows it, opened without touching a device.
    std::string MuteButton() {
        halfway::PauseMenu& menu = *game_.Scene().FindComponents<halfway::PauseMenu>().front();
        menu.Open();
        const std::string label = game_.Button("Mute")["label"];
        menu.Close();
        return label;
    }

    test::GameSession game_;
};

TEST_F(BindingHints, FollowTheDeviceLastUsed) {
    EXPECT_EQ(Text("MuteHint"), "press M to mute");
    game_.Run("accept\nwait 1.2");  // a tap
    EXPECT_EQ(Row(), "drag a stick to walk its hand   tap undo or restart");
    EXPECT_EQ(Text("MuteHint"), "tap menu to mute");
    EXPECT_EQ(MuteButton(), "mute");

    game_.Run("key d\nframes 1");
    EXPECT_EQ(Row(), "WASD left hand   \u2190\u2191\u2193\u2192 right hand   E undo   R restart");
    EXPECT_EQ(Text("MuteHint"), "press M to mute");
    EXPECT_EQ(MuteButton(), "mute: M");

    game_.Run("pad west\nframes 1");
    EXPECT_EQ(Row(), "sticks walk the hands   X undo   Y restart");
    EXPECT_EQ(Text("MuteHint"), "press RB to mute");
    EXPECT_EQ(MuteButton(), "mute: RB");
    // RB is the pad's mute binding, so this press really mutes: the label flips from "mute: RB" to
    // "unmute: RB" while the device stays the same.
    game_.Run("pad rb\nframes 1");
    EXPECT_EQ(MuteButton(), "unmute: RB");
    EXPECT_EQ(Text("MuteHint"), "press RB to unmute");
}

TEST_F(BindingHints, NameTheCurrentBindings) {
    // Escape opens the menu, the right arrow moves from resume to the key bindings button, and
    // enter opens its panel with LeftUpSlot0 selected.
    game_.Run("accept\nwait 1.2\nkey escape\nkey rightArrow\nkey enter");
    ASSERT_EQ(game_.Menu()["selected"], "LeftUpSlot0");
    game_.Run("key enter\nkey i\nwait 0.2");  // left hand up: I
    // Slot 0 takes the keyboard binding and slot 1 the pad's, so undo ends as Q in the keyboard
    // row and LB in the gamepad row.
    game_.TapOn("UndoSlot0");
    game_.Run("key q\nwait 0.2");
    game_.TapOn("UndoSlot1");
    game_.Run("pad lb\nwait 0.2");
    game_.TapOn("MuteSlot0");
    // The two escapes leave the panel and then the menu; the d then counts as play on the
    // keyboard, so its row is the one read.
    game_.Run("key f1\nwait 0.2\nkey escape\nkey escape\nframes 2\nkey d\nframes 1");
    EXPECT_EQ(Row(), "IASD left hand   \u2190\u2191\u2193\u2192 right hand   Q undo   R restart");
    EXPECT_EQ(MuteButton(), "mute: F1");
    game_.Run("pad north\nframes 1");
    EXPECT_EQ(Row(), "sticks walk the hands   LB undo   Y restart");
}

TEST(HintName, ShortNamesOnEveryDevice) {
    // A path names a face button by its place and the hint by its letter: buttonWest reads X,
    // buttonNorth reads Y.
    const std::pair<const char*, const char*> cases[] = {
        {"<Keyboard>/w", "W"},
        {"<Keyboard>/upArrow", "\u2191"},
        {"<Keyboard>/enter", "Enter"},
        {"<Keyboard>/numpad8", "Numpad8"},
        {"<Gamepad>/buttonWest", "X"},
        {"<Gamepad>/buttonNorth", "Y"},
        {"<Gamepad>/rightShoulder", "RB"},
        {"<Gamepad>/select", "Back"},
        {"<Gamepad>/dpad/up", "D-Pad Up"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(halfway::HintName(path), name) << path;
}

}  // namespace
