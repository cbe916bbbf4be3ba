// Seeded random play over every level. After each frame the arms and layers
// must agree with each other; every undo and restart must give back exactly the
// board of the entry it lands on, down to the level's start. A failure names
// the level, the seed and the script so far, which `halfway sim` replays.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/game_context.h"
#include "board/tile_pool.h"
#include "buttons/button_listener.h"
#include "common/sim_level.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "flow/level_controller.h"
#include "level_format/level_file.h"

namespace {

namespace fs = std::filesystem;
using engine::CellPos;
using engine::GridCells;
using engine::GridLayer;
using halfway::HandMovement;
using halfway::Level;
using halfway::LevelController;
using halfway::PosDirList;
using halfway::TilePool;

// Sized to keep every level together well inside 20 s under the sanitizers on
// two cores. The fixtures that must reach their rules get a fixed share; every
// other level shares the rest, so adding levels does not slow the suite down.
constexpr int kInputsPerRuleFixture = 2000;
constexpr int kInputsForOtherLevels = 8000;
constexpr int kFewestInputs = 300;
constexpr int kShortestRun = 10;
constexpr int kLongestRun = 160;

const fs::path kSourceDir = HALFWAY_SOURCE_DIR;

// --------------------------------------------------------------- levels

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every level that loads, as a path from the source folder; the parser's
// fixtures include files broken on purpose, which are left out.
std::vector<std::string> PlayableLevels() {
    std::vector<std::string> found;
    auto add = [&](const fs::path& file) {
        if (file.extension() == ".level" && halfway::LoadLevelFile(file)) {
            found.push_back(fs::relative(file, kSourceDir).generic_string());
        }
    };
    for (const auto& entry : fs::directory_iterator(kSourceDir / "levels")) add(entry.path());
    for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / "tests/fixtures/levels")) {
        if (entry.is_regular_file()) add(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Stable across compilers and runs, unlike std::hash.
std::uint32_t SeedFor(const std::string& file) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : file) h = (h ^ c) * 16777619u;
    return h;
}

// ------------------------------------------------------------ the board

std::string Cell(CellPos p) { return fmt::format("({}, {})", p.x, p.y); }

std::string Steps(const PosDirList& steps) {
    std::string out;
    for (const auto& s : steps) out += (out.empty() ? "" : " ") + Cell(s.position);
    return "[" + out + "]";
}

// Everything an undo puts back.
struct BoardRecord {
    GridCells hand;
    GridCells element;
    GridCells button;
    PosDirList leftSteps;
    PosDirList rightSteps;
    int leftLength = 0;
    int rightLength = 0;
    CellPos leftCell;
    CellPos rightCell;
    engine::Vec3 leftBase;
    engine::Vec3 rightBase;
    std::vector<bool> pressed;

    static BoardRecord Of(Level& level) {
        BoardRecord r;
        r.hand = level.handTilemap->Cells();
        r.element = level.elementTilemap->Cells();
        r.button = level.buttonTilemap->Cells();
        const HandMovement& left = *level.handLeft;
        const HandMovement& right = *level.handRight;
        r.leftSteps = left.posDirSteps;
        r.rightSteps = right.posDirSteps;
        r.leftLength = left.lengthRemaining;
        r.rightLength = right.lengthRemaining;
        r.leftCell = left.currentHandPos;
        r.rightCell = right.currentHandPos;
        r.leftBase = left.Owner().WorldPosition();
        r.rightBase = right.Owner().WorldPosition();
        for (const auto& b : level.buttonListener->levelButtons) r.pressed.push_back(b.isPressed);
        return r;
    }

