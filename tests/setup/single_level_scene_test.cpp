/*
 * Builds a small level into a real scene on the headless backend, drives it with made-up keys and
 * touches, and checks what a player would see and be able to do. The fixture parses a level text,
 * hands the scene a builder that reads the parsed data, and loads it; a test then sets the window
 * size or input and runs frames until something shows. Layout is read from UI rectangles, the
 * board from the camera and the draw list, and the hands from the live level. The frame of the
 * meeting is passed through two file-wide variables, which have to be reset before each meeting
 * that is awaited.
 */
#include "setup/single_level_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "board/game_context.h"
#include "board/level.h"
#include "common/game_colors.h"
#include "common/sim_level.h"
#include "engine/headless/headless_backend.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "hands/hand_movement.h"
#include "level_format/level_file.h"

using engine::Rect;
using engine::Vec2;
namespace names = halfway::ui_names;

namespace {

// A corridor: the hands start four cells apart, facing each other.
const std::string kCorridor =
    test::LevelText("left: right 6\nright: left 6\n", "#########\n#L.....R#\n#########\n", "Corridor");

// Negative while no meeting has been seen. The value outlives a test, so the fixture resets it,
// and a test that waits for a second meeting has to do so too.
std::int64_t metOnFrame = -1;
engine::Scene* meetingScene = nullptr;  // the scene whose meeting is awaited
// A plain function, as the subscription names it as a template argument and leaves no room for a
// capture; that is why the scene comes from a global. Only the first meeting since the last reset
// is kept.
void NoteMeeting() {
    if (metOnFrame < 0) metOnFrame = meetingScene->Time().FrameCount();
}

// One loaded level per test. Input set through Key or the event queue is played out by the frames
// run afterwards.
class SingleLevel : public testing::Test {
protected:
    // A level that fails to parse is reported here, and the scene is then built from empty data.
    // The failure does not stop the test body, so look at this message first when several appear.
    SingleLevel(const std::string& text = kCorridor) : scene(backend.GetScene()) {
        const halfway::LevelLoadResult loaded = halfway::ParseLevel(text, "single.level");
        EXPECT_TRUE(loaded) << loaded.error;
        if (loaded) data = *loaded.level;
        // The builder reads data through this each time it runs, so data has to be filled before
        // Load, and a later reload gets the same level again.
        scene.SetBuilder([this](engine::Scene& s) { halfway::BuildSingleLevelScene(s, data); });
        scene.Load();
        metOnFrame = -1;
        meetingScene = &scene;
        // Subscribed once, after the first load. PlayingAgainReloadsAFreshLevel waits for a second
        // meeting, so it relies on this subscription outlasting the reload.
        halfway::GameContext::Of(scene).levelController.LevelComplete.Subscribe<&NoteMeeting>();
    }

    // As a backend does: the window size goes in before every frame.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::PrepareScreen(scene, screen);
            backend.Step(1);
        }
    }
    // Frames until `done`, at most `limit`; false when it never came.
    bool FramesUntil(const std::function<bool()>& done, int limit = 120) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // the loop stops on the very frame that makes it true. It is asked once more at the end,
        // so it must give the same answer when repeated.
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }

    engine::SceneObject& Object(const char* name) const {
        engine::SceneObject* o = scene.Find(name);
        // Throwing names the missing object in the test report, where a null pointer would crash
        // the whole run.
        if (o == nullptr) throw std::runtime_error(std::string("no object named ") + name);
        return *o;
    }
    Rect RectOf(const char* name) const {
        // The board as drawn: the camera fits it inside its area, clear of the rest.
        if (std::string_view(name) == names::kBoardArea) {
            const engine::Camera& camera = *engine::MainCamera(scene);
            // A cell is one world unit, so the corridor spans (0,0) to (9,3). Taking the minimum
            // and the absolute difference gives a proper rectangle whichever way the camera maps
            // the axes.
            const Vec2 a = camera.WorldToUi({0.0f, 0.0f});
            const Vec2 b = camera.WorldToUi({static_cast<float>(data.width), static_cast<float>(data.height)});
            return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        }
        return Object(name).GetComponent<engine::RectTransform>()->ScreenRect();
    }
    // Looked up on each call, so it finds the new level after a reload. A reference kept across a
    // reload would dangle; hold an engine::Ref instead.
    halfway::Level& Board() const { return *scene.FindComponents<halfway::Level>().at(0); }
    engine::CellPos LeftCell() const { return Board().handLeft->currentHandPos; }
    engine::CellPos RightCell() const { return Board().handRight->currentHandPos; }

    // The device is added on first use and then kept, so a key is released on the same keyboard
    // that pressed it.
    engine::InputDevice& Keyboard() {
        if (!keyboard) keyboard = &scene.Input().AddDevice(engine::DeviceLayout::Keyboard);
        return *keyboard;
    }
    void Key(const char* key, bool down) { scene.Input().SetButton(Keyboard(), key, down); }

    // Members are initialised in this order: the backend has to come before the scene reference,
    // which is taken from it in the constructor.
    engine::HeadlessBackend backend;
    engine::Scene& scene;
    halfway::LevelData data;
    Vec2 screen{1200.0f, 800.0f};
    engine::InputDevice* keyboard = nullptr;
};

