// Which mechanics a solution uses: it is played through the sim a step at a
// time, and each step is read off the board before and after it and off the
// events it raised. Nothing here decides a rule; it only watches them.
#include <algorithm>
#include <string>

#include "board/game_context.h"
#include "board/level.h"
#include "board/tile_pool.h"
#include "buttons/button_listener.h"
#include "engine/scene/scene.h"
#include "hands/hand_movement.h"
#include "sim/live_level.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"
#include "sim/solver_measures.h"

namespace halfway::sim {
namespace {

constexpr CellPos kOffsets[4] = {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

void Use(Mechanics& used, Mechanic m) { used[static_cast<std::size_t>(m)] = true; }

std::size_t Count(const std::vector<std::string>& heard, const char* what) {
    return static_cast<std::size_t>(std::count(heard.begin(), heard.end(), what));
}

// What the mover walks into, as the move step will find it.
std::optional<Mechanic> PushAhead(Level& level, CellPos target) {
    const TilePool& pool = *Game(level).tilePool;
    if (Level::Match(*level.elementTilemap, target, pool.pushable)) return Mechanic::PushBlock;
    if (Level::Match(*level.elementTilemap, target, pool.pushableHand)) return Mechanic::PushCutHand;
    if (Level::Match(*level.handTilemap, target, pool.handBase) ||
        Level::Match(*level.handTilemap, target, pool.handBaseR)) {
        return Mechanic::PushBase;
    }
    return std::nullopt;
}

// The kind of button in a cell, if there is one.
std::optional<Mechanic> ButtonAt(Level& level, CellPos at) {
    const TilePool& pool = *Game(level).tilePool;
    const TileRef t = level.buttonTilemap->GetTile(at);
    if (t == nullptr) return std::nullopt;
    if (Level::Match(t, {pool.button, pool.buttonPressed})) return Mechanic::HoldButton;
    if (Level::Match(t, {pool.buttonToggle, pool.buttonTogglePressed})) return Mechanic::ToggleButton;
    return std::nullopt;
}

Mechanics Replayed(const LevelData& data, const std::vector<SolveStep>& steps) {
    Mechanics used{};
    Session session(data);
    const ScriptParse script = ParseScript(ScriptOf(steps), "solution");
    if (!script) return used;
    std::size_t next = 0;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const SolveStep& step = steps[index];
        // The meeting ends the level before the last step's button check:
        // what that check does comes too late to be part of the solution.
        const bool meets = index + 1 == steps.size();
        Level* level = session.LiveLevel();
        if (level == nullptr) break;
        const HandMovement& hand = step.left ? *level->handLeft : *level->handRight;
        const CellPos o = kOffsets[step.direction & 3];
        const CellPos target{hand.currentHandPos.x + o.x, hand.currentHandPos.y + o.y, 0};
        const CellPos beyond{target.x + o.x, target.y + o.y, 0};
        const std::optional<Mechanic> push = PushAhead(*level, target);
        // A button the hand or a pushed block lands on; it counts when the
        // same step's restart has put its record back as it was.
        std::optional<Mechanic> landedOn = ButtonAt(*level, target);
        if (push == Mechanic::PushBlock || push == Mechanic::PushCutHand) {
            if (!landedOn) landedOn = ButtonAt(*level, beyond);
        }
        std::vector<std::pair<bool, std::optional<Mechanic>>> before;
        for (const auto& b : level->buttonListener->levelButtons) {
            before.emplace_back(b.isPressed, ButtonAt(*level, b.ButtonPosition));
        }
        const std::size_t pushes = Count(session.Recorder().sfx, "blockPush");
        const std::size_t cuts = Count(session.Recorder().events, "HandMovement.ArmCut");
        GameContext::Of(session.Backend().GetScene()).levelController.hasRestartedThisGame = false;

        // The step's push, and the settle after it when there is one.
        session.Run(script.commands[next++]);
        if (next < script.commands.size() && script.commands[next].kind == Command::Kind::Settle) {
            session.Run(script.commands[next++]);
        }

        const bool pushed = push && Count(session.Recorder().sfx, "blockPush") > pushes;
        if (pushed) Use(used, *push);
        if (meets) break;
        if (Count(session.Recorder().events, "HandMovement.ArmCut") > cuts) Use(used, Mechanic::Cut);
        // Set only when the board really went back: a restart asked for
        // before there is a start to go back to changes nothing.
        if (GameContext::Of(session.Backend().GetScene()).levelController.hasRestartedThisGame) {
            Use(used, Mechanic::ForcedRestart);
            if (landedOn && (!push || pushed)) Use(used, *landedOn);
        }
        level = session.LiveLevel();
        if (level == nullptr) break;
        const auto& after = level->buttonListener->levelButtons;
        for (std::size_t i = 0; i < after.size() && i < before.size(); ++i) {
            if (after[i].isPressed != before[i].first && before[i].second) Use(used, *before[i].second);
        }
    }
    return used;
}

}  // namespace

Mechanics MechanicsOf(const LevelData& data, const std::vector<SolveStep>& steps) { return Replayed(data, steps); }

}  // namespace halfway::sim
