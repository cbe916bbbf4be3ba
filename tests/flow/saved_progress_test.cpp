// Saved progress through the whole game scene, as a player meets it: the
// speedrun switch, delete-save, a level that is complete, values in the
// store that are not what the game wrote, the end of a speedrun, and a
// second copy of the game on the same save.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/game_context.h"
#include "common/files.h"
#include "common/quiet_log.h"
#include "common/temp_folder.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "flow/quit_game.h"
#include "flow/save_notice.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using halfway::LevelController;
using halfway::SaveNotice;

// A small room; two steps of the left hand to the right meet the right hand.
halfway::LevelData Room(int i) {
    const std::string name = "L" + std::to_string(i);
    // The name ends up on screen as well: room 0 is announced as "0 - L0", which a test below
    // compares.
    const auto loaded = halfway::ParseLevel("name: " + name +
                                                "\nleft: right 3\nright: left 3\nmap:\n"
                                                "#######\n#.....#\n#L...R#\n#.....#\n#######\n",
                                            name + ".level");
    // EXPECT instead of ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(loaded) << loaded.error;
    return *loaded.level;
}

std::vector<halfway::LevelData> Rooms(int n) {
    std::vector<halfway::LevelData> list;
    for (int i = 0; i < n; ++i) list.push_back(Room(i));
    return list;
}

// Drives a whole session with script text and looks at it from three sides: the dumped JSON state,
// the preferences store and the live scene. Reloads and relaunches replace the scene's objects, so
// tests ask for buttons and notices again each time instead of keeping references.
class Game {
public:
    // `seed` fills the store as an earlier run left it; the game then starts afresh on it.
    explicit Game(int levels, const std::function<void(engine::PrefsStore&)>& seed = {},
                  std::optional<fs::path> folder = std::nullopt) {
        halfway::sim::SessionOptions options;
        options.prefsFolder = folder;
        session_ = std::make_unique<halfway::sim::Session>(Rooms(levels), options);
        // The session above has already started on the unseeded store. The seed is therefore
        // written and saved first, and the relaunch then makes the game read it as it would after
        // an earlier run.
        if (seed) {
            seed(Prefs());
            Prefs().Save();
            Run("relaunch");
        }
    }

    void Run(std::string_view script) {
        const auto parsed = halfway::sim::ParseScript(script, "test-script");
        // A failed ASSERT leaves only Run, not the calling test. A script that does not parse runs
        // none of its commands, and the test goes on with the failure recorded.
        ASSERT_TRUE(parsed) << parsed.error;
        for (const auto& c : parsed.commands) session_->Run(c);
    }
    Json State() { return Json::parse(session_->DumpState())["game"]; }
    engine::PrefsStore& Prefs() { return session_->Backend().Prefs(); }
    engine::Scene& Scene() { return session_->Backend().GetScene(); }
    // The fallback -99 tells a missing key from a stored level 0.
    int SavedLevel() { return Prefs().GetInt("currentLevel", -99); }
    std::vector<bool> Ticks() { return State()["ticks"].get<std::vector<bool>>(); }

    engine::Button& Button(std::string_view name) {
        for (engine::Button* b : Scene().FindComponents<engine::Button>()) {
            if (b->Owner().Name() == name) return *b;
        }
        // The function has to return a reference, so a missing button records a failure and hands
        // back a blank one that outlives the call.
        ADD_FAILURE() << "no button " << name;
        static engine::Button none;
        return none;
    }
    std::string Label(std::string_view button) {
        return Button(button).Owner().GetComponentInChildren<engine::TextLabel>()->text;
    }
    // Needs a SaveNotice in the scene, since front() on an empty list is undefined.
    SaveNotice& Notice() { return *Scene().FindComponents<SaveNotice>().front(); }
    // Asks about the whole chain of parents, so a panel below an inactive object counts as not
    // shown.
    bool NoticeShown() { return Notice().panel->ActiveInHierarchy(); }

    // Goes from the title, or a screen that waits for accept, into the level; the last 1.2 s give
    // it time to slide in.
    void StartLevel() { Run("wait 1\naccept\nwait 1.2"); }
    // The hands meet; the success screen arrives and saves the next level.
    void Solve() { Run("left right\nleft right\nwait 2.3"); }

private:
    std::unique_ptr<halfway::sim::Session> session_;
};

// Plain substring match that keeps every matching line, so callers can check by the size that
// something was said exactly once.
std::vector<std::string> LinesWith(const test::QuietLog& log, const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& line : log.Texts()) {
        if (line.find(part) != std::string::npos) out.push_back(line);
    }
    return out;
}