    std::string DifferencesFrom(const BoardRecord& o) const {
        std::string out;
        auto note = [&](bool same, const std::string& what) {
            if (!same) out += (out.empty() ? "" : "; ") + what;
        };
        note(hand == o.hand, "the hand layer");
        note(element == o.element, "the element layer");
        note(button == o.button, "the button layer");
        note(leftSteps == o.leftSteps, "left steps " + Steps(leftSteps) + " vs " + Steps(o.leftSteps));
        note(rightSteps == o.rightSteps, "right steps " + Steps(rightSteps) + " vs " + Steps(o.rightSteps));
        note(leftLength == o.leftLength, fmt::format("left length {} vs {}", leftLength, o.leftLength));
        note(rightLength == o.rightLength, fmt::format("right length {} vs {}", rightLength, o.rightLength));
        note(leftCell == o.leftCell, "left hand cell " + Cell(leftCell) + " vs " + Cell(o.leftCell));
        note(rightCell == o.rightCell, "right hand cell " + Cell(rightCell) + " vs " + Cell(o.rightCell));
        note(leftBase == o.leftBase, "the left base's position");
        note(rightBase == o.rightBase, "the right base's position");
        note(pressed == o.pressed, "the buttons' pressed flags");
        return out;
    }
};

std::string TileName(const GridLayer& layer, CellPos p) {
    engine::TileRef t = layer.GetTile(p);
    return t ? t->Name() : "nothing";
}

// The arm's cells, lengths and tiles; "" when they agree.
std::string CheckArm(const char* side, const HandMovement& hand, const HandMovement& other, bool complete,
                     const GridLayer& hands) {
    const PosDirList& steps = hand.posDirSteps;
    // Mid-removal the list still holds the old arm; a spawn onto a closed door leaves only the base.
    if (hand.IsRemovingArm() || steps.size() < 2) return {};
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const CellPos d = steps[i].position - steps[i - 1].position;
        if (std::abs(d.x) + std::abs(d.y) != 1 || d.z != 0) {
            return fmt::format("{} arm: entries {} and {} are not neighbours in {}", side, i - 1, i, Steps(steps));
        }
    }
    const int count = static_cast<int>(steps.size());
    if (hand.lengthRemaining + (count - 2) != hand.maxLength) {
        return fmt::format("{} arm: {} length left with {} entries, but maxLength is {}", side, hand.lengthRemaining,
                           count, hand.maxLength);
    }
    if (hand.currentHandPos != steps.back().position) {
        return fmt::format("{} hand: currentHandPos {} is not the last entry {}", side, Cell(hand.currentHandPos),
                           Cell(steps.back().position));
    }
    const TilePool& pool = *Game(hand).tilePool;
    const bool meeting =
        complete && other.posDirSteps.size() >= 2 && other.posDirSteps.back().position == steps.back().position;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const CellPos at = steps[i].position;
        engine::TileRef tile = hands.GetTile(at);
        bool ok;
        if (i == 0) {
            ok = Level::Match(tile, {pool.handBase, pool.handBaseR});
        } else if (i + 1 == steps.size()) {
            ok = Level::Match(tile, {pool.hand, pool.handPressButton}) || (meeting && Level::Match(tile, pool.clasp));
        } else {
            ok = Level::Match(tile, {pool.armLine, pool.armBend});
        }
        if (!ok) {
            return fmt::format("{} arm: entry {} of {} at {} holds {} on the hand layer", side, i, count, Cell(at),
                               TileName(hands, at));
        }
    }
    return {};
}

std::string CheckBoard(Level& level, bool complete) {
    const GridLayer& hands = *level.handTilemap;
    if (auto why = CheckArm("left", *level.handLeft, *level.handRight, complete, hands); !why.empty()) return why;
    if (auto why = CheckArm("right", *level.handRight, *level.handLeft, complete, hands); !why.empty()) return why;
    std::string wrong;
    level.elementTilemap->ForEachTile([&](CellPos at, engine::TileRef tile, const engine::TileTransform&) {
        if (wrong.empty() && hands.HasTile(at)) {
            wrong = fmt::format("{} on the element layer shares {} with {} on the hand layer", tile->Name(), Cell(at),
                                TileName(hands, at));
        }
    });
    if (!wrong.empty()) return wrong;
    // Removals only clear cells, so even mid-removal every hand tile lies on an arm's list.
    auto onArm = [](const HandMovement& hand, CellPos at) {
        return std::any_of(hand.posDirSteps.begin(), hand.posDirSteps.end(),
                           [&](const auto& s) { return s.position == at; });
    };
    hands.ForEachTile([&](CellPos at, engine::TileRef tile, const engine::TileTransform&) {
        if (wrong.empty() && !onArm(*level.handLeft, at) && !onArm(*level.handRight, at)) {
            wrong = fmt::format("{} at {} on the hand layer belongs to neither arm", tile->Name(), Cell(at));
        }
    });
    return wrong;
}