bool Overlap(const Rect& a, const Rect& b) {
    // The shared width, negative when the two are apart. A box over 0..10 and one over 10..20
    // share 0, so touching edges and rounding errors below 0.01 are no overlap.
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.01f && h > 0.01f;
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 0.01f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + ")";
}

const Vec2 kScreens[] = {{1200.0f, 800.0f}, {844.0f, 390.0f}};

TEST_F(SingleLevel, LayoutFitsTheScreenWithoutOverlaps) {
    const char* const parts[] = {names::kLevelName, names::kBoardArea, names::kLeftStick, names::kRightStick,
                                 "ControlHints"};
    for (const Vec2 size : kScreens) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        screen = size;
        Frame(2);
        const Rect whole{0.0f, 0.0f, size.x, size.y};
        for (const char* part : parts) {
            const Rect r = RectOf(part);
            EXPECT_GT(r.width, 0.0f) << part;
            EXPECT_TRUE(Inside(r, whole)) << part << " " << Describe(r);
        }
        // Starting at i + 1 takes each pair once and never compares a part with itself: ten pairs
        // for the five parts.
        for (std::size_t i = 0; i < std::size(parts); ++i) {
            for (std::size_t j = i + 1; j < std::size(parts); ++j) {
                EXPECT_FALSE(Overlap(RectOf(parts[i]), RectOf(parts[j])))
                    << parts[i] << " " << Describe(RectOf(parts[i])) << " and " << parts[j] << " "
                    << Describe(RectOf(parts[j]));
            }
        }
    }
}

TEST_F(SingleLevel, LevelNameAndHintsFitOnOneLine) {
    for (const Vec2 size : kScreens) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        screen = size;
        Frame(2);
        for (const char* part : {names::kLevelName, names::kKeyboardHints, names::kGamepadHints, names::kTouchHints}) {
            const engine::SceneObject& object = Object(part);
            const engine::TextLabel* label = object.GetComponent<engine::TextLabel>();
            ASSERT_NE(label, nullptr) << part;
            ASSERT_FALSE(label->text.empty()) << part;
            const Rect box = object.GetComponent<engine::RectTransform>()->ScreenRect();
            const engine::TextLayout layout = label->Layout();
            EXPECT_EQ(layout.lines.size(), 1u) << part << ": \"" << label->text << "\" in " << Describe(box);
            // One line alone is not enough, since it could still stick out of its box, so each
            // character is checked too.
            for (const engine::LaidOutChar& c : layout.chars) {
                EXPECT_TRUE(Inside(c.box, box)) << part << " character at byte " << c.byte << " " << Describe(c.box)
                                                << " outside " << Describe(box);
            }
        }
        EXPECT_EQ(Object(names::kLevelName).GetComponent<engine::TextLabel>()->text, "Corridor");
    }
}