TEST(SavedProgress, TheSpeedrunSwitchKeepsNormalProgressAsideAndBringsItBack) {
    // Declared before the game, so it is destroyed after it and also covers what the game logs
    // while shutting down.
    test::QuietLog log;
    Game game(20, [](engine::PrefsStore& p) { p.SetInt("currentLevel", 12); });
    game.Run("wait 1");
    ASSERT_EQ(game.SavedLevel(), 12);

    game.Run("key escape");
    game.Button("SpeedrunMode").Press();
    game.Run("frames 2");  // the reload
    EXPECT_TRUE(game.Prefs().HasKey("spdrn"));
    EXPECT_EQ(game.SavedLevel(), 0) << "speedrun saves 0, as its mode says";
    EXPECT_EQ(game.Prefs().GetInt("currentLevelOutsideSpeedrun"), 12);
    EXPECT_EQ(game.Label("SpeedrunMode"), "speedrun mode: on");
    game.StartLevel();
    game.Solve();
    // Solving a level in speedrun mode moves neither value: the stored level stays 0 and the one
    // set aside stays 12.
    EXPECT_EQ(game.SavedLevel(), 0);
    EXPECT_EQ(game.Prefs().GetInt("currentLevelOutsideSpeedrun"), 12);

    game.Run("key escape");
    game.Button("SpeedrunMode").Press();
    game.Run("frames 2\nwait 1");
    EXPECT_FALSE(game.Prefs().HasKey("spdrn"));
    // The key must be gone, not merely copied back, so that its presence goes with speedrun mode
    // being on.
    EXPECT_FALSE(game.Prefs().HasKey("currentLevelOutsideSpeedrun"));
    EXPECT_EQ(game.SavedLevel(), 12);
    EXPECT_EQ(game.State()["currentLevel"], 12);
    // Current level 12 means levels 0 to 11 are done, so index 11 is the last tick and 12 has
    // none.
    EXPECT_EQ(game.Ticks()[11], true);
    EXPECT_EQ(game.Ticks()[12], false);
}

TEST(SavedProgress, DeleteSaveDisarmsWhenTheMenuClosesAndAfterFiveSeconds) {
    test::QuietLog log;
    Game game(3, [](engine::PrefsStore& p) { p.SetInt("currentLevel", 2); });
    game.StartLevel();
    game.Run("key escape");
    ASSERT_TRUE(game.State()["menu"]["open"].get<bool>());
    game.Button("DeleteSave").Press();
    EXPECT_EQ(game.Label("DeleteSave"), "press again to delete");
    // The first escape closes the menu and the second opens it again, with a minute between them.
    // The press that follows must then count as a first press and leave level 2 stored.
    game.Run("key escape\nwait 60\nkey escape");
    ASSERT_TRUE(game.State()["menu"]["open"].get<bool>());
    EXPECT_EQ(game.Label("DeleteSave"), "delete save data") << "closing the menu disarmed it";
    game.Button("DeleteSave").Press();
    EXPECT_EQ(game.SavedLevel(), 2) << "one press after reopening only arms";
    EXPECT_EQ(game.Label("DeleteSave"), "press again to delete");

    // Armed, with the menu kept open: 5 s later one press arms again.
    game.Run("wait 5.1");
    // 5.1 s is just past the window. The next press arms again, and only the one directly after it
    // deletes.
    EXPECT_EQ(game.Label("DeleteSave"), "delete save data");
    game.Button("DeleteSave").Press();
    EXPECT_EQ(game.SavedLevel(), 2);
    // The second press within 5 s deletes.
    game.Button("DeleteSave").Press();
    EXPECT_EQ(game.SavedLevel(), 0);
}

TEST(SavedProgress, NothingAfterTheMeetingStoresALowerLevelThanTheCompletion) {
    // The cut's late re-enable turning controls back on after a win is
    // stood in for by setting the flag, as that timer would.
    struct Case {
        const char* name;
        const char* afterWin;
    };
    // Each case starts at level 4 and wins it, which stores 5. The commands afterwards act on the
    // finished level 4, and storing that level again would lose the win.
    for (const Case& c : {Case{"undo", "undo"}, Case{"restart", "restart"},
                          Case{"step, undo and restart", "right up\nundo\nrestart\nundo"}}) {
        SCOPED_TRACE(c.name);
        test::QuietLog log;
        Game game(6, [](engine::PrefsStore& p) { p.SetInt("currentLevel", 4); });
        game.StartLevel();
        game.Solve();
        ASSERT_EQ(game.SavedLevel(), 5);
        // With controls still off, the commands might do nothing and the check below would prove
        // little.
        halfway::GameContext::Of(game.Scene()).levelController.controlsEnabled = true;
        game.Run(c.afterWin);
        EXPECT_EQ(game.SavedLevel(), 5);
        // The relaunch reads the store afresh, so these checks see what was really kept and not
        // what the old scene remembered.
        game.Run("relaunch\nwait 1.5");
        EXPECT_EQ(game.State()["currentLevel"], 5);
        EXPECT_EQ(game.Ticks()[4], true) << "the tick outlives the relaunch";
    }
}