// ------------------------------------------------------------- coverage

// The rules a run went through, so a fixture that stops reaching one is noticed.
struct Reached {
    bool holdPressed = false;
    bool togglePressed = false;
    bool blockPushed = false;
    bool basePushed = false;
    bool cutOnLine = false;
    bool cutOnHand = false;
    bool bendUnderDoor = false;
    bool blockCrushed = false;
    bool baseUnderDoor = false;
    bool respawnOntoDoor = false;
    bool met = false;

    std::string Missing(const Reached& wanted) const {
        std::string out;
        auto check = [&](bool want, bool got, const char* name) {
            if (want && !got) out += (out.empty() ? "" : ", ") + std::string(name);
        };
        check(wanted.holdPressed, holdPressed, "a hold button pressed");
        check(wanted.togglePressed, togglePressed, "a toggle button pressed");
        check(wanted.blockPushed, blockPushed, "a push");
        check(wanted.basePushed, basePushed, "a base pushed");
        check(wanted.cutOnLine, cutOnLine, "a door closing on an arm line");
        check(wanted.cutOnHand, cutOnHand, "a door closing on a hand");
        check(wanted.bendUnderDoor, bendUnderDoor, "a bend under a closed door");
        check(wanted.blockCrushed, blockCrushed, "a door closing on a block");
        check(wanted.baseUnderDoor, baseUnderDoor, "a door closing on a base");
        check(wanted.respawnOntoDoor, respawnOntoDoor, "a respawn onto a closed door");
        check(wanted.met, met, "the hands meeting");
        return out;
    }
};

// Hears cuts and forced restarts before the game does, while the board still
// shows what the door closed on. Subscribed before the level starts, so first.
class RuleWatcher {
public:
    Level* level = nullptr;
    Reached* reached = nullptr;

    // Its game's events go with the game, before the watcher: it never
    // has to let go of them.
    void Subscribe(halfway::GameContext& game) {
        game.handMovement.ArmCut.Subscribe<&RuleWatcher::OnArmCut>(this);
        game.stepStack.ForceRestart.Subscribe<&RuleWatcher::OnForceRestart>(this);
    }

    void OnArmCut(CellPos at) {
        if (level == nullptr) return;
        const TilePool& pool = *Game(*level).tilePool;
        engine::TileRef tile = level->handTilemap->GetTile(at);
        if (Level::Match(tile, pool.armLine)) reached->cutOnLine = true;
        if (Level::Match(tile, pool.hand)) reached->cutOnHand = true;
    }

    void OnForceRestart() {
        if (level == nullptr) return;
        for (const HandMovement* hand : {level->handLeft.Get(), level->handRight.Get()}) {
            const CellPos base = hand->posDirSteps.front().position;
            if (Level::Match(*level->buttonTilemap, base, Game(*level).tilePool->doorClosed))
                reached->baseUnderDoor = true;
            if (hand->IsRemovingArm() && hand->posDirSteps.size() == 1) reached->respawnOntoDoor = true;
        }
    }
};

int CountTiles(const GridLayer& layer, engine::TileRef wanted) {
    int n = 0;
    layer.ForEachTile([&](CellPos, engine::TileRef t, const engine::TileTransform&) { n += Level::Match(t, wanted); });
    return n;
}

// ------------------------------------------------------------ one run

