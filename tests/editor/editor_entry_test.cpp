// The editor's entry on the title screen: shown on the title only, it opens
// the editor, and the editor's exit goes back to the game.
#include "editor/editor_entry.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/quiet_log.h"
#include "editor/editor_scene.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "level_format/level_file.h"
#include "setup/game_scene.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

class EditorEntry : public testing::Test {
protected:
    EditorEntry() {
        const auto level =
            halfway::ParseLevel("name: c\nleft: right 2\nright: left 2\nmap:\n######\n#L..R#\n######\n", "c.level");
        levels = {*level.level};
        // EditorOpener() hands out a reference to a function that outlives the fixture. The lambda
        // stored there captures this, which is why the destructor has to take it away again.
        halfway::editor::EditorOpener() = [this](engine::Scene& scene) {
            std::string error;
            auto context = halfway::editor::MakeEditorContext(std::nullopt, "", error);
            context->leave = [this](engine::Scene& s) {
                // The builder is set before the reload is asked for, so the reload builds the game
                // instead of the editor. It runs after this call has returned and reads levels
                // from the fixture, which must still exist then.
                s.SetBuilder([this](engine::Scene& g) { halfway::BuildGameScene(g, levels); });
                s.RequestReload();
            };
            halfway::editor::OpenEditor(scene, context);
        };
        session = std::make_unique<halfway::sim::Session>(levels);
    }
    ~EditorEntry() override { halfway::editor::EditorOpener() = nullptr; }

    void Run(std::string_view script) {
        const auto parsed = halfway::sim::ParseScript(script, "s");
        ASSERT_TRUE(parsed) << parsed.error;
        for (const auto& c : parsed.commands) session->Run(c);
    }
    engine::Scene& Scene() { return session->Backend().GetScene(); }
    // False both for an object that is not in the scene and for one that is there but inactive.
    bool Active(const char* name) {
        const engine::SceneObject* o = Scene().Find(name);
        return o && o->ActiveInHierarchy();
    }

    test::QuietLog quiet;
    std::vector<halfway::LevelData> levels;
    std::unique_ptr<halfway::sim::Session> session;
};

TEST_F(EditorEntry, TheTitleOpensTheEditorAndItsExitComesBack) {
    Run("wait 1.5");
    ASSERT_TRUE(Active("EditorButton"));
    // The point is fixed and counted from the top-left corner, so moving EditorButton in the
    // layout means changing it here.
    Run("tap 106 758\nframes 3");
    EXPECT_NE(Scene().Find("EditorBoard"), nullptr);
    // The game's objects are gone, so the editor replaced the scene and was not laid over it.
    EXPECT_EQ(Scene().Find("LevelController"), nullptr);
    Run("key escape\nframes 3");
    EXPECT_EQ(Scene().Find("EditorBoard"), nullptr);
    EXPECT_NE(Scene().Find("LevelController"), nullptr);
}

TEST_F(EditorEntry, TheButtonIsGoneOnceALevelStarts) {
    Run("wait 1.5\naccept\nwait 1.5");
    EXPECT_FALSE(Active("EditorButton"));
    // The game scene still stands, so the button was not lost to a change of scene.
    EXPECT_NE(Scene().Find("LevelController"), nullptr);
}

}  // namespace
