// The level flow, driven as a player would through the whole game scene:
// launches, taps, solving levels, the success and end screens, the saved
// level and the progress row.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/game_context.h"
#include "common/quiet_log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "flow/level_preview.h"
#include "input/pause_menu.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

using Json = nlohmann::json;

// A corridor where one step of the left hand meets the right hand head-on.
halfway::LevelData Corridor(const std::string& name) {
    const std::string text = "name: " + name +
                             "\nleft: right 2\nright: left 2\nmap:\n"
                             "######\n"
                             "#L..R#\n"
                             "######\n";
    const auto loaded = halfway::ParseLevel(text, name + ".level");
    EXPECT_TRUE(loaded) << loaded.error;
    return *loaded.level;
}

// Plays a list of identical corridors named L0, L1 and so on through scripted input, and reads the
// outcome back from the session's JSON dump. Each of State and Dump parses a fresh snapshot, so a
// copy held in a test does not follow later commands.
class Game {
public:
    // The store belongs to the session, so it can be seeded just after the session exists, when
    // the game has already launched once. The relaunch makes the game start again from the seeded
    // values; without a seed function there is no relaunch.
    explicit Game(int levels, std::function<void(engine::PrefsStore&)> store = {}) {
        std::vector<halfway::LevelData> list;
        for (int i = 0; i < levels; ++i) list.push_back(Corridor("L" + std::to_string(i)));
        if (store) {
            // Seed the store as an earlier run would have left it.
            seed_ = std::move(store);
        }
        session_ = std::make_unique<halfway::sim::Session>(std::move(list));
        if (seed_) {
            seed_(session_->Backend().Prefs());
            Run("relaunch");
        }
    }

    void Run(std::string_view script) {
        const auto parsed = halfway::sim::ParseScript(script, "test-script");
        ASSERT_TRUE(parsed) << parsed.error;
        for (const auto& c : parsed.commands) session_->Run(c);
    }
    Json State() { return Json::parse(session_->DumpState())["game"]; }
    Json Dump() { return Json::parse(session_->DumpState()); }
    halfway::GameContext& Context() { return halfway::GameContext::Of(session_->Backend().GetScene()); }
    halfway::sim::Session& Session() { return *session_; }

    bool Shown(const std::string& panel) {
        // The snapshot is kept in a variable because the loop refers into it; looping over a
        // member of the temporary that State returns would not keep that temporary alive.
        const Json state = State();
        for (const auto& p : state["shown"]) {
            if (p == panel) return true;
        }
        return false;
    }
    // Reads the save from the dump. If the value were absent, the conversion from null would throw
    // instead of giving 0.
    int SavedLevel() { return State()["prefs"]["currentLevel"]["int"].get<int>(); }
    std::vector<bool> Ticks() { return State()["ticks"].get<std::vector<bool>>(); }

    // Title → level 0 slid in.
    void StartFirstLevel() { Run("wait 1\naccept\nwait 1.2"); }
    // Works for Corridor levels, where one step of the left hand meets the right. The 2.2 s cover
    // the 1 s pause after the meeting and the slide to the success view.
    void Solve() { Run("left right\nwait 1.2\nwait 1"); }

private:
    // Declared before the session, so it is built first and destroyed last and covers the
    // session's whole life.
    test::QuietLog quiet_;
    std::function<void(engine::PrefsStore&)> seed_;
    std::unique_ptr<halfway::sim::Session> session_;
};

