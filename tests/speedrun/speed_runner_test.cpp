/*
 * Drives a SpeedRunner in a headless app: each test fills the preferences, raises events on the
 * game context's speedRunner, advances time, then reads labels, stored values and the runner's
 * fields. The state is split: mode flag and total run time live in the context, while the level
 * time and counting flag live on the runner. The first frame settles the mode and zeroes the
 * total, so the mode key must be stored before that frame and a test's own total set after it.
 * Level records are read from "lbt_" plus the level number, the best total from "best_time".
 */
#include "speedrun/speed_runner.h"

#include <gtest/gtest.h>

#include <string>

#include "board/game_context.h"
#include "engine/headless/headless_backend.h"
#include "engine/ui/text_label.h"

using halfway::SpeedRunner;

namespace {

// A speedrun display with every label on its own object, started by one frame.
struct RunnerScene {
    engine::HeadlessBackend app;
    SpeedRunner* runner = nullptr;

    // The key and the labels go in before the frame, because that frame reads the mode and writes
    // the texts. Pass start = false to change state ahead of it. Labels begin as "stale", so a
    // label that was cleared can be told from one that was never touched.
    explicit RunnerScene(bool speedrun = true, bool start = true) {
        // Outside speedrun mode the key is left out altogether; storing 0 would still switch the
        // mode on.
        if (speedrun) app.Prefs().SetInt("spdrn", 1);
        engine::Scene& scene = app.GetScene();
        runner = &scene.CreateObject("SpeedRunner").AddComponent<SpeedRunner>();
        runner->text = Label("run time", "stale");
        runner->speedrunInfoText = Label("notice", "stale");
        runner->sentToLeaderboardMessage = Label("sent", "new best total time!");
        runner->thisLevelBestTime = Label("best", "stale");
        runner->thisLevelThisRunTime = Label("this run", "stale");
        runner->thisLevelBestTimeInfoText = Label("best caption", "stale");
        runner->thisLevelThisRunTimeText = Label("this run caption", "stale");
        if (start) app.Step();
    }

    // The scene owns the new object and its label; the returned pointer is good for as long as
    // that object lives.
    engine::TextLabel* Label(const std::string& name, std::string text) {
        auto& label = app.GetScene().CreateObject(name).AddComponent<engine::TextLabel>();
        label.text = std::move(text);
        return &label;
    }

    // Returns the label's own string, not a copy, so a reference kept across a frame shows the
    // newer text.
    const std::string& Shown(const engine::Ref<engine::TextLabel>& label) const { return label->text; }
    // The message is shown and hidden through its object's active flag; its text stays the same,
    // so comparing text would prove nothing.
    bool MessageShown() const { return runner->sentToLeaderboardMessage->Owner().ActiveSelf(); }

    // Starts level `level`, plays it for `seconds` and completes it.
    void PlayLevel(int level, float seconds) {
        // The level number has to be set before LevelStart, whose handler uses it for the record's
        // key and the caption.
        halfway::GameContext::Of(app.GetScene()).levelController.currentLevel = level;
        halfway::GameContext::Of(app.GetScene()).speedRunner.LevelStart.Raise();
        app.AdvanceSeconds(seconds);
        halfway::GameContext::Of(app.GetScene()).speedRunner.LevelComplete.Raise();
    }
};

}  // namespace

