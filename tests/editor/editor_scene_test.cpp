// The editor scene driven as a player would: fingers on the board, the tool
// buttons, the keys, a play test and the way back.
#include "editor/editor_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

#include "board/game_context.h"
#include "board/level.h"
#include "editor/editor_camera.h"
#include "editor/editor_watch.h"
#include "editor/level_storage.h"
#include "engine/grid/grid_layer.h"
#include "engine/headless/headless_backend.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "hands/hand_movement.h"
#include "level_format/level_file.h"

namespace {

using namespace halfway::editor;
using engine::Vec2;

// The listener is a plain function with no object to write to, so the flag lives at file level and
// the fixture clears it for each test.
bool met = false;
void NoteMeeting() { met = true; }

class EditorScene : public testing::Test {
protected:
    // The builder keeps its own shared pointer to the context. Building the scene again therefore
    // starts from the same document, undo history and settings, which is what lets a play test
    // return to the drawing.
    EditorScene() : scene(backend.GetScene()) {
        context = std::make_shared<EditorContext>();
        context->editor.Reset(NewDocument(8, 5));
        scene.SetBuilder([c = context](engine::Scene& s) { BuildEditorScene(s, c); });
        scene.Load();
        met = false;
        // The subscription is made while the editor scene is up and has to last through the change
        // to the play scene, where the meeting happens.
        halfway::GameContext::Of(scene).levelController.LevelComplete.Subscribe<&NoteMeeting>();
        Frame(2);
    }
    ~EditorScene() override {
        halfway::GameContext::Of(scene).levelController.LevelComplete.Unsubscribe<&NoteMeeting>();
    }

    // The screen is prepared before every step, so the frame works with the layout for the
    // fixture's screen size.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::PrepareScreen(scene, screen);
            backend.Step(1);
        }
    }
    // The condition is tested before each frame, so one that already holds costs no frame. It is
    // asked once more after the last frame, so success on exactly the limit still counts.
    bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    // Where a cell's centre is on the screen, in UI pixels.
    Vec2 At(engine::CellPos c) const {
        // The camera is asked on each call, so the answer follows zoom and pan; a point taken
        // earlier goes stale when the view changes.
        const engine::Camera* camera =
            scene.FindComponents<EditorCamera>().at(0)->Owner().GetComponent<engine::Camera>();
        return camera->WorldToUi({static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f});
    }
    Vec2 CenterOf(const char* name) const {
        engine::SceneObject* o = scene.Find(name);
        // Throws because ASSERT macros cannot be used in a function that returns a value.
        // GoogleTest reports the exception as a failure of the test.
        if (o == nullptr) throw std::runtime_error(std::string("no object named ") + name);
        return o->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    // Press and release get a frame each, so the scene handles them as separate events.
    void Tap(Vec2 at, int finger = 0) {
        scene.Events().QueuePointerDown(finger, at);
        Frame();
        scene.Events().QueuePointerUp(finger, at);
        Frame();
    }
    // Needs at least one cell. The finger jumps from one listed cell to the next, and cells
    // between them are never touched by an event.
    void Drag(std::vector<engine::CellPos> cells, int finger = 0) {
        scene.Events().QueuePointerDown(finger, At(cells.front()));
        Frame();
        for (std::size_t i = 1; i < cells.size(); ++i) {
            scene.Events().QueuePointerMove(finger, At(cells[i]));
            Frame();
        }
        scene.Events().QueuePointerUp(finger, At(cells.back()));
        Frame();
    }
    void Key(const char* key) {
        // The keyboard is added with the first key, so tests that only touch the screen run
        // without one.
        if (!keyboard) keyboard = &scene.Input().AddDevice(engine::DeviceLayout::Keyboard);
        scene.Input().SetButton(*keyboard, key, true);
        Frame();
        // The release gets its own frame, so pressing the same key again counts as a new press.
        scene.Input().SetButton(*keyboard, key, false);
        Frame();
    }
    char Ch(engine::CellPos c) const { return context->editor.Doc().At(c).ch; }

    // Declared before scene, which is a reference into it: members are initialised in this order.
    engine::HeadlessBackend backend;
    engine::Scene& scene;
    std::shared_ptr<EditorContext> context;
    Vec2 screen{844.0f, 390.0f};
    engine::InputDevice* keyboard = nullptr;
};