TEST(LevelFlow, EmptyStoreOpensOnTheTitleAndStartsAtLevelZero) {
    Game game(3);
    game.Run("wait 1");
    EXPECT_TRUE(game.Shown("titleScreen"));
    EXPECT_TRUE(game.Shown("pressButtonToContinueText"));
    EXPECT_TRUE(game.Shown("versionStringText"));
    EXPECT_EQ(game.State()["texts"]["pressButtonToContinueTextText"], "点击屏幕任意位置开始游戏");
    EXPECT_EQ(game.State()["texts"]["titleScreenTitle"], "Meet Halfway");
    EXPECT_EQ(game.Ticks(), (std::vector<bool>{false, false, false}));
    // This flag is what tells that Accept will be taken: true once the title has arrived, false
    // again as soon as a press starts the level.
    EXPECT_TRUE(game.State()["canMoveToNextLevel"].get<bool>());

    game.Run("accept");
    EXPECT_FALSE(game.State()["canMoveToNextLevel"].get<bool>());
    EXPECT_TRUE(game.State()["controlsEnabled"].get<bool>()) << "hands move during the slide already";
    EXPECT_FALSE(game.State()["levelFullyLoaded"].get<bool>());
    game.Run("wait 1.2");
    const Json s = game.State();
    // The camera rests at 0 for play and at 25 for the success view.
    EXPECT_EQ(s["camera"], 0.0);
    EXPECT_TRUE(s["levelFullyLoaded"].get<bool>());
    EXPECT_EQ(s["texts"]["levelText"], "0 - L0");
    EXPECT_EQ(game.SavedLevel(), 0);
    EXPECT_TRUE(game.Shown("levelTextHideShow"));
    EXPECT_TRUE(game.Shown("controlTextWrapper"));
    EXPECT_FALSE(game.Shown("titleScreen"));
}

TEST(LevelFlow, AcceptDuringTheTitleSlideIsIgnored) {
    Game game(2);
    // Three frames in, the title is still sliding, so the press must be dropped and not
    // remembered. The dump has a "hands" entry once a level has started, which is how the test
    // tells the two cases apart.
    game.Run("frames 3\naccept");
    EXPECT_EQ(game.Dump().count("hands"), 0u) << "no level was started";
    game.Run("wait 1\naccept\nwait 1.2");
    EXPECT_EQ(game.Dump().count("hands"), 1u);
}

TEST(LevelFlow, SolvingShowsSuccessSavesTheNextLevelAndTicksIt) {
    Game game(3);
    game.StartFirstLevel();
    game.Run("left right");
    EXPECT_FALSE(game.State()["controlsEnabled"].get<bool>());
    game.Run("wait 1.1");  // the 1 s pause, then the slide to the success view
    EXPECT_FALSE(game.Shown("levelTextHideShow"));
    EXPECT_FALSE(game.Shown("controlTextWrapper"));
    game.Run("wait 1.2");
    const Json s = game.State();
    EXPECT_EQ(s["camera"], 25.0);
    EXPECT_TRUE(game.Shown("successScreen"));
    EXPECT_EQ(s["texts"]["pressButtonToContinueTextText"], "点击屏幕任意位置进入下一关");
    EXPECT_TRUE(s["canMoveToNextLevel"].get<bool>());
    EXPECT_EQ(game.SavedLevel(), 1);
    // A tick stands for a level below the saved one: saving 1 ticks level 0 alone.
    EXPECT_EQ(game.Ticks(), (std::vector<bool>{true, false, false}));

    game.Run("accept\nwait 1.2");
    EXPECT_EQ(game.State()["texts"]["levelText"], "1 - L1");
    EXPECT_FALSE(game.Shown("successScreen"));
}

TEST(LevelFlow, SavedLevelThreeTicksTheFirstThreeAndResumesThere) {
    Game game(5, [](engine::PrefsStore& prefs) { prefs.SetInt("currentLevel", 3); });
    game.Run("wait 1");
    EXPECT_EQ(game.Ticks(), (std::vector<bool>{true, true, true, false, false}));
    game.Run("accept\nwait 1.2");
    EXPECT_EQ(game.State()["texts"]["levelText"], "3 - L3");
    EXPECT_EQ(game.SavedLevel(), 3);
}

TEST(LevelFlow, SavedLevelOutOfRangeStartsAfreshAndClearsTheSave) {
    // With two levels the valid indexes are 0 and 1, so 2 is the first value out of range. It is
    // also what finishing the last level stores.
    Game game(2, [](engine::PrefsStore& prefs) { prefs.SetInt("currentLevel", 2); });
    EXPECT_EQ(game.SavedLevel(), 0);
    EXPECT_EQ(game.Ticks(), (std::vector<bool>{false, false}));
}