// One session of random inputs; every frame is checked from the scene's last hook.
class PlayRun {
public:
    PlayRun(const std::string& text, const std::string& file, Reached& reached)
        : level_(text, SubscribeWatcher(), file), reached_(reached) {
        if (!level_) return;
        watcher_.level = &level_.Board();
        watcher_.reached = &reached;
        // A piece that the level starts on a button presses it only at the first
        // check, and every return to the start runs that check again: such a
        // start is not a board undo can give back. Its first return is taken as
        // the start instead, and later returns must match it.
        const halfway::ButtonListener& listener = *level_.Board().buttonListener;
        for (const auto& b : listener.levelButtons) {
            if (listener.SomethingThatCanPushButtonAtPos(b.ButtonPosition) != b.isPressed) startSettled_ = false;
        }
        Remember();
        if (startSettled_) seen_.at(1) = BoardRecord::Of(level_.Board());  // entry 1 is the level's start
        startDump_ = level_.Session().DumpState();
        blocks_ = CountTiles(*level_.Board().elementTilemap, Game(level_.Board()).tilePool->pushable);
        startBases_ = {level_.Left().posDirSteps.front().position, level_.Right().posDirSteps.front().position};
        AfterFrame();  // the level's first frame ran before the hook could
        level_.App().GetScene().AddHook(engine::FramePhase::Render, [this](engine::Scene&) { AfterFrame(); });
    }

    explicit operator bool() const { return static_cast<bool>(level_); }
    bool Complete() const { return level_.Complete(); }
    const std::string& Failure() const { return failure_; }
    const std::string& Script() const { return script_; }

    void Input(const std::string& line) {
        const auto parsed = halfway::sim::ParseScript(line, "random");
        ASSERT_TRUE(parsed) << parsed.error;
        script_ += line + "\n";
        const std::size_t before = level_.Stack().snapshots.size();
        for (const auto& c : parsed.commands) level_.Session().Run(c);
        if (!failure_.empty()) return;
        const std::size_t after = level_.Stack().snapshots.size();
        const bool gone = line == "undo" || line == "restart";
        if (gone && after < before) failure_ = CheckEntry(line);
        if (gone && after < before && after == 2) startSettled_ = true;
        if (failure_.empty() && line == "restart" && after < before && after != 2) {
            failure_ = fmt::format("the restart left {} entries instead of the start's 2\nnow: {}", after,
                                   level_.Session().DumpState());
        }
        Remember();
    }

    // Lets every removal and timer run out, then undoes every step directly.
    // Returns what is wrong, "" when the start is back.
    std::string UndoToStart() {
        Input("settle");
        if (!failure_.empty()) return {};
        std::string wrong;
        if (Removing()) wrong = "an arm is still being removed";
        if (!Game(level_.Board()).levelController.controlsEnabled)
            wrong = "the controls stayed off after everything settled";
        if (!level_.Stack().canRestart) wrong = "restart stayed off after everything settled";
        if (!wrong.empty()) return wrong + "\nstate: " + level_.Session().DumpState();

        halfway::StepStack& stack = level_.Stack();
        for (std::size_t guard = stack.snapshots.size(); stack.snapshots.size() > 2 && guard > 0; --guard) {
            stack.GoBackOne();
            // Every entry was a board the player saw, so each must pass the same checks.
            std::string why = CheckBoard(level_.Board(), level_.Complete());
            if (!why.empty()) why += "\nstate: " + level_.Session().DumpState();
            if (why.empty()) why = CheckEntry("undo");
            if (!why.empty()) return fmt::format("undone directly to entry {}: {}", stack.snapshots.size() - 1, why);
        }
        if (stack.snapshots.size() != 2) {
            return fmt::format("the undo list stopped at {} entries", stack.snapshots.size());
        }
        return {};
    }

private:
    void AfterFrame() {
        ++frame_;
        Level& level = level_.Board();
        Notice(level);
        if (!failure_.empty()) return;
        const std::string why = CheckBoard(level, level_.Complete());
        if (!why.empty()) {
            failure_ = fmt::format("after frame {}: {}\nstate: {}", frame_, why, level_.Session().DumpState());
        }
    }

    std::function<void(halfway::GameContext&)> SubscribeWatcher() {
        return [this](halfway::GameContext& game) { watcher_.Subscribe(game); };
    }

