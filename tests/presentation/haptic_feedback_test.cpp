/*
 * Checks which game events make the device vibrate and what silences them. The fixture puts one
 * component into a headless scene, raises sound and restart events through the scene's
 * GameContext, and reads back the vibrations the null platform recorded. That record keeps growing
 * during a test, so checks compare its size before and after, or its last entry. The last test
 * adds no component itself and plays a scripted level in a full session instead.
 */
#include "presentation/haptic_feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_effects.h"
#include "board/game_context.h"
#include "common/quiet_log.h"
#include "engine/headless/headless_backend.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"
#include "undo/step_stack.h"

using halfway::HapticFeedback;
using halfway::SFX;
using Pattern = std::vector<int>;

namespace {

// Copies the span into a vector so that it can be compared with the platform's recorded patterns.
Pattern Of(std::span<const int> p) { return {p.begin(), p.end()}; }

class Haptics : public testing::Test {
protected:
    // The tests raise events without stepping a frame first, so the component has to be listening
    // as soon as it is added.
    Haptics() {
        platform().SetCanVibrate(true);
        haptics = &app.GetScene().CreateObject("HapticFeedback").AddComponent<HapticFeedback>();
    }
    engine::NullPlatform& platform() { return app.GetPlatform(); }

    engine::HeadlessBackend app;
    HapticFeedback* haptics = nullptr;
};

TEST_F(Haptics, BuzzesForARefusalACutATrappedBaseAndTheMeetingOnly) {
    const struct {
        SFX sound;
        Pattern felt;  // empty: nothing
    } cases[] = {
        {SFX::handNotMove, Of(HapticFeedback::kRefused)},
        {SFX::armCut, Of(HapticFeedback::kCut)},
        {SFX::endingClap, Of(HapticFeedback::kMeeting)},
        {SFX::handMove, {}},
        {SFX::blockPush, {}},
        {SFX::armDisappear, {}},
        {SFX::doorOpen, {}},
        {SFX::undo, {}},
        {SFX::restart, {}},
        {static_cast<SFX>(99), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sound));
        // The count is taken anew for each sound because earlier cases have already left entries
        // in the record.
        const std::size_t before = platform().Vibrations().size();
        halfway::GameContext::Of(app.GetScene()).soundEffects.PlaySFX.Raise(c.sound);
        if (c.felt.empty()) {
            EXPECT_EQ(platform().Vibrations().size(), before);
        } else {
            // This must be an ASSERT: back() on an empty record would be undefined behaviour.
            ASSERT_EQ(platform().Vibrations().size(), before + 1);
            EXPECT_EQ(platform().Vibrations().back(), c.felt);
        }
    }
    // A forced restart arrives through the step stack's own event and not as a sound, so it cannot
    // be a row in the table.
    halfway::GameContext::Of(app.GetScene()).stepStack.ForceRestart.Raise();
    EXPECT_EQ(platform().Vibrations().back(), Of(HapticFeedback::kTrapped)) << "a door shut on a base";
    for (const Pattern& p : platform().Vibrations()) {
        int total = 0;
        // All entries of a pattern are added up, so the limit covers its whole length and not just
        // one pulse.
        for (int ms : p) total += ms;
        EXPECT_LE(total, 150) << "short, never a long rumble";
    }
}

TEST_F(Haptics, TheSwitchAndADeviceWithoutVibrationKeepItStill) {
    haptics->ToggleVibration();
    EXPECT_EQ(app.Prefs().GetInt("vibrationDisabled"), 1);
    halfway::GameContext::Of(app.GetScene()).soundEffects.PlaySFX.Raise(SFX::armCut);
    halfway::GameContext::Of(app.GetScene()).stepStack.ForceRestart.Raise();
    EXPECT_TRUE(platform().Vibrations().empty());

    haptics->ToggleVibration();
    // Switching vibration back on removes the key instead of storing 0, so an absent key means
    // enabled.
    EXPECT_FALSE(app.Prefs().HasKey("vibrationDisabled"));
    platform().SetCanVibrate(false);
    EXPECT_FALSE(haptics->Available());
    halfway::GameContext::Of(app.GetScene()).soundEffects.PlaySFX.Raise(SFX::armCut);
    EXPECT_TRUE(platform().Vibrations().empty());

    // Disabled components hear nothing.
    platform().SetCanVibrate(true);
    // The switch is on and the device can vibrate again, which leaves the disabled component as
    // the only reason for silence.
    haptics->SetEnabled(false);
    halfway::GameContext::Of(app.GetScene()).soundEffects.PlaySFX.Raise(SFX::armCut);
    EXPECT_TRUE(platform().Vibrations().empty());
}

// Played: a bump into the wall and the meeting are felt, the steps between not.
TEST(HapticsInPlay, TheWholeGameBuzzesOnARefusedStepAndOnTheMeeting) {
    test::QuietLog quiet;
    const auto room = halfway::ParseLevel(
        "name: room\nleft: right 4\nright: left 4\nmap:\n##########\n#........#\n#L......R#\n##########\n",
        "room.level");
    ASSERT_TRUE(room) << room.error;
    halfway::sim::Session session(std::vector<halfway::LevelData>{*room.level});
    session.Backend().GetPlatform().SetCanVibrate(true);
    // The step down hits the bottom wall and is refused. Three steps right and one left then bring
    // the hands from x 2 and 7 to 5 and 6, and the last step right makes them meet.
    const auto script = halfway::sim::ParseScript(
        "wait 1\naccept\nwait 1.2\nleft down\nleft right\nleft right\nleft right\nright left\nleft right\nframes 2",
        "haptics");
    ASSERT_TRUE(script) << script.error;
    for (const auto& c : script.commands) session.Run(c);
    // The whole record is compared, so an extra buzz from one of the four plain steps would fail
    // the test.
    const std::vector<Pattern> felt{Of(HapticFeedback::kRefused), Of(HapticFeedback::kMeeting)};
    EXPECT_EQ(session.Backend().GetPlatform().Vibrations(), felt);
}

}  // namespace