TEST_F(SingleLevel, TheBoardIsDrawnInsideItsArea) {
    for (const Vec2 size : kScreens) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        screen = size;
        Frame(2);
        const Rect area = RectOf(names::kBoardArea);
        engine::DrawList list;
        engine::BuildDrawList(scene, list);
        int tiles = 0, floors = 0;
        // Both start at the opposite edge, so the first tile replaces them.
        float left = size.x, right = 0.0f;
        for (const engine::DrawCommand& c : list.Commands()) {
            if (c.kind != engine::DrawCommand::Kind::Image) continue;
            const engine::DrawImage& d = list.Image(c);
            // Searching backwards from position 0 can only match at the start, so this keeps
            // images whose name begins with tiles/.
            if (d.image.rfind("tiles/", 0) != 0) continue;
            ++tiles;
            // The floor goes under everything else on the board.
            if (d.image == "tiles/floor") {
                // The two counts agree only while nothing but floor has been drawn. Floor, floor,
                // hand, floor gives 4 tiles but 3 floors, and fails.
                EXPECT_EQ(tiles, ++floors) << "a floor tile drawn over something else";
            }
            // Draw lists count y down from the top; the UI counts up.
            const Rect ui{d.center.x - d.size.x * 0.5f, size.y - (d.center.y + d.size.y * 0.5f), d.size.x, d.size.y};
            // For the flip above: on a screen 800 high, a tile 40 high centred 100 down ends 120
            // down, so its lower edge is at 680 in UI terms. One pixel of slack is allowed.
            EXPECT_TRUE(Inside(ui, area, 1.0f)) << d.image << " " << Describe(ui) << " outside " << Describe(area);
            left = std::min(left, ui.x);
            right = std::max(right, ui.x + ui.width);
        }
        EXPECT_GE(tiles, 9 * 3) << "a floor under every cell, and more on top";
        EXPECT_NEAR((left + right) * 0.5f, area.x + area.width * 0.5f, 1.0f) << "centred";
    }
}

TEST_F(SingleLevel, KeysMoveTheHands) {
    Frame(2);
    const engine::CellPos left = LeftCell(), right = RightCell();
    Key("d", true);
    // Waiting stops on the first frame with a new cell, so the next line sees a single step even
    // though the key is still held.
    EXPECT_TRUE(FramesUntil([&] { return LeftCell() != left; }, 10)) << "D moves the left hand";
    EXPECT_EQ(LeftCell(), (left + engine::CellPos{1, 0}));
    Key("d", false);
    Key("leftArrow", true);
    EXPECT_TRUE(FramesUntil([&] { return RightCell() != right; }, 10)) << "the left arrow moves the right hand";
    EXPECT_EQ(RightCell(), (right + engine::CellPos{-1, 0}));
    Key("leftArrow", false);
}

// The keyboard hints promise E to undo a step and R to start over.
TEST_F(SingleLevel, UndoAndRestartKeysDoWhatTheHintsSay) {
    Frame(2);
    const engine::CellPos start = LeftCell();
    // Holds the key until the effect shows, then releases it and runs two frames, so that the next
    // tap is a new press and not a continued hold. False means nothing happened within 60 frames.
    auto tap = [&](const char* key, const std::function<bool()>& done) {
        Key(key, true);
        const bool happened = FramesUntil(done, 60);
        Key(key, false);
        Frame(2);
        return happened;
    };
    // The left hand starts in the cell beside its base, x = 2. The taps take it to 3, 4, back to
    // 3, to 4 again, and R returns it to 2.
    ASSERT_TRUE(tap("d", [&] { return LeftCell().x == start.x + 1; }));
    ASSERT_TRUE(tap("d", [&] { return LeftCell().x == start.x + 2; }));
    EXPECT_TRUE(tap("e", [&] { return LeftCell().x == start.x + 1; })) << "E takes one step back";
    ASSERT_TRUE(tap("d", [&] { return LeftCell().x == start.x + 2; }));
    EXPECT_TRUE(tap("r", [&] { return LeftCell() == start; })) << "R puts the hand back at its start";
    // Restarting has to give back the arm length as well as the position.
    EXPECT_EQ(Board().handLeft->lengthRemaining, Board().handLeft->maxLength);
}

