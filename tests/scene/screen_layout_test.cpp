// Every screen of the game at the window sizes we support, laid out with the
// real font: no text runs off the window, no two texts on view overlap, and
// nothing is too small to read. (`sim --game --png` draws the same screens;
// tools/pictures.sh renders them all for a look.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/game_state.h"
#include "common/quiet_log.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/sdl/font_finder.h"
#include "engine/sdl/offscreen_canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "input/pause_menu.h"
#include "input/screen_movement.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_label.h"
#include "scene/level_file.h"
#include "scene/level_list.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"
#include "flow/level_controller.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Held against the smallest laid-out character of each text, after scaling to the window.
constexpr float kSmallestReadable = 9.0f;  // pixels

// One screen to check: the script leads there from a new session, and the flags cover the setup a
// script line does not do here.
struct Screen {
    const char* name;
    // Sim lines, plus at most one "skip", which the test carries out itself. A newline has to
    // follow "skip", because the text after it is taken from five characters on.
    const char* script;
    const char* onlyUnder;  // when set, only texts below this object are on view
    bool speedrun = false;
    bool oneLevel = false;       // a game of one level, to reach the end title quickly
    bool levelSelect = false;    // the menu's level-select grid opened
};

// Both "success" and "end title" skip the level; the first waits 2.6 seconds to stop at the
// success screen, the second waits 9 in a game of one level to get past it.
const Screen kScreens[] = {
    {"title", "wait 1", nullptr},
    {"level", "wait 1\naccept\nwait 1.2", nullptr},
    {"success", "wait 1\naccept\nwait 1.2\nskip\nwait 2.6", nullptr},
    {"pause menu", "wait 1\naccept\nwait 1.2\nkey escape\nframes 2", "MenuPanel"},
    {"key bindings", "wait 1\naccept\nwait 1.2\nkey escape\nkey rightArrow\nkey enter\nframes 2", "KeyBindingsPanel"},
    {"speedrun level", "wait 1\naccept\nwait 1.2\nleft right\nwait 1", nullptr, true},
    {"end title", "wait 1\naccept\nwait 1.2\nskip\nwait 9", nullptr, false, true},
    {"level select", "wait 1\naccept\nwait 1.2\nkey escape\nframes 1", "LevelSelect", false, false, true},
};

// A text as laid out: the box around its visible characters in window pixels, and the size of its
// smallest character.
struct Placed {
    std::string label;
    Rect ink;
    float size;
};

// The walk starts at the object itself, so the root counts as below itself.
bool Below(const engine::SceneObject* o, const engine::SceneObject* root) {
    for (; o; o = o->Parent()) {
        if (o == root) return true;
    }
    return false;
}

// Tells interface objects from those standing in the game world, which have no Canvas among their
// ancestors and are left out of the checks.
bool UnderCanvas(const engine::SceneObject& o) {
    for (const engine::SceneObject* p = &o; p; p = p->Parent()) {
        if (p->GetComponent<engine::Canvas>()) return true;
    }
    return false;
}