// Zero means "no time" and gives "-", while a tiny time such as 0.004 s is still a time and gives
// zeros. Both forms round to milliseconds first, so 59.9996 s becomes 60000 ms and reads as one
// minute in each.
TEST(SpeedRunnerDisplay, FormsOfATime) {
    struct Case {
        float seconds;
        const char* withHundredths;
        const char* minutesSeconds;
    };
    for (const Case& c : {
             // 75.456 s is 75456 ms: 1 minute, 15 seconds and 456 ms, cut to 45 hundredths.
             Case{75.456f, "01:15:45", "01:15"},
             Case{0.004f, "00:00:00", "00:00"},
             Case{0.0f, "-", "-"},
             Case{-0.0f, "-", "-"},
             Case{3725.5f, "02:05:50", "02:05"},  // hours are not shown
             Case{3600.0f, "00:00:00", "00:00"},
             // To the nearest millisecond first, then hundredths truncated.
             Case{0.0096f, "00:00:01", "00:00"},
             Case{0.0094f, "00:00:00", "00:00"},
             Case{59.9996f, "01:00:00", "01:00"},
             Case{59.9994f, "00:59:99", "00:59"},
             Case{1.459f, "00:01:45", "00:01"},
             // Rounding is symmetric about zero and the form carries no sign.
             Case{-75.456f, "01:15:45", "01:15"},
             // Past any real time the milliseconds would overflow: no time.
             Case{3e38f, "-", "-"},
             Case{-3e38f, "-", "-"},
         }) {
        EXPECT_EQ(SpeedRunner::FloatToMinutesSecondsMiliSeconds(c.seconds), c.withHundredths) << c.seconds;
        EXPECT_EQ(SpeedRunner::FloatToMinutesSeconds(c.seconds), c.minutesSeconds) << c.seconds;
    }
}

// The presence of the key decides the mode, whatever its type or value: an int 0 and an empty
// string both switch it on.
TEST(SpeedRunnerStart, ModeComesFromTheSpeedrunKeyOfAnyType) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*store)(engine::PrefsStore&);
        bool speedRunning;
    };
    for (const Case& c : {
             Case{"missing", [](engine::PrefsStore&) {}, false},
             Case{"int 0", [](engine::PrefsStore& p) { p.SetInt("spdrn", 0); }, true},
             Case{"float", [](engine::PrefsStore& p) { p.SetFloat("spdrn", -1.5f); }, true},
             Case{"empty string", [](engine::PrefsStore& p) { p.SetString("spdrn", ""); }, true},
         }) {
        SCOPED_TRACE(c.name);
        engine::HeadlessBackend app;
        c.store(app.Prefs());
        auto& runner = app.GetScene().CreateObject("SpeedRunner").AddComponent<SpeedRunner>();
        auto& notice = app.GetScene().CreateObject("notice").AddComponent<engine::TextLabel>();
        notice.text = "stale";
        // The other labels stay unset here, so the start also has to cope with a runner that has
        // just this one.
        runner.speedrunInfoText = &notice;
        // Begins with the opposite of the expected flag, so a start that never writes it fails in
        // both modes.
        halfway::GameContext::Of(app.GetScene()).speedRunner.speedRunning = !c.speedRunning;
        app.Step();
        EXPECT_EQ(halfway::GameContext::Of(app.GetScene()).speedRunner.speedRunning, c.speedRunning);
        EXPECT_EQ(notice.text, c.speedRunning ? "progress not saved \n in speedrun mode" : "");
    }
}

TEST(SpeedRunnerStart, ClearsTheLabelsHidesTheMessageAndResetsTheRunTime) {
    RunnerScene s(/*speedrun=*/true, /*start=*/false);
    // The run time is class-wide: it outlives a reload until the new runner starts.
    halfway::GameContext::Of(s.app.GetScene()).speedRunner.totalRunTime = 42.0f;
    s.app.Step();
    EXPECT_EQ(halfway::GameContext::Of(s.app.GetScene()).speedRunner.totalRunTime, 0.0f);
    // speedrunInfoText is left out: in this mode it carries the "progress not saved" notice
    // instead of being blank.
    for (auto* label : {&s.runner->text, &s.runner->thisLevelBestTime, &s.runner->thisLevelThisRunTime,
                        &s.runner->thisLevelBestTimeInfoText, &s.runner->thisLevelThisRunTimeText}) {
        EXPECT_EQ(s.Shown(*label), "") << (*label)->Owner().Name();
    }
    EXPECT_FALSE(s.MessageShown());
    EXPECT_FALSE(s.runner->countUpRunTime);
}