TEST(SavedProgress, ASkipStillSavesAndTheNextLevelSavesItself) {
    test::QuietLog log;
    Game game(4, [](engine::PrefsStore& p) { p.SetInt("currentLevel", 1); });
    game.StartLevel();
    game.Run("key escape");
    game.Button("SkipLevel").Press();
    game.Run("wait 2.3");
    // Skipping level 1 stores 2, just as solving it would.
    EXPECT_EQ(game.SavedLevel(), 2);
    halfway::GameContext::Of(game.Scene()).levelController.controlsEnabled = true;
    game.Run("restart");
    // Restarting the skipped level must not store 1 again.
    EXPECT_EQ(game.SavedLevel(), 2);
    // The next level's slide-in saves it as ever.
    game.Run("accept\nwait 1.2");
    EXPECT_EQ(game.SavedLevel(), 2);
    EXPECT_EQ(game.State()["currentLevel"], 2);
}

// One bad entry for the store: what to call it in a failure, how to write it, and the key that the
// log line must mention.
struct BadValue {
    const char* name;
    std::function<void(engine::PrefsStore&)> seed;
    const char* key;  // named in the log
};

TEST(SavedProgress, BadStoredValuesGiveTheirDefaultAndOneLineNamingTheKey) {
    // Two kinds of bad value: the right type out of range, such as level 99 with 3 levels, and the
    // wrong type. A wrong type is not converted, so the float 2.0 gives level 0, not 2.
    const BadValue cases[] = {
        {"negative level", [](engine::PrefsStore& p) { p.SetInt("currentLevel", -1); }, "currentLevel"},
        {"lowest int level", [](engine::PrefsStore& p) { p.SetInt("currentLevel", INT_MIN); }, "currentLevel"},
        {"level past the list", [](engine::PrefsStore& p) { p.SetInt("currentLevel", 99); }, "currentLevel"},
        {"level as a float", [](engine::PrefsStore& p) { p.SetFloat("currentLevel", 2.0f); }, "currentLevel"},
        {"volume as an int", [](engine::PrefsStore& p) { p.SetInt("sfx_vol", 1); }, "sfx_vol"},
        {"volume as a string", [](engine::PrefsStore& p) { p.SetString("sfx_vol", "loud"); }, "sfx_vol"},
        {"volume past 1", [](engine::PrefsStore& p) { p.SetFloat("sfx_vol", 7.0f); }, "sfx_vol"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log and a new game for each case, so the single expected line can only come from
        // that case.
        test::QuietLog log;
        Game game(3, c.seed);
        game.StartLevel();
        EXPECT_EQ(game.State()["texts"]["levelText"], "0 - L0") << "never an empty board";
        EXPECT_EQ(game.SavedLevel(), 0);
        // The quotes are part of the search, so a longer key such as currentLevelOutsideSpeedrun
        // does not count as currentLevel.
        EXPECT_EQ(LinesWith(log, std::string("\"") + c.key + "\"").size(), 1u);
        // The fallback -1 would show up if no usable volume were stored, so reading 0.7 means the
        // default is really in the store. It holds for the level cases too.
        EXPECT_EQ(game.Prefs().GetFloat("sfx_vol", -1.0f), 0.7f) << "the default, not a mute saved back";
    }
}

TEST(SavedProgress, AHugeStoredBestTimeReadsAsNoRecord) {
    test::QuietLog log;
    // 3e38 still fits in a float, whose largest value is about 3.4e38. It is a finite number, so
    // testing for infinity would not reject it; the range has to be checked.
    Game game(2, [](engine::PrefsStore& p) {
        p.SetInt("spdrn", 1);
        p.SetFloat("lbt_0", 3e38f);
        p.SetFloat("best_time", -5.0f);
    });
    game.StartLevel();
    EXPECT_EQ(LinesWith(log, "\"lbt_0\"").size(), 1u);
    game.Solve();
    EXPECT_GT(game.Prefs().GetFloat("lbt_0"), 0.0f);
    // The level takes only a few seconds to solve, so a value below 10 can be this run's own time.
    EXPECT_LT(game.Prefs().GetFloat("lbt_0"), 10.0f) << "the run's time replaced what was no time";
}

// Judges the first label whose object has this name. False means hidden or absent, so the test
// below first sees the message shown before it relies on false.
bool Showing(Game& game, const char* label) {
    for (engine::TextLabel* t : game.Scene().FindComponents<engine::TextLabel>()) {
        if (t->Owner().Name() == label) return t->Owner().ActiveInHierarchy();
    }
    return false;
}

TEST(SavedProgress, TheEndOfASpeedrunKeepsTheBestRunAndSaysSo) {
    test::QuietLog log;
    Game game(2, [](engine::PrefsStore& p) { p.SetInt("spdrn", 1); });
    game.StartLevel();
    game.Solve();
    game.Run("accept\nwait 1.2");
    game.Solve();
    // Both levels are solved, which ends the run; only now is there a total to store.
    ASSERT_TRUE(game.Prefs().HasKey("best_time"));
    const float first = game.Prefs().GetFloat("best_time");
    EXPECT_GT(first, 0.0f);
    EXPECT_TRUE(Showing(game, "NewBestMessage"));
    EXPECT_EQ(LinesWith(log, "Speedrun Time:").size(), 1u);

    // A slower run leaves the record and shows nothing.
    game.Run("wait 10\naccept\nwait 1.2\nwait 3");
    EXPECT_FALSE(Showing(game, "NewBestMessage")) << "a new run hides it";
    game.Solve();
    game.Run("accept\nwait 1.2");
    game.Solve();
    // The second run stood idle for 3 s more, so its time is longer. Exact equality is right here,
    // because the stored value must not have been written anew.
    EXPECT_EQ(game.Prefs().GetFloat("best_time"), first);
    EXPECT_FALSE(Showing(game, "NewBestMessage"));
}

TEST(SavedProgress, ASecondCopyOnTheSameSaveSaysSoOnceAndWritesNothing) {
    test::QuietLog log;
    test::TempFolder folder{"halfway-saved"};
    test::Spit(folder.path() / "prefs.json", R"({"format": 1, "values": {"currentLevel": {"int": 1}}})");
    // Opened before the game, so this store holds the save and the game comes second. The pointer
    // lets the test end this copy later at a chosen moment.
    auto first = std::make_unique<engine::PrefsStore>(engine::PrefsStore::Open(folder.path()));
    // Read after the first copy opened the folder, so anything that opening does to the file is
    // already part of the baseline.
    const std::string before = test::Slurp(folder.path() / "prefs.json");

    Game game(3, {}, folder.path());
    game.Run("wait 1");
    EXPECT_TRUE(game.NoticeShown());
    EXPECT_EQ(game.Notice().text->text, SaveNotice::kOtherCopyText);
    EXPECT_EQ(game.State()["currentLevel"], 1) << "it plays from the saved progress";
    game.StartLevel();
    // Winning a level would normally store progress; here the file must stay the same byte for
    // byte.
    game.Solve();
    game.Run("reload\nwait 1");
    EXPECT_EQ(LinesWith(log, SaveNotice::kOtherCopyText).size(), 1u) << "said once, a reload included";
    EXPECT_EQ(test::Slurp(folder.path() / "prefs.json"), before);

    // "play here" while the first copy runs changes nothing.
    game.Button("PlayHere").Press();
    game.Run("frames 2");
    EXPECT_TRUE(game.NoticeShown());
    // The first copy saved on and quit; "play here" now takes the save over,
    // and the game starts again from what the file holds.
    first->SetInt("currentLevel", 2);
    first->Save();
    // Destroying the store is how the first copy quits. Until then the save is taken, and "play
    // here" is refused as above.
    first.reset();
    game.Button("PlayHere").Press();
    game.Run("frames 3\nwait 1");
    EXPECT_FALSE(game.NoticeShown());
    EXPECT_EQ(game.Prefs().GetAccess(), engine::PrefsStore::Access::Writer);
    EXPECT_EQ(game.State()["currentLevel"], 2);
    // The file now says level 2 of three, so levels 0 and 1 are ticked. This is the first copy's
    // progress, not what the second copy played in the meantime.
    EXPECT_EQ(game.Ticks(), (std::vector<bool>{true, true, false}));
    game.StartLevel();
    game.Solve();
    // Reads the folder through another store while the game still runs, so it sees what reached
    // the disk. Winning the last of three levels stores 3, one past the last index.
    EXPECT_EQ(engine::PrefsStore::Open(folder.path()).GetInt("currentLevel"), 3);
}

TEST(SavedProgress, UndoAndRestartWithAStoreFolderWriteNothing) {
    test::QuietLog log;
    test::TempFolder folder{"halfway-saved"};
    Game game(2, {}, folder.path());
    game.StartLevel();
    // Taken after the level has started, because starting a level may itself save.
    const std::uint64_t writes = game.Prefs().WriteCount();
    // Each round undoes once and restarts once, so a write on either would add 20 to the count.
    for (int i = 0; i < 20; ++i) game.Run("left up\nundo\nleft down\nright up\nrestart");
    // Counting writes is stricter than comparing the file, since saving the same values again
    // would be noticed too.
    EXPECT_EQ(game.Prefs().WriteCount(), writes);
}

}  // namespace