// Boxes must share more than one pixel on both axes to count. If one spans 0 to 10, a neighbour
// starting at 9 is let through and one starting at 8 is an overlap, provided they also meet on the
// other axis.
bool Overlap(const Rect& a, const Rect& b) {
    const float slack = 1.0f;
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

// The ink of every visible UI text, as the painter would lay it out.
std::vector<Placed> Texts(engine::Scene& scene, const engine::SceneObject* onlyUnder) {
    std::vector<Placed> out;
    for (engine::TextLabel* label : scene.FindComponents<engine::TextLabel>()) {
        const engine::SceneObject& o = label->Owner();
        // A label faded to an alpha of 0.05 or less is taken as not on view, so it cannot clash
        // with the text that replaces it.
        if (!label->IsActiveAndEnabled() || label->text.empty() || label->color.a <= 0.05f || !UnderCanvas(o)) continue;
        if (onlyUnder && !Below(&o, onlyUnder)) continue;
        const engine::RectTransform* rect = o.GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // The font size is scaled along with the rectangle, so boxes and character sizes come out
        // in window pixels and can be compared with the limits.
        const float scale = rect->ScaleFactor();
        const engine::TextLayout& layout =
            label->LayoutIn(rect->ScreenRect(), {label->fontSize * scale, scale, label->alignment});
        bool any = false;
        Rect ink{};
        float smallest = 1e9f;
        for (const engine::LaidOutChar& c : layout.chars) {
            // Blanks paint nothing; counting their boxes would stretch the ink and report overlaps
            // nobody can see.
            if (c.code == U' ' || c.code == U'\n') continue;
            const Rect b = c.box;
            if (!any) ink = b;
            // Grows the ink to the union of both boxes: ink from 10 to 20 and a character from 25
            // to 30 give x 10 and width 20.
            const float x0 = std::min(ink.x, b.x), y0 = std::min(ink.y, b.y);
            const float x1 = std::max(ink.x + ink.width, b.x + b.width), y1 = std::max(ink.y + ink.height, b.y + b.height);
            ink = {x0, y0, x1 - x0, y1 - y0};
            smallest = std::min(smallest, c.size);
            any = true;
        }
        // A text of blanks alone has no ink and is dropped, so the starting value of smallest
        // never gets out.
        if (any) out.push_back({o.Name() + " \"" + label->Parsed().plain + "\"", ink, smallest});
    }
    return out;
}

// Each window size gets one canvas, and each screen on it a new session that is played to the
// wanted moment. PrepareScreen then settles the layout for that size, and only after it are images
// and texts measured.
TEST(ScreenLayout, EveryScreenFitsAtEverySize) {
    const engine::FontSearch font = engine::FindFont("");
    ASSERT_TRUE(font.font) << font.error;
    test::QuietLog quiet;
    const auto list = halfway::LoadLevelList(HALFWAY_SOURCE_DIR "/levels/levels.txt");
    ASSERT_TRUE(list) << list.error;
    std::vector<halfway::LevelData> levels;
    for (const auto& entry : list.levels) levels.push_back(*halfway::LoadLevelFile(entry.path.string()).level);

    // The last: a phone held sideways, its notch on the left and a home bar
    // below (47 and 21 CSS pixels at 3 device pixels): what a player reads
    // or touches stays in the safe area.
    const struct {
        Vec2 size;
        engine::Insets insets;
    } kSizes[] = {{{1200, 800}, {}}, {{1920, 1080}, {}}, {{844, 390}, {}}, {{2532, 1170}, {141, 141, 0, 63}}};
    for (const auto& [size, insets] : kSizes) {
        // The origin is the lower-left corner, so the bottom inset is where y starts. For the
        // phone the safe area begins at x 141 and y 63.
        const Rect safe{insets.left, insets.bottom, size.x - insets.left - insets.right,
                        size.y - insets.bottom - insets.top};
        engine::OffscreenCanvas canvas(static_cast<int>(size.x), static_cast<int>(size.y),
                                       HALFWAY_SOURCE_DIR "/assets", &*font.font);
        // Labels must be measured with this canvas's real font, so its layouter becomes the
        // default before a session is made.
        engine::TextLayouter::SetDefault(canvas.Layouter());
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(int(size.x)) + "x" +
                         std::to_string(int(size.y)) + (insets.left > 0 ? " with a notch" : ""));
            // Game state is shared beyond a session, so it is guarded per screen. Declared before
            // the session, the guard is destroyed after it.
            test::GameStateGuard state;
            halfway::sim::SessionOptions options;
            options.screenSize = size;
            const std::vector<halfway::LevelData> played =
                screen.oneLevel ? std::vector<halfway::LevelData>{levels.back()} : levels;
            halfway::sim::Session game(played, options);
            if (screen.speedrun) {
                // The setting is stored first and the game relaunched, so that it starts up with
                // speedrun on; the screen's own script follows.
                game.Backend().Prefs().SetInt("spdrn", 1);
                for (const auto& c : halfway::sim::ParseScript("relaunch", "layout").commands) game.Run(c);
            }
            std::string script = screen.script;
            // "skip" is not a sim line: the flow's skip, as the menu would do it.
            const auto at = script.find("skip");
            std::string after;
            if (at != std::string::npos) {
                // Steps over the four letters and the newline, which leaves the lines that run
                // after the skip.
                after = script.substr(at + 5);
                script = script.substr(0, at);
            }
            for (const auto& c : halfway::sim::ParseScript(script, "layout").commands) game.Run(c);
            if (at != std::string::npos) {
                // The lines before the skip must have run by now: they bring the game into a
                // level, where there is a controller to call.
                game.Backend().GetScene().FindComponents<halfway::LevelController>().front()->SkipLevel();
                for (const auto& c : halfway::sim::ParseScript(after, "layout").commands) game.Run(c);
            }
            engine::Scene& scene = game.Backend().GetScene();
            // The script leaves the pause menu open. The grid is opened from it by a direct call,
            // and two frames let it appear before it is measured.
            if (screen.levelSelect) {
                scene.FindComponents<halfway::PauseMenu>().front()->OpenLevelSelect();
                game.Run(halfway::sim::ParseScript("frames 2", "layout").commands.front());
            }
            engine::PrepareScreen(scene, size, insets);
            // A null root means no restriction, and the whole screen is checked.
            const engine::SceneObject* root = screen.onlyUnder ? scene.Find(screen.onlyUnder) : nullptr;
            // Every picture and control on view lies inside the window.
            for (const engine::Image* image : scene.FindComponents<engine::Image>()) {
                const engine::SceneObject& o = image->Owner();
                if (!image->IsActiveAndEnabled() || !UnderCanvas(o) || (root && !Below(&o, root))) continue;
                const engine::RectTransform* r = o.GetComponent<engine::RectTransform>();
                if (!r || o.Name() == "Drift") continue;  // the backdrop's shapes roam past the edges
                const Rect b = r->ScreenRect();
                // Only something wholly outside is excused. In a window 1200 wide, an image
                // starting at 1200 is skipped, while one from 1190 to 1240 goes on and fails
                // below.
                const bool offScreen = b.x + b.width <= 0 || b.x >= size.x || b.y + b.height <= 0 || b.y >= size.y;
                if (offScreen) continue;
                // Plain pictures are held to the window alone and may run under the notch; the one
                // pixel allows for rounding.
                EXPECT_GE(b.x, -1.0f) << o.Name();
                EXPECT_GE(b.y, -1.0f) << o.Name();
                EXPECT_LE(b.x + b.width, size.x + 1.0f) << o.Name();
                EXPECT_LE(b.y + b.height, size.y + 1.0f) << o.Name();
                // Controls: buttons, sliders, the sticks.
                if (o.GetComponent<engine::Selectable>() || o.GetComponent<halfway::ScreenMovement>()) {
                    EXPECT_GE(b.x, safe.x - 1.0f) << o.Name() << " under the notch";
                    EXPECT_GE(b.y, safe.y - 1.0f) << o.Name() << " over the home bar";
                    EXPECT_LE(b.x + b.width, safe.x + safe.width + 1.0f) << o.Name();
                    EXPECT_LE(b.y + b.height, safe.y + safe.height + 1.0f) << o.Name();
                }
            }
            const std::vector<Placed> texts = Texts(scene, root);
            // With no texts the loops below would pass without having checked anything.
            ASSERT_FALSE(texts.empty());
            // Despite its name this is the safe area, so text is held to tighter bounds than
            // pictures are.
            const Rect window = safe;
            std::vector<Placed> onView;
            for (const Placed& t : texts) {
                const bool offScreen = t.ink.x + t.ink.width <= 0 || t.ink.x >= size.x ||
                                       t.ink.y + t.ink.height <= 0 || t.ink.y >= size.y;
                if (offScreen) continue;  // a panel slid away
                onView.push_back(t);
                EXPECT_GE(t.ink.x, window.x - 1) << t.label;
                EXPECT_GE(t.ink.y, window.y - 1) << t.label;
                EXPECT_LE(t.ink.x + t.ink.width, window.x + window.width + 1) << t.label;
                EXPECT_LE(t.ink.y + t.ink.height, window.y + window.height + 1) << t.label;
                EXPECT_GE(t.size, kSmallestReadable) << t.label;
            }
            // Starting j after i compares each pair once and no text with itself.
            for (std::size_t i = 0; i < onView.size(); ++i)
                for (std::size_t j = i + 1; j < onView.size(); ++j)
                    EXPECT_FALSE(Overlap(onView[i].ink, onView[j].ink)) << onView[i].label << " and " << onView[j].label;
        }
        // The canvas goes away at the end of this round, so the default must not keep pointing at
        // its layouter.
        engine::TextLayouter::SetDefault(nullptr);
    }
}

}  // namespace
