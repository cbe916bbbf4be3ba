// The pause menu through the whole game scene: opening it from keys, pads
// and taps, what it holds while open, its navigation and buttons, the dead
// zone, and rebinding a control.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "board/game_context.h"
#include "common/game_session.h"
#include "common/quiet_log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "input/generic_pause_menu_controller.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

using Json = nlohmann::json;

// Plays the whole game through text scripts and reads the result back as JSON. Each test starts
// with the first level on the board and the menu closed. Each dump is parsed afresh, so a value
// taken before a Run() can be compared with one taken after it.
class Menu : public testing::Test {
protected:
    // The accept leaves the title, and the 1.2 s wait lets the first level slide in before a test
    // presses anything.
    Menu() : session_(std::vector<halfway::LevelData>{test::MeetingRoom("A"), test::MeetingRoom("B")}) {
        Run("wait 1\naccept\nwait 1.2");
    }

    // A parse error fails the test with the parser's message, but ASSERT returns from this helper
    // alone: the test body goes on to its next line.
    void Run(std::string_view script) {
        const auto parsed = halfway::sim::ParseScript(script, "menu-test");
        ASSERT_TRUE(parsed) << parsed.error;
        for (const auto& c : parsed.commands) session_.Run(c);
    }
    Json Dump() { return Json::parse(session_.DumpState()); }
    // Returns a copy, since the parsed dump is a temporary. A key that is not there reads as null,
    // so comparing it with a value fails and get<>() throws.
    Json State() { return Dump()["game"]["menu"]; }
    // Needs a level on the board: on the title the dump has no hands and get<int>() throws.
    int LeftX() { return Dump()["hands"]["left"]["pos"][0].get<int>(); }
    Json Button(const std::string& name) { return State()["buttons"][name]; }

    test::QuietLog quiet_;
    halfway::sim::Session session_;
};

TEST_F(Menu, OpensAndClosesFromKeysPadAndTap) {
    struct Way {
        const char* open;
        const char* close;
    };
    // The three ways share one session, so each close has to work for the next open to start from
    // a closed menu.
    for (const Way& w :
         {Way{"key escape", "key escape"}, Way{"pad back", "pad east"}, Way{"tap 1132 52", "key enter"}}) {
        SCOPED_TRACE(w.open);
        Run(w.open);
        EXPECT_TRUE(State()["open"].get<bool>());
        EXPECT_TRUE(State()["menuIsOpen"].get<bool>());
        EXPECT_EQ(State()["selected"], "Resume");
        Run(w.close);  // "key enter" presses the selected resume button
        EXPECT_FALSE(State()["open"].get<bool>());
        EXPECT_FALSE(halfway::GameContext::Of(session_.Backend().GetScene()).genericPauseMenuController.menuIsOpen);
    }
}

// Start and Enter both mean accept on the title, yet here Enter submits the selected Resume. The
// press that closes the menu must not also start the level, so the hands have to be missing until
// a later Start.
TEST_F(Menu, TheTitlesAcceptWaitsWhileTheMenuIsOpen) {
    Run("relaunch\nwait 1\nkey escape\npad start\nkey enter\nframes 3");
    EXPECT_EQ(Dump().count("hands"), 0u) << "no level started behind the menu";
    EXPECT_FALSE(State()["open"].get<bool>()) << "Enter pressed resume";
    Run("pad start\nframes 2\nwait 1.2");
    EXPECT_EQ(Dump().count("hands"), 1u);
}

TEST_F(Menu, HoldsTheHandsAndTheUndoListWhileOpen) {
    Run("key d\nframes 2");
    const int moved = LeftX();
    const auto snapshots = Dump()["snapshots"].get<int>();
    // D, E and a scripted move are all tried against the open menu. The snapshot count is compared
    // too, because a move followed by its undo would leave the position unchanged.
    Run("key escape\nkey d\nkey e\nleft right\nframes 2");
    EXPECT_EQ(LeftX(), moved);
    EXPECT_EQ(Dump()["snapshots"].get<int>(), snapshots);
    // Exactly one step: a press made while the menu was open must not be saved up and played after
    // it closes.
    Run("key escape\nkey d\nframes 2");
    EXPECT_EQ(LeftX(), moved + 1) << "back to play once closed";
}

// Down from KeyBindings would meet the level select button, which is locked until the game is
// complete. Left of HideControls is the skip button, and Enter on it makes the stored level 1
// within the 2.5 s wait.
TEST_F(Menu, NavigationSkipsTheLockedLevelSelectAndSubmits) {
    Run("key escape\nkey rightArrow");
    EXPECT_EQ(State()["selected"], "KeyBindings");
    EXPECT_FALSE(Button("LevelSelectButton")["interactable"].get<bool>());
    EXPECT_EQ(Button("LevelSelectButton")["label"], "<size=30>complete game to unlock level select</size>");
    Run("key downArrow");
    EXPECT_EQ(State()["selected"], "HideControls") << "the locked button is passed over";
    Run("key leftArrow\nkey enter\nwait 2.5");
    EXPECT_FALSE(State()["open"].get<bool>()) << "skip closes the menu";
    EXPECT_EQ(Dump()["game"]["prefs"]["currentLevel"]["int"], 1) << "and the level counts as done";
}