TEST(SpeedRunnerLevels, LevelStartShowsTheStoredBestAndCaptionAndStartsCounting) {
    RunnerScene s;
    s.app.Prefs().SetFloat("lbt_7", 75.456f);
    // A leftover from an earlier level, which LevelStart must set back to zero.
    s.runner->currentLevelTime = 9.0f;
    halfway::GameContext::Of(s.app.GetScene()).levelController.currentLevel = 7;
    halfway::GameContext::Of(s.app.GetScene()).speedRunner.LevelStart.Raise();
    EXPECT_EQ(s.Shown(s.runner->thisLevelBestTime), "01:15:45");
    EXPECT_EQ(s.Shown(s.runner->thisLevelBestTimeInfoText), "level 7 best time");
    EXPECT_EQ(s.Shown(s.runner->thisLevelThisRunTimeText), "");
    EXPECT_EQ(s.runner->currentLevelTime, 0.0f);
    EXPECT_TRUE(s.runner->countUpRunTime);

    s.app.AdvanceSeconds(1.5f);
    // The summed time is compared with a tolerance, yet the label can be compared exactly: a sum
    // of 1.49996 s rounds to 1500 ms before the hundredths are cut, and so still shows 50.
    EXPECT_NEAR(s.runner->currentLevelTime, 1.5f, 1e-4f);
    EXPECT_EQ(s.Shown(s.runner->text), "00:01:50");
    EXPECT_EQ(s.Shown(s.runner->thisLevelThisRunTime), "00:01:50");

    // A level with no record shows "-"; the run time goes on, the level time starts over.
    halfway::GameContext::Of(s.app.GetScene()).levelController.currentLevel = 8;
    // Raised with no LevelComplete in between, so a new start alone must reset the level time. The
    // total then reads 1.5 + 0.5 = 2.00 s and the level 0.50 s.
    halfway::GameContext::Of(s.app.GetScene()).speedRunner.LevelStart.Raise();
    EXPECT_EQ(s.Shown(s.runner->thisLevelBestTime), "-");
    EXPECT_EQ(s.Shown(s.runner->thisLevelBestTimeInfoText), "level 8 best time");
    s.app.AdvanceSeconds(0.5f);
    EXPECT_EQ(s.Shown(s.runner->text), "00:02:00");
    EXPECT_EQ(s.Shown(s.runner->thisLevelThisRunTime), "00:00:50");
}

// "First completion" and "zero record" both carry 0.0f and differ in whether the key exists. A
// missing record must therefore be told by the key, not by reading a zero.
TEST(SpeedRunnerLevels, CompletionKeepsOnlyAStrictlyBetterTime) {
    struct Case {
        const char* name;
        bool hasRecord;
        // Ignored when hasRecord is false.
        float record;
        float levelTime;
        float stored;
        const char* shown;
    };
    for (const Case& c : {
             Case{"first completion", false, 0.0f, 2.5f, 2.5f, "00:02:50"},
             Case{"faster", true, 3.0f, 2.5f, 2.5f, "00:02:50"},
             Case{"tie", true, 2.5f, 2.5f, 2.5f, "00:02:50"},
             Case{"slower", true, 2.0f, 2.5f, 2.0f, "00:02:00"},
             // A stored zero is a record that nothing beats.
             Case{"zero record", true, 0.0f, 2.5f, 0.0f, "-"},
         }) {
        SCOPED_TRACE(c.name);
        RunnerScene s;
        halfway::GameContext::Of(s.app.GetScene()).levelController.currentLevel = 3;
        if (c.hasRecord) s.app.Prefs().SetFloat("lbt_3", c.record);
        halfway::GameContext::Of(s.app.GetScene()).speedRunner.LevelStart.Raise();
        // Set after LevelStart, which would zero it, and with no frame before completion, so the
        // stored time can be compared exactly with 2.5.
        s.runner->currentLevelTime = c.levelTime;
        halfway::GameContext::Of(s.app.GetScene()).speedRunner.LevelComplete.Raise();
        EXPECT_FALSE(s.runner->countUpRunTime);
        // Checked before the value is read, so that a missing key can't pass for a stored zero.
        ASSERT_TRUE(s.app.Prefs().HasKey("lbt_3"));
        EXPECT_EQ(s.app.Prefs().GetFloat("lbt_3"), c.stored);
        EXPECT_EQ(s.Shown(s.runner->thisLevelBestTime), c.shown);
    }
}

