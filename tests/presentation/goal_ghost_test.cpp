// The first level shows ghosts of the two hands meeting head-on until a
// hand moves; no other level has them.
#include "presentation/goal_ghost.h"

#include <gtest/gtest.h>

#include "common/sim_level.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

// With the hands first at x 2 and 6, three free cells lie between them, room enough for ghosts to
// be caught still travelling.
const std::string kCorridor = test::LevelText("left: right 4\nright: left 4\n",
                                              "#########\n"
                                              "#L.....R#\n"
                                              "#########\n");

// The return type must be void because ASSERT_TRUE leaves only this helper, not the calling test.
// Commands run in order on the same session, so a later call continues where the last one stopped.
void Play(halfway::sim::Session& game, const char* script) {
    const auto parsed = halfway::sim::ParseScript(script, "ghost");
    ASSERT_TRUE(parsed) << parsed.error;
    for (const auto& c : parsed.commands) game.Run(c);
}

TEST(GoalGhost, TheFirstLevelShowsTheHandsMeetingUntilOneMoves) {
    const halfway::LevelLoadResult level = halfway::ParseLevel(kCorridor, "corridor.level");
    ASSERT_TRUE(level) << level.error;
    // The same level is used twice, so a difference between the two comes from their place in the
    // sequence and not from the map.
    halfway::sim::Session game(std::vector<halfway::LevelData>{*level.level, *level.level});
    engine::Scene& scene = game.Backend().GetScene();
    Play(game, "wait 1\naccept\nwait 0.8\n");
    engine::SceneObject* left = scene.Find("GoalGhostLeft");
    engine::SceneObject* right = scene.Find("GoalGhostRight");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // On their way toward each other from the hands' first cells (x 2 and 6).
    EXPECT_GT(left->WorldPosition().x, 2.5f);
    EXPECT_LT(right->WorldPosition().x, 6.5f);
    // The two bounds above would also hold for ghosts that had already crossed; this one rules
    // that out.
    EXPECT_LT(left->WorldPosition().x, right->WorldPosition().x);
    // An object can exist and still be invisible, so the alpha is checked too.
    EXPECT_GT(left->GetComponent<engine::SpriteRenderer>()->color.a, 0.1f);

    Play(game, "left right\nwait 0.5\n");
    EXPECT_EQ(scene.Find("GoalGhostLeft"), nullptr) << "gone once a hand has moved";

    Play(game, "left right\nright left\nwait 2.6\naccept\nwait 1.2\n");
    EXPECT_EQ(scene.Find("GoalGhostLeft"), nullptr) << "the second level has none";
}

}  // namespace