// Seven presses down reach Particles; an eighth reaches Quit on the desktop and has nowhere to go
// in a web page. The hidden Quit button stays in the dump with shown set to false, so that flag is
// checked and not the key's presence.
TEST_F(Menu, InAWebPageThereIsNoQuitButtonToReach) {
    for (const bool inBrowser : {false, true}) {
        SCOPED_TRACE(inBrowser ? "in a web page" : "on the desktop");
        // Set before the reload, so that the scene already finds the right platform when it loads.
        session_.Backend().GetPlatform().SetInBrowser(inBrowser);
        // Resume, then down the left column and the sliders to the bottom row, and once more.
        Run("reload\nwait 1\naccept\nwait 1.2\nkey escape");
        for (int i = 0; i < 8; ++i) Run("key downArrow");
        EXPECT_EQ(State()["selected"], inBrowser ? "Particles" : "Quit");
        EXPECT_EQ(Button("Quit")["shown"].get<bool>(), !inBrowser);
        Run("key escape");
    }
}

TEST_F(Menu, SkipIsOfferedOnlyOnceALevelHasSlidIn) {
    Run("key escape");
    EXPECT_TRUE(Button("SkipLevel")["interactable"].get<bool>());
    // Four steps right by the left hand and one step left by the right hand bring the hands
    // together, which completes the level.
    Run("key escape\nleft right\nleft right\nleft right\nright left\nleft right\nframes 2");
    ASSERT_TRUE(Dump()["complete"].get<bool>());
    Run("key escape");
    EXPECT_FALSE(Button("SkipLevel")["interactable"].get<bool>()) << "not on the success screen";
}

TEST_F(Menu, TheDeadZoneSliderSetsTheHandsDeadZoneAtOnce) {
    Run("key escape");
    // Six presses down from Resume reach the slider; the assert guards that count, as another row
    // above it would shift the selection.
    for (int i = 0; i < 6; ++i) Run("key downArrow");
    ASSERT_EQ(State()["selected"], "DeadZone");
    Run("key rightArrow");
    EXPECT_NEAR(State()["deadzone"].get<double>(), 0.285, 1e-5);
    // Copied out of the temporary dump. The change itself writes the line, so it has to be the
    // last entry.
    const auto log = Dump()["log"];
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Setting Value To: 0.285");
    // Its range starts above 0: a stick at rest drifts a little.
    for (int i = 0; i < 12; ++i) Run("key leftArrow");
    EXPECT_NEAR(State()["deadzone"].get<double>(), 0.05, 1e-5);
}

// The panel opens on LeftUpSlot0 and three presses down reach LeftRightSlot0. Enter starts the
// capture, the next key becomes the binding, and the 0.2 s wait lets the capture end before the
// result is read.
TEST_F(Menu, ARebindTakesEffectAtOnceAndEscapeCancelsACapture) {
    Run("key escape\nkey rightArrow\nkey enter");
    EXPECT_EQ(State()["selected"], "LeftUpSlot0");
    Run("key downArrow\nkey downArrow\nkey downArrow");
    ASSERT_EQ(State()["selected"], "LeftRightSlot0");
    Run("key enter\nkey l\nwait 0.2");
    EXPECT_EQ(State()["bindings"]["LeftRight"][0], "L");
    EXPECT_EQ(Button("LeftRightSlot0")["label"], "L");
    // A capture cancelled with Escape keeps the binding and the panel.
    Run("key enter\nkey escape\nwait 0.2");
    EXPECT_EQ(State()["bindings"]["LeftRight"][0], "L");
    EXPECT_TRUE(State()["open"].get<bool>());
    // The cancelled capture used up its own Escape, so two more are needed: one leaves the
    // bindings panel, the other closes the menu.
    Run("key escape\nkey escape\nframes 2");
    ASSERT_FALSE(State()["open"].get<bool>());
    const int x = LeftX();
    Run("key d\nframes 2");
    EXPECT_EQ(LeftX(), x) << "D no longer moves the left hand";
    Run("key l\nframes 2");
    EXPECT_EQ(LeftX(), x + 1);
}

TEST_F(Menu, TheGamepadUndoesThroughItsOwnButtonAndEOnlyOnce) {
    Run("left right\nleft right");
    const int x = LeftX();
    // Two steps right put the hand at x; the pad takes it to x - 1 and E to x - 2, where it began.
    Run("pad west");
    EXPECT_EQ(LeftX(), x - 1);
    Run("key e");
    EXPECT_EQ(LeftX(), x - 2) << "one undo per press, not two";
}