TEST(SpeedRunnerLevels, FirstCompletionOfLevelZeroStoresUnderItsIndex) {
    RunnerScene s;
    s.PlayLevel(0, 1.0f);
    EXPECT_NEAR(s.app.Prefs().GetFloat("lbt_0"), 1.0f, 1e-4f);
    EXPECT_EQ(s.runner->LevelBestKey(), "lbt_0");
    // The key follows currentLevel at the time of the call; no event or frame is needed for it to
    // change.
    halfway::GameContext::Of(s.app.GetScene()).levelController.currentLevel = 12;
    EXPECT_EQ(s.runner->LevelBestKey(), "lbt_12");
}

TEST(SpeedRunnerLevels, OutsideSpeedrunModeLevelsAreNeitherTimedNorStored) {
    RunnerScene s(/*speedrun=*/false);
    // Slower than the 1 s played below, so a completion that wrongly stored its time would replace
    // it. Level 4 has no record and covers the other case, a key made from nothing.
    s.app.Prefs().SetFloat("lbt_2", 10.0f);
    s.PlayLevel(2, 1.0f);
    EXPECT_FALSE(s.runner->countUpRunTime);
    EXPECT_EQ(halfway::GameContext::Of(s.app.GetScene()).speedRunner.totalRunTime, 0.0f);
    EXPECT_EQ(s.app.Prefs().GetFloat("lbt_2"), 10.0f);
    s.PlayLevel(4, 1.0f);
    EXPECT_FALSE(s.app.Prefs().HasKey("lbt_4"));
    for (auto* label : {&s.runner->text, &s.runner->thisLevelBestTime, &s.runner->thisLevelThisRunTime,
                        &s.runner->thisLevelBestTimeInfoText, &s.runner->speedrunInfoText}) {
        EXPECT_EQ(s.Shown(*label), "") << (*label)->Owner().Name();
    }

    // The start event counts in any mode, but the run timer still shows nothing.
    halfway::GameContext::Of(s.app.GetScene()).speedRunner.StartTimer.Raise();
    s.app.AdvanceSeconds(1.0f);
    // The total counts on although the mode is off; the mode decides what is displayed, not
    // whether StartTimer works.
    EXPECT_NEAR(halfway::GameContext::Of(s.app.GetScene()).speedRunner.totalRunTime, 1.0f, 1e-4f);
    EXPECT_EQ(s.Shown(s.runner->text), "");
}

TEST(SpeedRunnerTimers, CountOnlyWhileCountingAndNotPaused) {
    RunnerScene s;
    halfway::GameContext::Of(s.app.GetScene()).speedRunner.LevelStart.Raise();
    s.app.AdvanceSeconds(1.0f);
    halfway::GameContext::Of(s.app.GetScene()).speedRunner.PauseTimer.Raise(true);
    s.app.AdvanceSeconds(1.0f);
    EXPECT_NEAR(halfway::GameContext::Of(s.app.GetScene()).speedRunner.totalRunTime, 1.0f, 1e-4f);
    EXPECT_EQ(s.Shown(s.runner->text), "00:01:00");
    // Ending the pause is enough to go on counting, with no new start event. The paused second is
    // left out, so the total is 1 + 1 = 2 s.
    halfway::GameContext::Of(s.app.GetScene()).speedRunner.PauseTimer.Raise(false);
    s.app.AdvanceSeconds(1.0f);
    EXPECT_NEAR(halfway::GameContext::Of(s.app.GetScene()).speedRunner.totalRunTime, 2.0f, 1e-4f);

    // Completion stops the clock: success screens and slides are not timed.
    halfway::GameContext::Of(s.app.GetScene()).speedRunner.LevelComplete.Raise();
    s.app.AdvanceSeconds(1.0f);
    EXPECT_NEAR(halfway::GameContext::Of(s.app.GetScene()).speedRunner.totalRunTime, 2.0f, 1e-4f);

    halfway::GameContext::Of(s.app.GetScene()).speedRunner.StartTimer.Raise();
    s.app.AdvanceSeconds(0.5f);
    halfway::GameContext::Of(s.app.GetScene()).speedRunner.StopTimer.Raise();
    s.app.AdvanceSeconds(1.0f);
    EXPECT_NEAR(halfway::GameContext::Of(s.app.GetScene()).speedRunner.totalRunTime, 2.5f, 1e-4f);
    // StartTimer resumes the level time rather than restarting it: 1 + 1 + 0.5 = 2.5 s, the same
    // as the total.
    EXPECT_NEAR(s.runner->currentLevelTime, 2.5f, 1e-4f);

    halfway::GameContext::Of(s.app.GetScene()).speedRunner.ResetTimer.Raise();
    // Both checks come straight after the event, so the reset must clear the total and the label
    // itself, not leave it to the next frame.
    EXPECT_EQ(halfway::GameContext::Of(s.app.GetScene()).speedRunner.totalRunTime, 0.0f);
    EXPECT_EQ(s.Shown(s.runner->text), "");
}