    bool Removing() { return level_.Left().IsRemovingArm() || level_.Right().IsRemovingArm(); }

    // The board each undo entry stands for: the last one seen while it was on top
    // and no arm was going. Retaken every time, since a removal's end or a forced
    // restart inside a step replaces the top entry without changing the count.
    void Remember() {
        const std::size_t n = level_.Stack().snapshots.size();
        seen_.resize(n);
        if (n == 2 && !startSettled_) return;
        if (!Removing() && n > 0) seen_[n - 1] = BoardRecord::Of(level_.Board());
    }

    // An undo or restart must give back exactly the board of the entry it lands on.
    std::string CheckEntry(const std::string& what) {
        const std::size_t n = level_.Stack().snapshots.size();
        if (Removing() || n == 0 || n > seen_.size() || !seen_[n - 1]) return {};
        const std::string diff = BoardRecord::Of(level_.Board()).DifferencesFrom(*seen_[n - 1]);
        if (diff.empty()) return {};
        std::string out = fmt::format("the {} did not give back the board of entry {}: {}", what, n - 1, diff);
        if (n == 2) out += "\nstart: " + startDump_;
        return out + "\nnow: " + level_.Session().DumpState();
    }

    void Notice(Level& level) {
        const TilePool& pool = *Game(level).tilePool;
        const GridLayer& buttons = *level.buttonTilemap;
        buttons.ForEachTile([&](CellPos at, engine::TileRef t, const engine::TileTransform&) {
            if (Level::Match(t, pool.buttonPressed)) reached_.holdPressed = true;
            if (Level::Match(t, pool.buttonTogglePressed)) reached_.togglePressed = true;
            if (Level::Match(t, pool.doorClosed) && Level::Match(*level.handTilemap, at, pool.armBend)) {
                reached_.bendUnderDoor = true;
            }
        });
        // Blocks are never made, so fewer of them means a door closed on one.
        const int blocks = CountTiles(*level.elementTilemap, pool.pushable);
        if (blocks < blocks_) reached_.blockCrushed = true;
        blocks_ = blocks;
        if (level_.Left().posDirSteps.front().position != startBases_.first ||
            level_.Right().posDirSteps.front().position != startBases_.second) {
            reached_.basePushed = true;
        }
        const auto& sfx = level_.Sfx();
        for (; sfxSeen_ < sfx.size(); ++sfxSeen_) {
            if (sfx[sfxSeen_] == "blockPush") reached_.blockPushed = true;
        }
        if (level_.Complete()) reached_.met = true;
    }

    RuleWatcher watcher_;  // outlives the session it listens to
    test::SimLevel level_;
    Reached& reached_;
    std::vector<std::optional<BoardRecord>> seen_;
    bool startSettled_ = true;
    std::string startDump_;
    std::string script_;
    std::string failure_;
    int frame_ = 0;
    int blocks_ = 0;
    std::size_t sfxSeen_ = 0;
    std::pair<CellPos, CellPos> startBases_;
};

std::string RandomInput(std::mt19937& rng) {
    static const char* const kDirections[] = {"up", "down", "left", "right"};
    const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
    if (roll < 72) {
        const char* hand = std::uniform_int_distribution<int>(0, 1)(rng) ? "left" : "right";
        return fmt::format("{} {}", hand, kDirections[std::uniform_int_distribution<int>(0, 3)(rng)]);
    }
    if (roll < 80) return "undo";
    if (roll < 83) return "restart";
    if (roll < 97) return fmt::format("frames {}", std::uniform_int_distribution<int>(1, 15)(rng));
    return "settle";
}

// What each fixture made for this test must reach; nothing for any other level.
Reached WantedFor(const std::string& file) {
    Reached r;
    if (file == "tests/fixtures/levels/random/push.level") {
        r.blockPushed = r.basePushed = r.met = true;
    } else if (file == "tests/fixtures/levels/random/hold.level") {
        r.holdPressed = r.cutOnLine = r.cutOnHand = r.bendUnderDoor = r.blockCrushed = true;
    } else if (file == "tests/fixtures/levels/random/toggle.level") {
        r.togglePressed = r.baseUnderDoor = r.respawnOntoDoor = true;
    } else if (file == "tests/fixtures/levels/random/sealed.level") {
        r.togglePressed = true;
    }
    return r;
}