TEST_F(Menu, AHintNamesTheNextStepAndTheGameHearsNothingOfTheSearch) {
    Run("left right\nleft right");
    // Taken before the menu opens, so the sound count compared later covers opening it, pressing
    // Hint and the search.
    const Json before = Dump();
    Run("key escape");
    for (int i = 0; i < 7; ++i) Run("key downArrow");
    Run("key leftArrow");
    ASSERT_EQ(State()["selected"], "Hint");
    ASSERT_TRUE(Button("Hint")["interactable"].get<bool>());
    Run("key enter\nframes 1");
    const Json after = Dump();
    EXPECT_FALSE(State()["open"].get<bool>());
    EXPECT_EQ(after["hands"], before["hands"]) << "the live board is untouched";
    EXPECT_FALSE(after["complete"].get<bool>()) << "the search's meeting reached nobody";
    EXPECT_EQ(after["game"]["audio"]["played"].size(), before["game"]["audio"]["played"].size() + 0u)
        << "no sound of the search was heard";
    auto& scene = session_.Backend().GetScene();
    const engine::SceneObject* text = scene.Find("HintText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->ActiveSelf());
    EXPECT_EQ(text->GetComponent<engine::TextLabel>()->text, "hint: move the left hand right");
    Run("wait 5.1");
    EXPECT_FALSE(text->ActiveSelf());
}

TEST_F(Menu, SwitchesForParticlesAndBackgroundMotionAreStored) {
    Run("key escape");
    for (int i = 0; i < 7; ++i) Run("key downArrow");
    ASSERT_EQ(State()["selected"], "Particles");
    Run("key enter");
    // A switch that is off is stored as a key, and turning it on again removes the key, so a
    // missing key means on.
    EXPECT_TRUE(Dump()["game"]["prefs"].contains("particlesDisabled"));
    EXPECT_EQ(Button("Particles")["label"], "particles: off");
    Run("key rightArrow\nkey enter");
    EXPECT_EQ(Dump()["game"]["prefs"]["backgroundAnimDisabled"]["int"], 1);
    EXPECT_EQ(Button("BackgroundMotion")["label"], "background: still");
    Run("key enter\nkey leftArrow\nkey enter");
    EXPECT_FALSE(Dump()["game"]["prefs"].contains("backgroundAnimDisabled"));
    EXPECT_FALSE(Dump()["game"]["prefs"].contains("particlesDisabled"));
}

TEST_F(Menu, TheVibrationSwitchShowsWhereTheDeviceVibratesAndIsStored) {
    const struct {
        bool inBrowser;
        bool canVibrate;
        const char* below;  // what one press down from the bottom row reaches
    } cases[] = {{false, false, "Quit"}, {true, false, "Particles"}, {true, true, "Vibration"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "browser " << c.inBrowser << ", vibrates " << c.canVibrate);
        session_.Backend().GetPlatform().SetInBrowser(c.inBrowser);
        session_.Backend().GetPlatform().SetCanVibrate(c.canVibrate);
        Run("reload\nwait 1\naccept\nwait 1.2\nkey escape");
        // Unlike Quit, this button is missing from the dump altogether where it does not apply.
        EXPECT_EQ(State()["buttons"].contains("Vibration"), c.canVibrate);
        for (int i = 0; i < 8; ++i) Run("key downArrow");
        EXPECT_EQ(State()["selected"], c.below);
        if (c.canVibrate) {
            EXPECT_EQ(Button("Vibration")["label"], "vibration: on");
            Run("key enter");
            EXPECT_EQ(Dump()["game"]["prefs"]["vibrationDisabled"]["int"], 1);
            EXPECT_EQ(Button("Vibration")["label"], "vibration: off");
            Run("key escape\nreload\nwait 1\naccept\nwait 1.2\nkey escape");
            EXPECT_EQ(Button("Vibration")["label"], "vibration: off") << "kept across a reload";
            // Reopening the menu selects Resume again, so the way down is walked a second time
            // before the switch is turned back on.
            for (int i = 0; i < 8; ++i) Run("key downArrow");
            Run("key enter");
            EXPECT_FALSE(Dump()["game"]["prefs"].contains("vibrationDisabled"));
        }
        Run("key escape");
    }
}

// The page going to the background mid-level opens the menu, so the player
// comes back to it; on the title there is nothing to pause.
TEST_F(Menu, HidingThePageMidLevelOpensTheMenu) {
    engine::Scene& scene = session_.Backend().GetScene();
    scene.ApplicationPause(true);
    // Read without running a frame: the pause call itself has to open the menu.
    EXPECT_TRUE(State()["open"].get<bool>());
    EXPECT_TRUE(halfway::GameContext::Of(scene).genericPauseMenuController.menuIsOpen) << "the hands are held";
    scene.ApplicationPause(false);
    Run("frames 2");
    EXPECT_TRUE(State()["open"].get<bool>()) << "still there when the page is back";
    Run("key escape\nrelaunch\nwait 1");
    // Asks for the scene again after the relaunch instead of relying on the reference taken before
    // it.
    session_.Backend().GetScene().ApplicationPause(true);
    Run("frames 2");
    EXPECT_FALSE(State()["open"].get<bool>());
}

TEST_F(Menu, NoHintInSpeedrunMode) {
    // Set in the middle of a level with no reload: the hint button follows it at the next opening.
    session_.Backend().Prefs().SetInt("spdrn", 1);
    Run("key escape\nframes 1");
    EXPECT_FALSE(Button("Hint")["interactable"].get<bool>());
}

}  // namespace
