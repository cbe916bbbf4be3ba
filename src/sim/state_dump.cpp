// The sim's state line: everything a test or a bug report needs to see.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "board/game_context.h"
#include "board/level.h"
#include "buttons/button_listener.h"
#include "engine/log/log.h"
#include "hands/hand_movement.h"
#include "sim/game_dump.h"
#include "sim/sim_session.h"
#include "undo/step_stack.h"

namespace halfway::sim {
namespace {

using Json = nlohmann::ordered_json;

// Floats printed short: 0.2 rather than 0.20000000298023224.
double Short(double v) { return std::round(v * 1e6) / 1e6; }

// Only x and y are printed; z is left out.
Json Cell(CellPos p) { return Json::array({p.x, p.y}); }

Json Layer(const GridLayer& layer) {
    // Made an array outright, so a layer with no tiles prints [] and not null.
    Json cells = Json::array();
    // x-major visiting is already sorted by x, then y.
    layer.ForEachTile([&](CellPos p, TileRef tile, const TileTransform&) {
        // The angle is rounded before the remainder is taken, so 359.7 becomes 360 and prints as
        // 0. The remainder keeps the sign: -90 prints as -90, not 270.
        const int rot = static_cast<int>(std::lround(layer.GetOrientation(p).z)) % 360;
        cells.push_back(Json{{"x", p.x}, {"y", p.y}, {"tile", tile->Name()}, {"rot", rot}});
    });
    return cells;
}

Json Hand(const HandMovement& hand) {
    Json steps = Json::array();
    for (const PositionDirection& s : hand.posDirSteps) {
        steps.push_back(Json::array({s.position.x, s.position.y, static_cast<int>(std::lround(s.direction.x)),
                                     static_cast<int>(std::lround(s.direction.y))}));
    }
    return Json{{"pos", Cell(hand.currentHandPos)}, {"length", hand.lengthRemaining}, {"steps", steps}};
}

}  // namespace

// Keys come out in the order they are set here, because ordered_json keeps insertion order. With
// no live level, "layers", "hands", "buttons" and "snapshots" are missing altogether, so a reader
// has to check for them.
std::string Session::DumpState() const {
    const engine::Scene& scene = backend_->GetScene();
    const Level* level = LiveLevel();
    // Null when there is no level, and also when its owner has no StepStack; both uses below check
    // for that.
    const StepStack* stack = level ? level->Owner().GetComponent<StepStack>() : nullptr;

    Json particles = Json::array();
    for (const Vec3& p : recorder_.particles) particles.push_back(Json::array({Short(p.x), Short(p.y)}));
    Json log = Json::array();
    const auto& lines = engine::Log::Lines();
    // The start is clamped to the end of the log: with firstLogLine_ at 12 and 5 lines held, the
    // loop starts at 5 and prints nothing.
    for (std::size_t i = std::min(firstLogLine_, lines.size()); i < lines.size(); ++i) log.push_back(lines[i].text);

    // Each inner pair begins with a string, so nlohmann builds an object from this list and not an
    // array.
    Json state{
        {"frame", scene.Time().FrameCount()},
        {"time", Short(scene.Time().Now())},
        {"complete", recorder_.complete},
    };
    if (level) {
        Json buttons = Json::array();
        // Without a listener "buttons" is still written, as an empty array.
        if (const ButtonListener* listener = level->buttonListener.Get()) {
            for (const LevelButton& b : listener->levelButtons) {
                Json doors = Json::array();
                for (CellPos d : b.ButtonActionPositions) doors.push_back(Cell(d));
                buttons.push_back(Json{{"at", Cell(b.ButtonPosition)}, {"pressed", b.isPressed}, {"doors", doors}});
            }
        }
        state["layers"] = Json{{"hand", Layer(*level->handTilemap)},
                               {"element", Layer(*level->elementTilemap)},
                               {"button", Layer(*level->buttonTilemap)}};
        state["hands"] = Json{{"left", Hand(*level->handLeft)}, {"right", Hand(*level->handRight)}};
        state["buttons"] = buttons;
        state["snapshots"] = stack ? stack->snapshots.size() : 0;
    }
    // The flags come from the scene's context, so they are written without a level too; canRestart
    // then reads false.
    state["flags"] = Json{{"controlsEnabled", GameContext::Of(scene).levelController.controlsEnabled},
                          {"forceReset", GameContext::Of(scene).levelController.forceReset},
                          {"canRestart", stack ? stack->canRestart : false},
                          {"hasCutArmThisLevel", GameContext::Of(scene).levelController.hasCutArmThisLevel},
                          {"hasCutArmThisAttempt", GameContext::Of(scene).levelController.hasCutArmThisAttempt},
                          {"hasUndoedThisGame", GameContext::Of(scene).levelController.hasUndoedThisGame},
                          {"hasRestartedThisGame", GameContext::Of(scene).levelController.hasRestartedThisGame}};
    state["sfx"] = recorder_.sfx;
    state["events"] = recorder_.events;
    state["particles"] = particles;
    state["log"] = log;
    if (game_) state["game"] = GameJson(scene);
    // An indent of -1 keeps the dump on one line. The replace handler puts U+FFFD in place of
    // invalid UTF-8, which would otherwise make dump throw, so a bad byte in a log line can't lose
    // the whole state.
    return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace halfway::sim