bool HasRules(const std::string& file) { return !Reached{}.Missing(WantedFor(file)).empty(); }

int InputsFor(const std::string& file) {
    if (HasRules(file)) return kInputsPerRuleFixture;
    const auto levels = PlayableLevels();
    const auto others = std::count_if(levels.begin(), levels.end(), [](const auto& f) { return !HasRules(f); });
    return std::max(kFewestInputs, kInputsForOtherLevels / static_cast<int>(std::max<std::ptrdiff_t>(others, 1)));
}

class RandomPlay : public testing::TestWithParam<std::string> {};

TEST_P(RandomPlay, KeepsArmsAndLayersConsistentAndUndoesBackToTheStart) {
    const std::string& file = GetParam();
    const std::string text = ReadFile(kSourceDir / file);
    const std::uint32_t seed = SeedFor(file);
    std::mt19937 rng(seed);
    Reached reached;

    int inputs = 0;
    const int budget = InputsFor(file);
    for (int runIndex = 0; inputs < budget; ++runIndex) {
        PlayRun run(text, file, reached);
        ASSERT_TRUE(run);
        const int length = std::uniform_int_distribution<int>(kShortestRun, kLongestRun)(rng);
        const auto where = [&](int input) {
            return fmt::format("level {}, seed {}, run {}, input {}", file, seed, runIndex, input);
        };
        int i = 0;
        for (; i < length && !run.Complete(); ++i, ++inputs) {
            run.Input(RandomInput(rng));
            ASSERT_TRUE(run.Failure().empty()) << where(i) << " " << run.Failure() << "\nreplay with `halfway sim "
                                               << file << " SCRIPT`, SCRIPT being:\n"
                                               << run.Script();
        }
        const std::string wrong = run.UndoToStart();
        ASSERT_TRUE(wrong.empty() && run.Failure().empty())
            << where(i) << " " << wrong << run.Failure() << "\nreplay with `halfway sim " << file
            << " SCRIPT`, SCRIPT being the lines below, then undo until two snapshots are left:\n"
            << run.Script();
    }
    const std::string missing = reached.Missing(WantedFor(file));
    EXPECT_TRUE(missing.empty()) << file << " (seed " << seed << ") never reached: " << missing;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(, RandomPlay, testing::ValuesIn(PlayableLevels()), TestName);

// Short scripts on levels made for them, each breaking one check the moment it
// goes wrong, run through the same checks as random play.
TEST(RandomPlayReplay, FoundScriptsKeepTheChecks) {
    struct Case {
        const char* what;
        const char* file;
        const char* script;
    };
    const Case cases[] = {
        {"a door closing on an armless hand in the level's first step", "random/first-step.level", "right up\nsettle"},
        {"a restart's late controls timer landing in a later removal", "random/late-timer.level",
         "right right\nright up\nframes 82\nleft right\nleft right\nleft right\nleft right\nleft right\n"
         "left right\nright left\nframes 26\nleft left\nsettle"},
        {"undoing twice to a start where a block waits on a toggle", "random/start-on-button.level",
         "left right\nundo\nleft right\nundo\nright left\nrestart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = std::string("tests/fixtures/levels/") + c.file;
        Reached reached;
        PlayRun run(ReadFile(kSourceDir / file), file, reached);
        ASSERT_TRUE(run);
        std::istringstream lines(c.script);
        for (std::string line; std::getline(lines, line) && run.Failure().empty();) run.Input(line);
        const std::string wrong = run.Failure().empty() ? run.UndoToStart() : "";
        EXPECT_TRUE(wrong.empty() && run.Failure().empty()) << file << ": " << wrong << run.Failure() << "\nafter:\n"
                                                            << run.Script();
    }
}

}  // namespace