TEST_F(SingleLevel, TheTouchStickMovesAHand) {
    const struct {
        const char* stick;
        Vec2 push;
        bool leftHand;
        engine::CellPos step;
    } cases[] = {{names::kLeftStick, {15, 0}, true, {1, 0}}, {names::kRightStick, {-15, 2}, false, {-1, 0}}};
    // The scene is not reloaded between cases, so the hands close in: left 2 to 3, right 6 to 5,
    // left 3 to 4, right 5 to 4. That uses up the four cells between them; another case or screen
    // size would need a longer corridor.
    for (const Vec2 size : kScreens) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.stick << " at " << size.x << "x" << size.y);
            screen = size;
            Frame(2);
            auto cell = [&] { return c.leftHand ? LeftCell() : RightCell(); };
            const engine::CellPos before = cell();
            const Vec2 centre = RectOf(c.stick).Center();
            // The finger lands on the centre and gets a frame of its own before it moves, so the
            // push is a drag from the middle of the stick.
            scene.Events().QueuePointerDown(0, centre);
            Frame();
            scene.Events().QueuePointerMove(0, centre + c.push);
            EXPECT_TRUE(FramesUntil([&] { return cell() != before; }, 10));
            EXPECT_EQ(cell(), before + c.step);
            scene.Events().QueuePointerUp(0, centre + c.push);
            Frame(2);
            const engine::CellPos stopped = cell();
            Frame(60);
            EXPECT_EQ(cell(), stopped) << "lifting the finger stops the hand";
        }
    }
}

// The hand layer's tiles, by cell, with the tint they are drawn with.
std::map<std::pair<int, int>, std::pair<std::string, engine::Color>> HandTiles(const engine::Scene& scene) {
    static const std::set<std::string> kHandArt{"tiles/hand",     "tiles/armLine",   "tiles/armBend",
                                                "tiles/handBase", "tiles/handBaseR", "tiles/clasp"};
    engine::DrawList list;
    engine::BuildDrawList(scene, list);
    const engine::Camera& camera = *engine::MainCamera(scene);
    std::map<std::pair<int, int>, std::pair<std::string, engine::Color>> tiles;
    for (const engine::DrawCommand& c : list.Commands()) {
        if (c.kind != engine::DrawCommand::Kind::Image || !kHandArt.count(list.Image(c).image)) continue;
        const engine::DrawImage& d = list.Image(c);
        const Vec2 world = camera.ScreenToWorld(d.center);
        // A tile centred at (3.5, 1.5) belongs to cell (3, 1). With two hand tiles in one cell the
        // one drawn later is kept, and a tile still sliding may land in the wrong cell, so let the
        // slide finish first.
        tiles[{static_cast<int>(std::floor(world.x)), static_cast<int>(std::floor(world.y))}] = {d.image, d.tint};
    }
    return tiles;
}

TEST_F(SingleLevel, EachHandIsDrawnInItsOwnColour) {
    Frame(2);
    Key("d", true);
    ASSERT_TRUE(FramesUntil([&] { return LeftCell().x == 3; }, 10));
    Key("d", false);
    Frame(8);  // the slide over
    using halfway::colors::kLeftHand;
    using halfway::colors::kRightHand;
    const auto tiles = HandTiles(scene);
    // The bases stand at x = 1 and x = 7. The left hand has gone from 2 to 3, leaving an arm tile
    // behind; the right hand still waits at 6. The size check rules out stray tiles.
    const std::pair<std::pair<int, int>, engine::Color> expected[] = {
        {{1, 1}, kLeftHand}, {{2, 1}, kLeftHand}, {{3, 1}, kLeftHand}, {{7, 1}, kRightHand}, {{6, 1}, kRightHand}};
    EXPECT_EQ(tiles.size(), std::size(expected));
    for (const auto& [cell, colour] : expected) {
        ASSERT_TRUE(tiles.count(cell)) << cell.first << "," << cell.second;
        EXPECT_EQ(tiles.at(cell).second, colour) << tiles.at(cell).first << " at " << cell.first << "," << cell.second;
    }
}

// Holds D until the hands meet.
class SolvedLevel : public SingleLevel {
protected:
    // Expects metOnFrame to be negative on entry, or it returns without waiting for a meeting. A
    // failed ASSERT leaves only this function; the calling test goes on.
    void Solve() {
        Frame(2);
        Key("d", true);
        ASSERT_TRUE(FramesUntil([] { return metOnFrame >= 0; }, 600)) << "the hands never met";
        Key("d", false);
    }
    // The message object has to exist even while hidden, as Object throws when it finds nothing.
    bool Showing() const { return Object(names::kSolved).ActiveInHierarchy(); }
};

