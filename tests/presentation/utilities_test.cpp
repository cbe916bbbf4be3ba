/*
 * Exercises the game's small helpers away from the board: components made on demand for a scene, a
 * game clock, and random picks, ids and names. A test that needs a scene builds its own headless
 * backend, so components start fresh and game time passes only through Step. Instance hands out
 * the scene's shared component, and the tests follow it through reload and destruction. The plain
 * random functions are called without a backend.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "board/game_context.h"
#include "common/extentions.h"
#include "common/utils.h"
#include "engine/headless/headless_backend.h"
#include "engine/math/random.h"
#include "presentation/random_name_generator.h"
#include "speedrun/stat_sender.h"
#include "speedrun/time_keeper.h"

using namespace halfway;

TEST(Singleton, MadeOnFirstUseHiddenAndKeptAcrossReloads) {
    engine::HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    TimeKeeper& keeper = TimeKeeper::Instance(scene);
    EXPECT_EQ(&TimeKeeper::Instance(scene), &keeper);
    EXPECT_EQ(keeper.Owner().Name(), "TimeKeeper");
    EXPECT_TRUE(scene.Roots().empty()) << "hidden from the scene's objects";

    // The reload is only requested here and gets the following Step to take place, so the
    // comparison after it is with an instance that had to outlive it.
    scene.RequestReload();
    app.Step();
    EXPECT_EQ(&TimeKeeper::Instance(scene), &keeper);

    StatSender::Instance(scene).totalMoves += 1;
    EXPECT_EQ(StatSender::Instance(scene).totalMoves, 1);
    // The count lives in the component, so destroying its owner loses the 1; the next Instance
    // call has to build another, which starts at 0.
    scene.DestroyImmediate(StatSender::Instance(scene).Owner());
    EXPECT_EQ(StatSender::Instance(scene).totalMoves, 0) << "a fresh one after the old one died";
}

TEST(Singleton, OneByHandDoesNotRegisterButItsDeathClearsTheInstance) {
    engine::HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    TimeKeeper& made = TimeKeeper::Instance(scene);
    TimeKeeper& byHand = scene.CreateObject("placed").AddComponent<TimeKeeper>();
    EXPECT_EQ(&TimeKeeper::Instance(scene), &made);
    scene.DestroyImmediate(byHand.Owner());
    // The first keeper is still alive at this point, so a new instance cannot happen to reuse its
    // address and the comparison is sound.
    EXPECT_NE(&TimeKeeper::Instance(scene), &made) << "whichever one dies, the next read makes a new one";
}

TEST(TimeKeeper, CountsGameTimeOnlyWhileRunning) {
    engine::HeadlessBackend app;
    TimeKeeper& t = TimeKeeper::Instance(app.GetScene());
    app.Step();  // its Start pass
    t.StartTimer();
    // Sixty steps make one second of game time. The tolerance absorbs the rounding of adding up
    // sixty small floats.
    app.Step(60);
    EXPECT_NEAR(t.StopTimer(), 1.0f, 1e-4f);
    // With the timer stopped, these thirty steps must not add their half second.
    app.Step(30);
    EXPECT_NEAR(t.currentTime, 1.0f, 1e-4f);
    t.ResetTimer();
    EXPECT_FALSE(t.runTimer);
    EXPECT_EQ(t.currentTime, 0.0f);
}

TEST(GetRandom, EmptyListThrowsAndOneElementIsAlwaysChosen) {
    const std::vector<int> empty;
    try {
        Extentions::GetRandom(empty);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "List is empty :'(");
    }
    const std::vector<std::string> one{"only"};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Extentions::GetRandom(one), "only");

    // The fixed seed makes the draws repeatable; with 200 even draws from three values, missing
    // one would be vanishingly rare.
    engine::Random::Seed(7);
    const std::vector<int> three{1, 2, 3};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(Extentions::GetRandom(three));
    EXPECT_EQ(seen.size(), 3u) << "every element can come up";
}

TEST(RandomString, LengthAndAlphabet) {
    const std::string s = Utils::RandomString(16);
    EXPECT_EQ(s.size(), 16u);
    EXPECT_THAT(s, ::testing::MatchesRegex("[a-z0-9]*"));
    EXPECT_EQ(Utils::RandomString(0), "");
    EXPECT_EQ(Utils::RandomString(-3), "");
    EXPECT_NE(Utils::RandomString(16), Utils::RandomString(16)) << "ids must differ to be unique";
}

TEST(RandomNameGenerator, PicksTwoWordsFromTheCommaList) {
    engine::HeadlessBackend app;
    RandomNameGenerator& g = app.GetScene().CreateObject("names").AddComponent<RandomNameGenerator>();
    g.nameText = "A,B";
    // The two words are drawn independently, so the same one may come twice, as in AA.
    for (int i = 0; i < 30; ++i) EXPECT_THAT(g.GetRandomName(), ::testing::AnyOf("AA", "AB", "BA", "BB"));

    g.nameText = "Solo";
    EXPECT_EQ(g.GetRandomName(), "SoloSolo");
    g.nameText = "x,\n";
    // Setting nameText does not split it: the list still holds the last split until GetRandomName
    // runs again.
    EXPECT_THAT(g.m_WordList, ::testing::ElementsAre("Solo"));
    g.GetRandomName();
    EXPECT_THAT(g.m_WordList, ::testing::ElementsAre("x", "\n")) << "no trimming";
}

TEST(RandomNameGenerator, SecondOneRemovesItsComponentOnly) {
    engine::HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    RandomNameGenerator& first = scene.CreateObject("first").AddComponent<RandomNameGenerator>();
    scene.CreateObject("second").AddComponent<RandomNameGenerator>();
    app.Step();
    EXPECT_EQ(halfway::GameContext::Of(scene).randomNameGenerator.Get(), &first);
    ASSERT_NE(scene.Find("second"), nullptr) << "the object stays";
    EXPECT_EQ(scene.Find("second")->GetComponent<RandomNameGenerator>(), nullptr);
}