TEST(LevelFlow, TheLastLevelEndsWithThanksThenANewRunAtLevelZero) {
    Game game(2);
    game.StartFirstLevel();
    game.Solve();
    game.Run("accept\nwait 1.2");
    game.Solve();  // the last level: success has arrived
    EXPECT_EQ(game.SavedLevel(), 2) << "the number of levels, which the next launch reads as no progress";
    EXPECT_FALSE(game.State()["canMoveToNextLevel"].get<bool>());
    // The three stages add up to 3.5 s, so 3.6 s ends just after the thanks appear and well before
    // the 5 s wait for Accept is over.
    game.Run("wait 3.6");  // tick 0.5 s, its callback 1 s, then 2 s
    const Json s = game.State();
    EXPECT_EQ(s["texts"]["titleScreenTitle"], "谢谢游玩！");
    EXPECT_TRUE(s["hasCompletedGame"].get<bool>());
    EXPECT_TRUE(game.Shown("titleScreen"));
    game.Run("accept\nframes 2");
    // Fails if the dump both has hands and shows the first level's caption, which together would
    // mean that the early press had begun a new run.
    EXPECT_FALSE(game.Dump().count("hands") && game.State()["texts"]["levelText"] == "0 - L0")
        << "Accept is not taken before the 5 s are up";
    game.Run("wait 5");
    EXPECT_EQ(game.State()["texts"]["pressButtonToContinueTextText"], "点击屏幕任意位置重新开始游戏");
    game.Run("wait 0.2");
    // The row is cleared for the new run while the title is still up, before Accept is pressed.
    EXPECT_EQ(game.Ticks(), (std::vector<bool>{false, false}));
    game.Run("accept\nwait 1.2");
    EXPECT_EQ(game.State()["texts"]["levelText"], "0 - L0");
    EXPECT_EQ(game.SavedLevel(), 0);
}

TEST(LevelFlow, QuittingAfterTheLastSuccessLaunchesAtLevelZeroWithNoTicks) {
    Game game(2, [](engine::PrefsStore& prefs) { prefs.SetInt("currentLevel", 1); });
    game.Run("wait 1\naccept\nwait 1.2");
    game.Solve();
    EXPECT_EQ(game.SavedLevel(), 2);
    game.Run("relaunch\nwait 1");
    // The stored 2 equals the number of levels, so the launch treats it as out of range and resets
    // it to 0.
    EXPECT_EQ(game.SavedLevel(), 0);
    EXPECT_EQ(game.Ticks(), (std::vector<bool>{false, false}));
    game.Run("accept\nwait 1.2");
    EXPECT_EQ(game.State()["texts"]["levelText"], "0 - L0");
}

TEST(LevelFlow, LevelSelectIsTakenOnlyOnceALevelHasSlidIn) {
    Game game(3);
    game.Run("wait 1");
    // The same choice is raised in three states: on the title, during the slide-in and after it.
    // Just the last may take effect, and the first two must not be queued up for later.
    game.Context().levelController.ForceLoadLevel.Raise(2);
    EXPECT_EQ(game.Dump().count("hands"), 0u) << "a choice on the title does nothing";
    game.Run("accept\nframes 5");
    game.Context().levelController.ForceLoadLevel.Raise(2);
    game.Run("frames 1");
    EXPECT_EQ(game.State()["texts"]["levelText"], "0 - L0") << "dropped during the slide-in";
    game.Run("wait 1.2");
    game.Context().levelController.ForceLoadLevel.Raise(2);
    game.Run("frames 1");
    EXPECT_EQ(game.State()["texts"]["levelText"], "2 - L2");
    // The chosen level slides in like any other, so the loaded flag drops again and a further
    // choice would have to wait.
    EXPECT_FALSE(game.State()["levelFullyLoaded"].get<bool>());
}

TEST(LevelFlow, SkipShowsSuccessAndSavesWithoutTheCompletionOfTheHands) {
    Game game(3);
    game.StartFirstLevel();
    auto flows = game.Session().Backend().GetScene().FindComponents<halfway::LevelController>();
    ASSERT_EQ(flows.size(), 1u);
    flows.front()->SkipLevel();
    game.Run("wait 2.5");
    EXPECT_TRUE(game.Shown("successScreen"));
    EXPECT_EQ(game.SavedLevel(), 1);
    // The success screen and the save come from the skip itself, so code that listens for
    // LevelComplete does not hear of a skipped level.
    EXPECT_FALSE(game.Dump()["complete"].get<bool>()) << "LevelController.LevelComplete is not raised";
}

