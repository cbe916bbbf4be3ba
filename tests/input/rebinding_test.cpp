// A binding the player sets is the binding for that action everywhere it
// acts; a control another action holds is refused with a message, and the
// menu keeps a key and a pad button.
#include <gtest/gtest.h>

#include <string>

#include "common/game_session.h"
#include "engine/ui/text_label.h"

namespace {

using Json = nlohmann::json;

// Plays a game of two levels and works the menu by tapping its objects by name. A slot is named
// after its action and a number, such as UndoSlot0, and a binding is read back by its display
// name, such as Q.
class Rebinding : public testing::Test {
protected:
    Rebinding() : game_({test::MeetingRoom("A"), test::MeetingRoom("B")}) { game_.Run("wait 1\naccept\nwait 1.2"); }

    void OpenBindings() {
        game_.TapOn("MenuButton");
        game_.TapOn("KeyBindings");
    }
    // One Escape leaves the bindings panel and the next closes the menu, even once Menu is bound
    // to another key. No capture may be running, as it would use up an Escape.
    void CloseMenu() { game_.Run("key escape\nkey escape\nframes 2"); }
    // Captures `press` (a script line) into a slot, the bindings panel open.
    void Capture(const std::string& slot, const std::string& press) {
        // The slot's tap starts the capture and the wait gives it time to end. A refused press
        // leaves it waiting.
        game_.TapOn(slot);
        game_.Run(press + "\nwait 0.2");
    }
    void Rebind(const std::string& slot, const std::string& press) {
        OpenBindings();
        Capture(slot, press);
        CloseMenu();
    }
    Json Binding(const char* action, int slot) { return game_.Menu()["bindings"][action][slot]; }
    int LeftX() { return game_.Dump()["hands"]["left"]["pos"][0].get<int>(); }
    bool Waiting() { return game_.Find("WaitingForInput")->ActiveSelf(); }
    // Takes the label from the object or one below it. A missing object, a missing label and an
    // empty one look the same: an empty string.
    std::string Text(const char* name) {
        const engine::SceneObject* o = game_.Find(name);
        const engine::TextLabel* l = o ? o->GetComponentInChildren<engine::TextLabel>() : nullptr;
        return l ? l->text : "";
    }

