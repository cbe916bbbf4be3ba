#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "board/game_context.h"
#include "board/level.h"
#include "buttons/button_listener.h"
#include "engine/grid/grid_layer.h"
#include "hands/hand_movement.h"
#include "level_format/level_file.h"
#include "sim/sim_session.h"
#include "undo/step_stack.h"

namespace test {

// A level's text from its key lines and its map rows.
inline std::string LevelText(const std::string& keys, const std::string& rows, const std::string& name = "test") {
    return "name: " + name + "\n" + keys + "map:\n" + rows;
}

// An open 7x7 room with the left hand's base in the middle, starting out
// `leftStart` with arms of `leftLength`; the right hand is tucked in a
// corner out of the way.
inline std::string OpenRoom(const std::string& leftStart, int leftLength) {
    return LevelText("left: " + leftStart + " " + std::to_string(leftLength) + "\nright: up 1\n",
                     "#########\n"
                     "#.......#\n"
                     "#.......#\n"
                     "#.......#\n"
                     "#...L...#\n"
                     "#.......#\n"
                     "#.......#\n"
                     "#R......#\n"
                     "#########\n");
}

// A level running in a sim session, built from level text, with helpers to
// drive it by script and read the board back.
class SimLevel {
public:
    // `beforeStart` runs on the level's fresh game before it is built, to
    // set the game-wide values the level starts from.
    explicit SimLevel(std::string_view levelText, std::function<void(halfway::GameContext&)> beforeStart = {},
                      std::string_view name = "test.level", halfway::sim::SessionOptions options = {}) {
        options.beforeBuild = std::move(beforeStart);
        const halfway::LevelLoadResult loaded = halfway::ParseLevel(levelText, name);
        if (!loaded) {
            ADD_FAILURE() << loaded.error;
            return;
        }
        session_ = std::make_unique<halfway::sim::Session>(*loaded.level, std::move(options));
    }

    explicit operator bool() const { return session_ != nullptr; }
    halfway::sim::Session& Session() { return *session_; }
    engine::HeadlessBackend& App() { return session_->Backend(); }
    halfway::Level& Board() { return session_->GetLevel(); }
    halfway::HandMovement& Left() { return *Board().handLeft; }
    halfway::HandMovement& Right() { return *Board().handRight; }
    halfway::StepStack& Stack() { return *Board().Owner().GetComponent<halfway::StepStack>(); }
    const std::vector<std::string>& Sfx() const { return session_->Recorder().sfx; }
    const std::vector<std::string>& Events() const { return session_->Recorder().events; }
    bool Complete() const { return session_->Recorder().complete; }

    // Runs script lines (docs/sim.md); fails the test on a bad line.
    void Run(std::string_view script) {
        const auto parsed = halfway::sim::ParseScript(script, "test-script");
        ASSERT_TRUE(parsed) << parsed.error;
        for (const auto& c : parsed.commands) session_->Run(c);
    }

    // Name of the tile in a cell of one layer, "" when empty.
    static std::string Tile(const engine::GridLayer& layer, int x, int y) {
        engine::TileRef t = layer.GetTile({x, y});
        return t ? t->Name() : "";
    }
    std::string HandTile(int x, int y) { return Tile(*Board().handTilemap, x, y); }
    std::string ElementTile(int x, int y) { return Tile(*Board().elementTilemap, x, y); }
    std::string ButtonTile(int x, int y) { return Tile(*Board().buttonTilemap, x, y); }
    int HandRot(int x, int y) { return static_cast<int>(Board().handTilemap->GetOrientation({x, y}).z); }
    int ElementRot(int x, int y) { return static_cast<int>(Board().elementTilemap->GetOrientation({x, y}).z); }

private:
    std::unique_ptr<halfway::sim::Session> session_;
};

}  // namespace test