TEST_F(EditorScene, ALevelDrawnByTouchIsProvenPlayedAndLeftWhereItWas) {
    // A drag of walls skips no cell and undoes as one step.
    Drag({{1, 3}, {4, 3}});
    // Only (1,3) and (4,3) were sent, so the walls at 2 and 3 come from the editor filling the
    // line.
    for (int x = 1; x <= 4; ++x) EXPECT_EQ(Ch({x, 3}), '#') << x;
    Key("z");
    EXPECT_EQ(Ch({2, 3}), '.');
    Key("y");
    EXPECT_EQ(Ch({2, 3}), '#');

    Tap(CenterOf("Tool left-base"));
    Tap(At({1, 1}));
    Tap(CenterOf("Tool right-base"));
    Tap(At({6, 1}));
    EXPECT_EQ(Ch({1, 1}), 'L');
    EXPECT_EQ(Ch({6, 1}), 'R');
    Tap(CenterOf("LeftTurn"));  // up -> right
    Tap(CenterOf("RightTurn"));
    Tap(CenterOf("RightTurn"));
    Tap(CenterOf("RightTurn"));  // up -> right -> down -> left
    ASSERT_TRUE(FramesUntil([&] { return context->proof.GetState() == LevelProof::State::Solvable; }));
    // The hands start at (2,1) and (5,1). Two steps bring them side by side and the third makes
    // them meet. The count of boards depends on how the search works and can change while the
    // shortest solution stays at 3.
    EXPECT_EQ(context->proof.Status(), "solvable in 3 steps (34 boards searched)");

    // Played in the game's own scene, solved, and back to the editor as it was.
    const Document drawn = context->editor.Doc();
    Key("p");
    Frame(2);
    ASSERT_FALSE(scene.FindComponents<halfway::Level>().empty());
    halfway::Level& level = *scene.FindComponents<halfway::Level>().at(0);
    // The proof's steps, played by hand.
    constexpr Vec2 ways[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    // direction is an index into the table above, whose order is up, down, left, right: 3 gives
    // (1,0).
    for (const auto& step : context->proof.Solution())
        (step.left ? level.handLeft : level.handRight)->MoveHand(ways[step.direction]);
    EXPECT_TRUE(met);
    Frame();
    // Moves against par: the level has none, so the proof's shortest stands in.
    EXPECT_EQ(scene.Find("PlaySteps")->GetComponent<engine::TextLabel>()->text, "steps 3 / par 3");
    Tap(CenterOf(editor_names::kBackToEditor));
    Frame(2);
    EXPECT_TRUE(scene.FindComponents<halfway::Level>().empty());
    EXPECT_EQ(context->editor.Doc(), drawn);
    // The undo history has to survive the trip as well, not just the drawing.
    EXPECT_TRUE(context->editor.CanUndo());
}

TEST_F(EditorScene, WatchPlaysTheProofsSolutionToTheMeeting) {
    context->editor.Paint(Tool::LeftBase, {1, 2});
    context->editor.Paint(Tool::RightBase, {6, 2});
    context->editor.SetHand(true, halfway::StartDirection::Right, 3);
    context->editor.SetHand(false, halfway::StartDirection::Left, 3);
    // The walls close the straight way between the hands at (2,2) and (5,2), so the solution has
    // to go around them.
    context->editor.Paint(Tool::Wall, {3, 2});
    context->editor.Paint(Tool::Wall, {4, 2});
    // The proof runs over several frames and may have finished for an earlier state of the
    // drawing. Only a matching revision shows that the result belongs to the current one.
    ASSERT_TRUE(
        FramesUntil([&] { return context->provenRevision == context->editor.Revision() && context->proof.Done(); }));
    ASSERT_EQ(context->proof.GetState(), LevelProof::State::Solvable);
    Tap(CenterOf("Action Watch"));
    // Playing the solution takes its time, so this allows 1200 frames instead of the default 600.
    EXPECT_TRUE(FramesUntil([] { return met; }, 60 * 20));
}

TEST_F(EditorScene, TheCursorPaintsMovesAndLinksFromTheKeys) {
    Key("rightArrow");  // the first press shows the cursor at (1, 1)
    Key("rightArrow");
    EXPECT_EQ(context->cursor, (engine::CellPos{2, 1}));
    Key("6");  // hold button
    Key("space");
    EXPECT_EQ(Ch({2, 1}), 'a');
    Key("upArrow");
    Key("8");  // door
    Key("space");
    EXPECT_EQ(Ch({2, 2}), 'A');
    Key("k");  // link: the button, then its door
    Key("downArrow");
    Key("space");
    Key("upArrow");
    Key("space");
    EXPECT_EQ(context->editor.Doc().Button('a')->doors, "A");
    Key("m");  // move the door one to the right: pick up, then put down
    Key("space");
    Key("rightArrow");
    Key("space");
    EXPECT_EQ(Ch({2, 2}), '.');
    EXPECT_EQ(Ch({3, 2}), 'A');
    // The button names its door by letter and not by cell, so the link holds when the door moves.
    EXPECT_EQ(context->editor.Doc().Button('a')->doors, "A");
}

TEST_F(EditorScene, TheNameIsTypedAndTheStepTimeChosen) {
    Tap(CenterOf("EditName"));
    ASSERT_TRUE(context->typing);
    for (int i = 0; i < 8; ++i) Key("backspace");  // "My level"
    // Set directly because Key would release shift before the letter comes. The pointer is valid
    // here since the backspaces above added the keyboard.
    scene.Input().SetButton(*keyboard, "leftShift", true);
    Key("o");
    scene.Input().SetButton(*keyboard, "leftShift", false);
    Key("k");
    Key("space");
    Key("2");  // typed, not the toggle-button tool
    Key("enter");
    EXPECT_FALSE(context->typing);
    EXPECT_EQ(context->editor.Doc().name, "Ok 2");
    EXPECT_EQ(context->tool, Tool::Wall);
    Tap(CenterOf("EditName"));
    Key("x");
    Key("escape");  // dropped
    EXPECT_EQ(context->editor.Doc().name, "Ok 2");

    // A new document has no step time of its own; the first tap gives 0.1 and the next 0.15.
    EXPECT_FALSE(context->editor.Doc().tick);
    Tap(CenterOf("StepTime"));
    EXPECT_EQ(context->editor.Doc().tick, 0.1f);
    Tap(CenterOf("StepTime"));
    EXPECT_EQ(context->editor.Doc().tick, 0.15f);
}

TEST_F(EditorScene, TwoFingersZoomAndPanWithoutDrawing) {
    const float before = context->zoom;
    const Document doc = context->editor.Doc();
    // Both points are taken before the gesture, since At would give other ones once the zoom
    // changes.
    const Vec2 a = At({2, 2}), b = At({5, 2});
    scene.Events().QueuePointerDown(0, a);
    // This frame lets the first finger begin to draw before the second one lands, so there is a
    // stroke to take back.
    Frame();
    scene.Events().QueuePointerDown(1, b);
    Frame();
    scene.Events().QueuePointerMove(1, b + (b - a));  // fingers twice as far apart
    Frame();
    scene.Events().QueuePointerUp(1, b + (b - a));
    scene.Events().QueuePointerUp(0, a);
    Frame();
    // The distance doubles from three cells to six. The test asks only for more than 1.5 times the
    // zoom, leaving room for an inexact factor.
    EXPECT_GT(context->zoom, before * 1.5f);
    EXPECT_EQ(context->editor.Doc(), doc);  // the first finger's wall was taken back
}

TEST_F(EditorScene, ABrokenLevelIsNotPlayedAndSaysWhy) {
    Key("p");
    Frame(2);
    EXPECT_TRUE(scene.FindComponents<halfway::Level>().empty());
    EXPECT_EQ(context->message, "fix the level first: map: no left base; draw L on the map or add 'place L on x'");
}

TEST_F(EditorScene, SavedLevelsGoIntoMyLevelsAndOpenFromTheList) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "editor_my_levels";
    // The folder has a fixed name and may be left from an earlier run, whose files would show up
    // in the list.
    std::filesystem::remove_all(folder);
    context->prefsFolder = folder;
    context->editor.Paint(Tool::Block, {3, 2});
    const Document made = context->editor.Doc();
    Tap(CenterOf("Action Save"));
    // The file is named after the level, with the space in "My level" turned into a dash.
    EXPECT_EQ(context->file, (folder / "my levels" / "My-level.level").string());
    Tap(CenterOf("Action New"));
    EXPECT_EQ(context->editor.Doc(), NewDocument());
    Tap(CenterOf("Action Levels"));
    Tap(CenterOf("MyLevel My-level"));
    EXPECT_EQ(context->editor.Doc(), made);
    EXPECT_EQ(scene.Find(editor_names::kMyLevels), nullptr);
    // Unsaved work is saved before another level takes its place.
    context->editor.Paint(Tool::Block, {4, 2});
    Tap(CenterOf("Action New"));
    // Read back from disk, because the editor already holds the new document by now.
    const LoadedDocument again = LoadLevelDocument(folder / "my levels" / "My-level.level");
    ASSERT_TRUE(again.doc) << again.error;
    EXPECT_EQ(again.doc->At({4, 2}).ch, 'B');
}

}  // namespace