TEST(LevelFlow, TheKeyboardAndThePadAcceptToo) {
    for (const char* press : {"key enter", "key space", "pad start"}) {
        SCOPED_TRACE(press);
        Game game(2);
        game.Run(std::string("wait 1\n") + press + "\nwait 1.2");
        EXPECT_EQ(game.State()["texts"]["levelText"], "0 - L0");
    }
}

}  // namespace

namespace {

// In this mode no progress survives: the seeded 1 is cleared at launch and each save writes 0. The
// times under "lbt_" plus the level's index are kept.
TEST(LevelFlow, SpeedrunClearsTheSaveStoresZeroAndKeepsBestTimes) {
    Game game(2, [](engine::PrefsStore& prefs) {
        prefs.SetInt("spdrn", 1);
        prefs.SetInt("currentLevel", 1);
    });
    EXPECT_EQ(game.SavedLevel(), 0) << "cleared at launch";
    EXPECT_TRUE(game.State()["speedRunning"].get<bool>());
    game.StartFirstLevel();
    game.Run("wait 0.5");
    game.Solve();
    Json s = game.State();
    EXPECT_EQ(game.SavedLevel(), 0) << "every save stores 0";
    ASSERT_TRUE(s["prefs"].contains("lbt_0"));
    const double best = s["prefs"]["lbt_0"]["float"].get<double>();
    EXPECT_GT(best, 0.5);
    // The lower bound comes from the 0.5 s wait before the step. The upper bound shows that the
    // clock stops when the hands meet: with the 2.2 s that Solve waits afterwards it would read at
    // least 2.7.
    EXPECT_LT(best, 2.0);
    EXPECT_FALSE(s["prefs"].contains("lbt_1"));

    game.Run("accept\nwait 1.2");
    game.Solve();
    bool logged = false;
    const Json dump = game.Dump();
    for (const auto& line : dump["log"]) {
        // Searching backwards from position 0 can match at the very start alone, so this asks
        // whether the line begins with the prefix.
        if (line.get<std::string>().rfind("Speedrun Time: ", 0) == 0) logged = true;
    }
    EXPECT_TRUE(logged) << "the last level writes the run time";
    EXPECT_EQ(game.SavedLevel(), 0);
    EXPECT_TRUE(game.State()["prefs"].contains("lbt_1"));
}

}  // namespace

namespace {

TEST(LevelFlow, TheLevelSelectGridNumbersEveryLevelAndMarksTheDoneOnes) {
    Game game(4, [](engine::PrefsStore& prefs) { prefs.SetInt("currentLevel", 2); });
    engine::Scene& scene = game.Session().Backend().GetScene();
    engine::SceneObject* select = scene.Find("LevelSelect");
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(select->ActiveSelf()) << "hidden until the pause menu opens it";
    game.Run("wait 1\naccept\nwait 1.2");
    auto menus = scene.FindComponents<halfway::PauseMenu>();
    ASSERT_EQ(menus.size(), 1u);
    menus.front()->Open();
    menus.front()->OpenLevelSelect();
    game.Run("frames 2");
    const auto previews = scene.FindComponents<halfway::LevelPreview>();
    ASSERT_EQ(previews.size(), 4u);
    for (std::size_t i = 0; i < previews.size(); ++i) {
        EXPECT_EQ(previews[i]->levelNumberText->text, std::to_string(i));
        // The save holds 2, so levels 0 and 1 carry the mark and levels 2 and 3 do not. The check
        // relies on the previews being found in level order.
        EXPECT_EQ(previews[i]->doneMark->ActiveSelf(), i < 2) << i;
    }
    // Opened again, the grid is the same grid.
    menus.front()->Back();
    menus.front()->OpenLevelSelect();
    game.Run("frames 1");
    // A count of 8 here would mean that opening the grid again had built a second set beside the
    // first. It also matters below, where a preview found before the reopening is still used.
    EXPECT_EQ(scene.FindComponents<halfway::LevelPreview>().size(), 4u);
    previews[3]->LoadLevel();
    // The choice takes effect on the next frame, so one must run before the caption is read.
    game.Run("frames 1");
    EXPECT_EQ(game.State()["texts"]["levelText"], "3 - L3");
    EXPECT_FALSE(menus.front()->IsOpen()) << "the menu makes way for the chosen level";
}

}  // namespace
