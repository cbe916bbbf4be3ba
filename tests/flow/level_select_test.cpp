/*
 * Runs the level-select grid and its entries on a headless backend, without a playable board.
 * LevelSelectScene wires a controller that holds only a template list to a grid that fills itself
 * from that list, and the tests read the resulting lists or tap an entry through its ClickTarget.
 * A counted tap arrives at StartChosenLevel through the ForceLoadLevel signal, which records the
 * number and lowers levelFullyLoaded, the same shared flag that decides whether the next tap
 * counts. The listener is a plain function, so it works through two file-level variables that a
 * test has to set before tapping.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game_context.h"
#include "engine/headless/headless_backend.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/click_target.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "flow/level_overview.h"
#include "flow/level_preview.h"
#include "presentation/idle_tween_animations.h"

using namespace halfway;

namespace {

// Only the prefab's name carries the number; every instance is an object called "Level". That is
// enough here because the grid depends on how many templates there are, not on what they build.
engine::Prefab EmptyLevel(int n) {
    return {"Level" + std::to_string(n), [](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
                return scene.CreateObject("Level", parent);
            }};
}

// An entry as a scene would make it: a tap target holding a number label.
engine::Prefab PreviewTemplate() {
    return {"LevelPreview", [](engine::Scene& scene, engine::SceneObject* parent) -> engine::SceneObject& {
                engine::SceneObject& entry = scene.CreateObject("LevelPreview", parent);
                entry.AddComponent<engine::RectTransform>();
                entry.AddComponent<engine::ClickTarget>();
                LevelPreview& preview = entry.AddComponent<LevelPreview>();
                engine::SceneObject& number = scene.CreateObject("Number", &entry);
                number.AddComponent<engine::RectTransform>().Stretch();
                // Wired inside the build function, so each instance points at its own label. The
                // tests read an entry's shown number through this pointer.
                preview.levelNumberText = number.AddComponent<engine::TextLabel>();
                return entry;
            }};
}

// The level controller stands in only with its template list; the grid is
// built when the overview wakes.
struct LevelSelectScene {
    engine::HeadlessBackend app;
    LevelController* controller = nullptr;
    IdleTweenAnimations* idle = nullptr;
    LevelOverview* overview = nullptr;

    explicit LevelSelectScene(int levelCount) {
        engine::Scene& scene = app.GetScene();
        // All objects are made and joined in one Build call. The grid takes its controller, prefab
        // and animation list from these fields when it wakes, so they must be filled before the
        // lambda ends.
        scene.Build([&] {
            controller = &scene.CreateObject("LevelController").AddComponent<LevelController>();
            for (int i = 0; i < levelCount; ++i) controller->levels.push_back(EmptyLevel(i));
            engine::SceneObject& grid = scene.CreateObject("LevelOverview");
            idle = &grid.AddComponent<IdleTweenAnimations>();
            idle->pulseActive = true;
            // Waking does not start the pulse, because the entries it should move do not exist yet
            // at that point.
            idle->startOnAwake = false;
            overview = &grid.AddComponent<LevelOverview>();
            overview->levelController = controller;
            overview->levelPreviewPrefab = PreviewTemplate();
            overview->idleTweenAnimations = idle;
        });
    }

    void Tap(int entry) {
        // at() throws for an index outside the list, so a wrong entry number fails the test
        // instead of reading past the end.
        engine::SceneObject& object = overview->levelPreviews.at(static_cast<std::size_t>(entry))->Owner();
        // Calls the handler directly with an empty event, so neither layout nor hit testing
        // affects the result.
        object.GetComponent<engine::ClickTarget>()->OnPointerClick({});
    }
};

// Shared by the whole program run, so a test clears it before counting choices.
std::vector<int> chosen;
// Points into the backend owned by one test, so each test that subscribes the listener must set it
// anew.
engine::Scene* choosing = nullptr;  // the scene whose level select is being tried

// Answers a choice as the level controller does: the new level is loading.
void StartChosenLevel(int level) {
    chosen.push_back(level);
    halfway::GameContext::Of(*choosing).levelController.levelFullyLoaded = false;
}

}  // namespace

TEST(LevelOverview, BuildsOneNumberedEntryPerTemplateAndAnimatesThem) {
    LevelSelectScene s(20);
    const engine::SceneObject& grid = s.overview->Owner();
    // The three sizes are asserted first because the loop below indexes all three lists with the
    // same i.
    ASSERT_EQ(s.overview->levelPreviews.size(), 20u);
    ASSERT_EQ(grid.Children().size(), 20u);
    ASSERT_EQ(s.idle->animationList.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const LevelPreview* preview = s.overview->levelPreviews[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->levelNumber, i);
        EXPECT_EQ(preview->levelNumberText->text, std::to_string(i));
        // Compares addresses, not contents: entry i must be the very object that is child i of the
        // grid, so list order and hierarchy order agree.
        EXPECT_EQ(&preview->Owner(), grid.Children()[static_cast<std::size_t>(i)].get());
        EXPECT_EQ(s.idle->animationList[static_cast<std::size_t>(i)].Get(), &preview->Owner());
    }
    s.app.Step(10);
    EXPECT_NE(s.overview->levelPreviews[19]->Owner().LocalScale().x, 1.0f) << "the entries pulse";
    // One running tween for each of the 20 entries.
    EXPECT_EQ(s.app.GetScene().Tweens().ActiveCount(), 20);
}

TEST(LevelOverview, EachEnablingAppendsAnotherSet) {
    LevelSelectScene s(3);
    // Switching off and on fills the grid again without clearing it: 3 entries become 6, and index
    // 3, the first of the second set, shows "0" again.
    s.overview->SetEnabled(false);
    s.overview->SetEnabled(true);
    ASSERT_EQ(s.overview->levelPreviews.size(), 6u);
    EXPECT_EQ(s.overview->levelPreviews[3]->levelNumberText->text, "0");
    EXPECT_EQ(s.overview->Owner().Children().size(), 6u);
}

TEST(LevelOverview, WithoutTemplatesTheGridStaysEmpty) {
    LevelSelectScene s(0);
    EXPECT_THAT(s.overview->levelPreviews, ::testing::IsEmpty());
    EXPECT_THAT(s.overview->Owner().Children(), ::testing::IsEmpty());
}

TEST(LevelPreview, ChoicesCountOnlyOnceTheLevelHasFullyLoaded) {
    LevelSelectScene s(10);
    chosen.clear();
    choosing = &s.app.GetScene();
    halfway::GameContext::Of(s.app.GetScene()).levelController.ForceLoadLevel.Subscribe<&StartChosenLevel>();

    s.Tap(3);  // the title screen of a fresh launch: nothing has slid in yet
    EXPECT_THAT(chosen, ::testing::IsEmpty());

    // No board runs here, so the test raises the flag itself. The tap on 7 counts and lowers it,
    // which is why the tap on 2 right after adds nothing.
    halfway::GameContext::Of(s.app.GetScene()).levelController.levelFullyLoaded = true;
    s.Tap(7);
    s.Tap(2);  // too quick: level 7 is still sliding in
    EXPECT_THAT(chosen, ::testing::ElementsAre(7));

    halfway::GameContext::Of(s.app.GetScene()).levelController.levelFullyLoaded = true;
    s.Tap(2);
    EXPECT_THAT(chosen, ::testing::ElementsAre(7, 2));
}

TEST(LevelPreview, KeepsAnActionTheTemplateAlreadyBound) {
    engine::HeadlessBackend app;
    engine::SceneObject& entry = app.GetScene().CreateObject("Entry");
    int taps = 0;
    engine::ClickTarget& button = entry.AddComponent<engine::ClickTarget>();
    // Bound before LevelPreview joins the object. Had the component put its own action in place of
    // this one, taps would stay at 0.
    button.onClick = [&taps] { ++taps; };
    entry.AddComponent<LevelPreview>();
    button.OnPointerClick({});
    EXPECT_EQ(taps, 1);
}