TEST(SpeedRunnerTimers, EndOfRunStoresOnlyABetterTotalAndShowsTheMessage) {
    struct Case {
        const char* name;
        bool hasRecord;
        float record;
        float stored;
        bool shown;
    };
    const float run = 10.0f;
    for (const Case& c : {
             Case{"no record", false, 0.0f, run, true},
             Case{"slower record", true, 12.0f, run, true},
             Case{"tie", true, run, run, false},
             Case{"faster record", true, 8.0f, 8.0f, false},
         }) {
        SCOPED_TRACE(c.name);
        // In any mode, though nothing in the game raises it.
        RunnerScene s(/*speedrun=*/false);
        // Stored after the runner's first frame, so the record has to be looked up later than the
        // start.
        if (c.hasRecord) s.app.Prefs().SetFloat("best_time", c.record);
        // Set after the start, which zeroes the total, and with no frame before EndTimer. The run
        // is then exactly 10 s, which the tie case depends on.
        halfway::GameContext::Of(s.app.GetScene()).speedRunner.totalRunTime = run;
        halfway::GameContext::Of(s.app.GetScene()).speedRunner.EndTimer.Raise();
        EXPECT_EQ(s.app.Prefs().GetFloat("best_time"), c.stored);
        EXPECT_EQ(s.MessageShown(), c.shown);
        if (c.shown) {
            // A new run hides it again.
            halfway::GameContext::Of(s.app.GetScene()).speedRunner.ResetTimer.Raise();
            EXPECT_FALSE(s.MessageShown());
        }
    }
}

TEST(SpeedRunnerLifecycle, HearsEventsOnlyWhileEnabled) {
    RunnerScene s;
    // Disabling must unsubscribe the runner, not merely make it ignore what it hears; the listener
    // check below tells the two apart.
    s.runner->SetEnabled(false);
    EXPECT_FALSE(halfway::GameContext::Of(s.app.GetScene()).speedRunner.LevelStart.HasListeners());
    halfway::GameContext::Of(s.app.GetScene()).speedRunner.LevelStart.Raise();
    EXPECT_FALSE(s.runner->countUpRunTime);
    s.runner->SetEnabled(true);
    halfway::GameContext::Of(s.app.GetScene()).speedRunner.LevelStart.Raise();
    EXPECT_TRUE(s.runner->countUpRunTime);

    // Destroys the runner within the call, so the counts can be read without another frame.
    // s.runner dangles from here on, and the checks below go through the context alone.
    s.app.GetScene().DestroyImmediate(s.runner->Owner());
    // All seven events the runner may listen to; a listener left on one would be called on a
    // destroyed component.
    for (int listeners : {halfway::GameContext::Of(s.app.GetScene()).speedRunner.ResetTimer.ListenerCount(),
                          halfway::GameContext::Of(s.app.GetScene()).speedRunner.LevelStart.ListenerCount(),
                          halfway::GameContext::Of(s.app.GetScene()).speedRunner.LevelComplete.ListenerCount(),
                          halfway::GameContext::Of(s.app.GetScene()).speedRunner.StopTimer.ListenerCount(),
                          halfway::GameContext::Of(s.app.GetScene()).speedRunner.StartTimer.ListenerCount(),
                          halfway::GameContext::Of(s.app.GetScene()).speedRunner.EndTimer.ListenerCount(),
                          halfway::GameContext::Of(s.app.GetScene()).speedRunner.PauseTimer.ListenerCount()}) {
        EXPECT_EQ(listeners, 0);
    }
}
