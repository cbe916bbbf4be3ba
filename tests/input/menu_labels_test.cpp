// The menu's switches say what is so, from the first frame of a launch.
#include <gtest/gtest.h>

#include "common/game_session.h"
#include "engine/render/particle_emitter.h"

namespace {

// The left hand walks right through the open door A onto button a, which
// closes A on its arm: the arm goes in puffs.
halfway::LevelData DoorOnTheArm() {
    const auto loaded = halfway::ParseLevel(
        "name: straight\nleft: right 4\nright: up 2\nopen: A\nbutton a: toggle A\nmap:\n"
        "#########\n"
        "#.......#\n"
        "#L.A.a..#\n"
        "#......R#\n"
        "#########\n",
        "straight.level");
    EXPECT_TRUE(loaded) << loaded.error;
    return *loaded.level;
}

int PuffParticles(engine::Scene& scene) {
    int count = 0;
    for (const engine::ParticleEmitter* e : scene.FindComponents<engine::ParticleEmitter>()) {
        if (e->Owner().Name() == "Puff") count += static_cast<int>(e->Particles().size());
    }
    return count;
}

TEST(MenuLabels, ParticlesOffReadsOffAfterARelaunchAndNoPuffShows) {
    test::GameSession game({DoorOnTheArm()});
    game.Session().Backend().Prefs().SetInt("particlesDisabled", 1);
    game.Run("relaunch\nwait 1\naccept\nwait 1.2");
    EXPECT_EQ(game.Button("Particles")["label"], "particles: off");
    game.Run("left right\nleft right\nleft right\nframes 15");
    ASSERT_FALSE(game.Dump()["particles"].empty()) << "the cut asked for puffs";
    EXPECT_EQ(PuffParticles(game.Scene()), 0);

    // Switched on again from the menu, the next cut puffs.
    game.Run("key escape");
    game.TapOn("Particles");
    EXPECT_EQ(game.Button("Particles")["label"], "particles: on");
    game.Run("key escape\nsettle\nundo\nsettle\nleft right\nframes 15");
    EXPECT_GT(PuffParticles(game.Scene()), 0);
}

TEST(MenuLabels, HideControlsTurnsIntoShowControls) {
    test::GameSession game({test::MeetingRoom("A")});
    game.Run("wait 1\naccept\nwait 1.2\nkey escape");
    EXPECT_EQ(game.Button("HideControls")["label"], "hide controls");
    game.TapOn("HideControls");
    EXPECT_EQ(game.Button("HideControls")["label"], "show controls");
    game.Run("reload\nwait 1\naccept\nwait 1.2\nkey escape");
    EXPECT_EQ(game.Button("HideControls")["label"], "show controls") << "the choice outlives a reload";
    game.TapOn("HideControls");
    EXPECT_EQ(game.Button("HideControls")["label"], "hide controls");
}

}  // namespace
