#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "board/level.h"
#include "buttons/button_listener.h"
#include "engine/scene/scene_object.h"
#include "hands/hand_movement.h"
#include "level_format/level_data.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"
#include "sim/solver.h"

namespace test {

inline const std::string kSolverFixtures = HALFWAY_SOURCE_DIR "/tests/fixtures/levels/solver/";

// A fixture level, or an empty one with the test failed.
inline halfway::LevelData LoadLevel(const std::string& path) {
    auto loaded = halfway::LoadLevelFile(path);
    EXPECT_TRUE(loaded) << loaded.error;
    return loaded ? *loaded.level : halfway::LevelData{};
}

// The whole board as the rules read it: every tile and turn of the three
// layers, both hands and the buttons' pressed flags.
inline nlohmann::json BoardJson(halfway::Level& level) {
    const auto layer = [](const engine::GridLayer& l) {
        nlohmann::json cells = nlohmann::json::array();
        l.ForEachTile([&](engine::CellPos p, engine::TileRef t, const engine::TileTransform&) {
            cells.push_back({p.x, p.y, t->Name(), l.QuarterTurns(p)});
        });
        return cells;
    };
    const auto hand = [](const halfway::HandMovement& h) {
        nlohmann::json steps = nlohmann::json::array();
        for (const auto& s : h.posDirSteps) steps.push_back({s.position.x, s.position.y, s.direction.x, s.direction.y});
        const engine::Vec3 at = h.Owner().LocalPosition();
        return nlohmann::json{{"steps", steps},
                              {"cell", {h.currentHandPos.x, h.currentHandPos.y}},
                              {"length", h.lengthRemaining},
                              {"object", {at.x, at.y, at.z}}};
    };
    nlohmann::json pressed = nlohmann::json::array();
    for (const auto& b : level.buttonListener->levelButtons) pressed.push_back(b.isPressed);
    return {{"hand", layer(*level.handTilemap)},     {"element", layer(*level.elementTilemap)},
            {"button", layer(*level.buttonTilemap)}, {"left", hand(*level.handLeft)},
            {"right", hand(*level.handRight)},       {"pressed", pressed}};
}

// Plays steps through the sim as a player would, from a fresh start.
inline void Replay(halfway::sim::Session& session, const std::string& script) {
    const auto parsed = halfway::sim::ParseScript(script, "steps");
    ASSERT_TRUE(parsed) << parsed.error;
    for (const halfway::sim::Command& c : parsed.commands) session.Run(c);
}

// Plays a solution through the sim, stick push by stick push as a player
// would, and checks that every push moved a hand and that the hands met on
// the last one and not before.
inline void ExpectReplayMeets(const halfway::LevelData& level, const halfway::sim::SolveResult& result) {
    halfway::sim::Session session(level);
    const auto script = halfway::sim::ParseScript(result.Script(), "solution");
    ASSERT_TRUE(script) << script.error;
    std::size_t pushes = 0;
    for (const halfway::sim::Command& c : script.commands) {
        EXPECT_FALSE(session.Recorder().complete) << level.fileName << ": met before push " << pushes;
        session.Run(c);
        if (c.kind == halfway::sim::Command::Kind::Push) ++pushes;
    }
    const auto& sfx = session.Recorder().sfx;
    EXPECT_TRUE(session.Recorder().complete) << level.fileName << ":\n" << result.Script();
    EXPECT_EQ(pushes, result.steps.size());
    EXPECT_EQ(static_cast<std::size_t>(std::count(sfx.begin(), sfx.end(), "handMove")), result.steps.size())
        << level.fileName << ": every push is a step";
    EXPECT_EQ(std::count(sfx.begin(), sfx.end(), "handNotMove"), 0) << level.fileName;
}

}  // namespace test