    test::GameSession game_;
};

TEST_F(Rebinding, TheOldKeyStopsAndTheNewOneActs) {
    Rebind("UndoSlot0", "key q");
    Rebind("RestartSlot0", "key t");
    Rebind("MuteSlot0", "key n");
    Rebind("MenuSlot0", "key p");
    ASSERT_EQ(Binding("Undo", 0), "Q");

    const int start = LeftX();
    // Two steps right, then E does nothing: start + 2. Q undoes one step for start + 1, R changes
    // nothing, and T brings the hand back to start.
    game_.Run("left right\nleft right\nkey e\nframes 2");
    EXPECT_EQ(LeftX(), start + 2) << "E no longer undoes";
    game_.Run("key q\nframes 2");
    EXPECT_EQ(LeftX(), start + 1);
    game_.Run("key r\nframes 2");
    EXPECT_EQ(LeftX(), start + 1) << "R no longer restarts";
    game_.Run("key t\nframes 2");
    EXPECT_EQ(LeftX(), start);

    game_.Run("key m\nframes 2");
    EXPECT_FALSE(game_.Dump()["game"]["audio"]["muted"].get<bool>()) << "M no longer mutes";
    game_.Run("key n\nframes 2");
    EXPECT_TRUE(game_.Dump()["game"]["audio"]["muted"].get<bool>());

    game_.Run("key escape\nframes 2");
    EXPECT_FALSE(game_.Menu()["open"].get<bool>()) << "Escape no longer opens the menu";
    game_.Run("key p\nframes 2");
    EXPECT_TRUE(game_.Menu()["open"].get<bool>());
    game_.Run("key p\nframes 2");
    EXPECT_FALSE(game_.Menu()["open"].get<bool>());

    // Going on from the success screen follows its binding too.
    Rebind("AcceptSlot0", "key g");
    // The second slot is rebound too, so that neither Enter nor Space is left to go on.
    Rebind("AcceptSlot1", "key h");
    EXPECT_EQ(game_.Menu()["bindings"]["Accept"], Json({"G", "H"}));
    game_.Run(test::kMeet);
    game_.Run("wait 2.5\nkey enter\nkey space\nframes 3");
    EXPECT_EQ(game_.Dump()["game"]["currentLevel"], 0) << "Enter and Space no longer go on";
    game_.Run("key g\nframes 3\nwait 1.2");
    EXPECT_EQ(game_.Dump()["game"]["currentLevel"], 1);
}

// A script's `undo` and `restart` lines press what the player bound, so a
// script written down after a rebinding still does what it says.
TEST_F(Rebinding, ScriptUndoAndRestartFollowTheBinding) {
    Rebind("UndoSlot0", "key q");
    Rebind("RestartSlot0", "key t");
    const int start = LeftX();
    // Two steps and one undo give start + 1; had the script pressed E itself, the hand would still
    // be at start + 2.
    game_.Run("left right\nleft right\nundo\nframes 2");
    EXPECT_EQ(LeftX(), start + 1);
    game_.Run("restart\nframes 2");
    EXPECT_EQ(LeftX(), start);
}

TEST_F(Rebinding, AControlAnotherActionHoldsIsRefused) {
    OpenBindings();
    game_.TapOn("LeftUpSlot0");
    game_.Run("key e\nwait 0.2");
    EXPECT_EQ(Binding("LeftUp", 0), "W") << "E is undo's";
    EXPECT_TRUE(Waiting()) << "the capture waits for another";
    EXPECT_EQ(Text("Message"), "Input in use, try another button");
    // The capture goes on after a refusal, so the next input is tried without tapping the slot
    // again.
    game_.Run("stick left 0 1\nframes 3\nstick left 0 0\nwait 0.2");
    EXPECT_EQ(Binding("LeftUp", 0), "W") << "the pad's sticks move the hands";
    game_.Run("key i\nwait 0.2");
    EXPECT_EQ(Binding("LeftUp", 0), "I");
    EXPECT_FALSE(Waiting());

    game_.TapOn("MenuSlot0");
    game_.Run("key enter\nwait 0.2");
    EXPECT_EQ(Binding("Menu", 0), "Escape") << "Enter goes on";
    // The refused Enter left the capture open. This Escape ends it, so that the two in CloseMenu()
    // reach the panel and the menu.
    game_.Run("key escape\nwait 0.2");
    CloseMenu();

    // One press, one action: E undoes and the hand does not also move.
    const int y = game_.Dump()["hands"]["left"]["pos"][1].get<int>();
    // LeftUp was offered E above. Had it been taken, E would move the hand up as well as undo, and
    // y would change.
    game_.Run("left right\nkey e\nframes 2");
    EXPECT_EQ(game_.Dump()["hands"]["left"]["pos"][1], y);
    EXPECT_EQ(game_.Dump()["snapshots"], 2);
}

// Slot 0 accepts a key and slot 1 a pad button; the wrong sort is passed over and the capture goes
// on waiting for another.
TEST_F(Rebinding, TheMenuKeepsAKeyAndAPadButton) {
    OpenBindings();
    game_.TapOn("MenuSlot0");
    game_.Run("pad lb\nwait 0.2");
    EXPECT_TRUE(Waiting()) << "a pad button does not go in the key's slot";
    game_.Run("key p\nwait 0.2");
    EXPECT_EQ(Binding("Menu", 0), "P");
    game_.TapOn("MenuSlot1");
    game_.Run("key k\nwait 0.2");
    EXPECT_TRUE(Waiting()) << "nor a key in the pad's";
    game_.Run("pad lb\nwait 0.2");
    EXPECT_EQ(Binding("Menu", 1), "Left Shoulder");
    CloseMenu();
    game_.Run("pad lb");
    EXPECT_TRUE(game_.Menu()["open"].get<bool>());
}

// The order matters: E is free once Undo has Q, LeftUp takes it, and Undo cannot have it back
// until LeftUp is reset to W. The refusal shows in the panel's status line, not in the message a
// capture uses.
TEST_F(Rebinding, AResetToADefaultAnotherActionTookIsRefused) {
    OpenBindings();
    Capture("UndoSlot0", "key q");
    Capture("LeftUpSlot0", "key e");  // free now
    ASSERT_EQ(Binding("LeftUp", 0), "E");
    game_.TapOn("UndoReset0");
    EXPECT_EQ(Binding("Undo", 0), "Q");
    EXPECT_EQ(Text("KeyBindingsStatus"), "Input in use, try another button");
    game_.TapOn("LeftUpReset0");
    game_.TapOn("UndoReset0");
    EXPECT_EQ(Binding("LeftUp", 0), "W");
    EXPECT_EQ(Binding("Undo", 0), "E");
}

}  // namespace