TEST_F(SolvedLevel, SolvedShowsASecondAfterTheMeeting) {
    EXPECT_FALSE(Showing());
    Solve();
    Frame();
    const auto tiles = HandTiles(scene);
    ASSERT_TRUE(tiles.count({6, 1}));
    // The left hand walks into the right hand's cell, so both are replaced by one clasp at x = 6.
    // A white tint leaves the picture's colours as they are.
    EXPECT_EQ(tiles.at({6, 1}), (std::pair<std::string, engine::Color>{"tiles/clasp", engine::Color::White()}))
        << "the meeting cell keeps its own colours";
    // A second in whole frames. Adding a half rounds to the nearest, so a frame time of 1/60 gives
    // 60 and not 59 through a float error.
    const std::int64_t second = static_cast<std::int64_t>(1.0f / backend.FrameTime() + 0.5f);
    const engine::Ref<halfway::Level> solved(Board());
    // With 60 frames to the second, the message must be hidden on each frame checked up to 58
    // after the meeting; the loop ends at 59, and the two frames below carry the count to 61, past
    // the due moment. Enter is down for one frame only, at 30, as the other passes set it to
    // false.
    while (scene.Time().FrameCount() < metOnFrame + second - 1) {
        EXPECT_FALSE(Showing()) << "frame " << scene.Time().FrameCount() - metOnFrame << " after the meeting";
        // Enter does nothing until the message is up.
        Key("enter", scene.Time().FrameCount() - metOnFrame == second / 2);
        Frame();
    }
    Frame(2);
    EXPECT_TRUE(Showing());
    EXPECT_TRUE(solved) << "the early Enter did not play again";
}

TEST_F(SolvedLevel, PlayingAgainReloadsAFreshLevel) {
    for (const bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "a tap" : "Enter");
        // Without this the second round would take the first round's meeting for its own.
        metOnFrame = -1;
        Solve();
        ASSERT_TRUE(FramesUntil([&] { return Showing(); }, 120));
        // Taken before playing again, so that it refers to the old board and turns false once that
        // is destroyed.
        const engine::Ref<halfway::Level> solved(Board());
        if (tap) {
            // Press and release are queued together, before any frame runs, at the middle of the
            // default 1200 by 800 screen.
            scene.Events().QueuePointerDown(5, {600, 400});
            scene.Events().QueuePointerUp(5, {600, 400});
        } else {
            Key("enter", true);
        }
        Frame(3);
        Key("enter", false);
        Frame();
        EXPECT_FALSE(solved) << "the solved board is gone";
        EXPECT_FALSE(Showing());
        EXPECT_EQ(LeftCell(), halfway::FirstCell(data.left)) << "the hands are back where they start";
        EXPECT_EQ(RightCell(), halfway::FirstCell(data.right));
        EXPECT_EQ(Object(names::kLevelName).GetComponent<engine::TextLabel>()->text, "Corridor");
        // The new level must replace the old one, not stand beside it.
        EXPECT_EQ(scene.FindComponents<halfway::Level>().size(), 1u);
    }
}

}  // namespace

// The left arm is one cell long: one step uses it all up.
class ShortArm : public SingleLevel {
protected:
    ShortArm()
        : SingleLevel(test::LevelText("left: right 1\nright: left 6\n", "#########\n#L.....R#\n#########\n", "Short")) {
    }
};

TEST_F(ShortArm, AnArmWithNoLengthLeftShowsItsZeroInTheWarningColour) {
    Frame(2);
    Key("d", true);
    ASSERT_TRUE(FramesUntil([&] { return Board().handLeft->lengthRemaining == 0; }, 10));
    Key("d", false);
    Frame(30);  // the length label's punch settles
    engine::DrawList list;
    engine::BuildDrawList(scene, list);
    std::vector<engine::DrawText> zeros;
    for (const engine::DrawCommand& c : list.Commands()) {
        // The whole text has to be "0", so a label such as "10" does not count.
        if (c.kind == engine::DrawCommand::Kind::Text && list.Text(c).utf8 == "0") zeros.push_back(list.Text(c));
    }
    // Drawn once: no shadow doubling the digit.
    ASSERT_EQ(zeros.size(), 1u) << Board().handLeft->lengthText->text;
    const engine::Color want = halfway::colors::kNoLength;
    // Within one step of an 8-bit colour channel.
    EXPECT_NEAR(zeros[0].color.r, want.r, 1.0f / 255.0f);
    EXPECT_NEAR(zeros[0].color.g, want.g, 1.0f / 255.0f);
    EXPECT_NEAR(zeros[0].color.b, want.b, 1.0f / 255.0f);
    EXPECT_GE(zeros[0].pixelSize, 13.0f);
}
