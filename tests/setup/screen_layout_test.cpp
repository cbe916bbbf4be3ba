// Every screen of the game at the window sizes we support, laid out with the
// real font: no text runs off the window, no two texts on view overlap, and
// nothing is too small to read. (`sim --game --png` draws the same screens;
// tools/pictures.sh renders them all for a look.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/quiet_log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/sdl/font_finder.h"
#include "engine/sdl/offscreen_canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "input/pause_menu.h"
#include "input/screen_movement.h"
#include "level_format/level_file.h"
#include "level_format/level_list.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

using engine::Rect;
using engine::Vec2;

constexpr float kSmallestReadable = 9.0f;  // pixels

struct Screen {
    const char* name;
    const char* script;
    const char* onlyUnder;  // when set, only texts below this object are on view
    bool speedrun = false;
    bool oneLevel = false;     // a game of one level, to reach the end title quickly
    bool levelSelect = false;  // the menu's level-select grid opened
};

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

struct Placed {
    std::string label;
    Rect ink;
    float size;
};

bool Below(const engine::SceneObject* o, const engine::SceneObject* root) {
    for (; o; o = o->Parent()) {
        if (o == root) return true;
    }
    return false;
}

bool UnderCanvas(const engine::SceneObject& o) {
    for (const engine::SceneObject* p = &o; p; p = p->Parent()) {
        if (p->GetComponent<engine::Canvas>()) return true;
    }
    return false;
}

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
        if (!label->IsActiveAndEnabled() || label->text.empty() || label->color.a <= 0.05f || !UnderCanvas(o)) continue;
        if (onlyUnder && !Below(&o, onlyUnder)) continue;
        const engine::RectTransform* rect = o.GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const float scale = rect->ScaleFactor();
        const engine::TextLayout& layout =
            label->LayoutIn(rect->ScreenRect(), {label->fontSize * scale, scale, label->alignment});
        bool any = false;
        Rect ink{};
        float smallest = 1e9f;
        for (const engine::LaidOutChar& c : layout.chars) {
            if (c.code == U' ' || c.code == U'\n') continue;
            const Rect b = c.box;
            if (!any) ink = b;
            const float x0 = std::min(ink.x, b.x), y0 = std::min(ink.y, b.y);
            const float x1 = std::max(ink.x + ink.width, b.x + b.width),
                        y1 = std::max(ink.y + ink.height, b.y + b.height);
            ink = {x0, y0, x1 - x0, y1 - y0};
            smallest = std::min(smallest, c.size);
            any = true;
        }
        if (any) out.push_back({o.Name() + " \"" + label->Parsed().plain + "\"", ink, smallest});
    }
    return out;
}

// WCAG's relative luminance and contrast ratio.
float Luminance(engine::Color c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
engine::Color Over(engine::Color top, engine::Color under) {
    const float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1.0f};
}

// Whether a command paints solidly over the point: flat rectangles, panels
// and their corners, discs, badges and tiles (art that fills its box, or is
// white to be tinted). Sticks, drifting shapes and particles are mostly air.
bool Covers(const engine::DrawList& list, const engine::DrawCommand& c, Vec2 p) {
    Vec2 centre, size;
    if (c.kind == engine::DrawCommand::Kind::Image) {
        const std::string& image = list.Image(c).image;
        const bool solid = image.rfind("ui/panel", 0) == 0 || image == "marks/disc" || image == "marks/badge" ||
                           image.rfind("tiles/", 0) == 0;
        if (!solid) return false;
        centre = list.Image(c).center;
        size = list.Image(c).size;
    } else if (c.kind == engine::DrawCommand::Kind::Rect) {
        centre = list.Rectangle(c).center;
        size = list.Rectangle(c).size;
    } else {
        return false;
    }
    return std::abs(p.x - centre.x) <= size.x * 0.5f && std::abs(p.y - centre.y) <= size.y * 0.5f;
}

// A rectangle over the whole window dims what is behind a screen on purpose.
bool Dimmer(const engine::DrawList& list, const engine::DrawCommand& c) {
    return c.kind == engine::DrawCommand::Kind::Rect && list.Rectangle(c).size.x >= list.ScreenSize().x - 1.0f &&
           list.Rectangle(c).size.y >= list.ScreenSize().y - 1.0f;
}

engine::Color TintOf(const engine::DrawList& list, const engine::DrawCommand& c) {
    return c.kind == engine::DrawCommand::Kind::Image ? list.Image(c).tint : list.Rectangle(c).color;
}

// Every text of the frame as painted, against what is painted under it: the
// pictures before it composited (their art taken as white, tinted, which is
// what panels, buttons and discs are), and whatever is painted over it.
void CheckTextContrastAndCover(const engine::DrawList& list) {
    const auto& commands = list.Commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].kind != engine::DrawCommand::Kind::Text) continue;
        const engine::DrawText& text = list.Text(commands[i]);
        if (text.color.a < 0.05f || text.utf8.find_first_not_of(" ") == std::string::npos) continue;
        // The middle of its first glyph.
        const Vec2 at{text.topLeft.x + text.pixelSize * 0.3f, text.topLeft.y + text.pixelSize * 0.6f};
        const Vec2 size = list.ScreenSize();
        if (at.x < 0 || at.y < 0 || at.x > size.x || at.y > size.y) continue;
        engine::Color under = list.ClearColor();
        for (std::size_t j = 0; j < i; ++j)
            if (Covers(list, commands[j], at)) under = Over(TintOf(list, commands[j]), under);
        float clear = 1.0f;  // how much of it shows through the panels over it
        bool dimmed = false;
        for (std::size_t j = i + 1; j < commands.size(); ++j) {
            if (!Covers(list, commands[j], at)) continue;
            if (Dimmer(list, commands[j]))
                dimmed = true;
            else
                clear *= 1.0f - TintOf(list, commands[j]).a;
        }
        // A panel lies fully over what it covers, or not at all: nothing shows
        // half through one. (A screen's dimmer lets the game show on purpose.)
        EXPECT_TRUE(clear > 0.95f || clear < 0.08f)
            << "\"" << text.utf8 << "\" shows " << clear * 100 << "% through what covers it";
        if (clear < 0.08f || dimmed) continue;
        const float ratio = Contrast(Over(text.color, under), under);
        // WCAG AA: 4.5:1, large text (24 px and up) 3:1.
        EXPECT_GE(ratio, text.pixelSize >= 24.0f ? 3.0f : 4.5f)
            << "\"" << text.utf8 << "\" at " << text.pixelSize << " px";
    }
}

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
        const Rect safe{insets.left, insets.bottom, size.x - insets.left - insets.right,
                        size.y - insets.bottom - insets.top};
        engine::OffscreenCanvas canvas(static_cast<int>(size.x), static_cast<int>(size.y), HALFWAY_SOURCE_DIR "/assets",
                                       &*font.font);
        engine::TextLayouter::SetDefault(canvas.Layouter());
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(int(size.x)) + "x" +
                         std::to_string(int(size.y)) + (insets.left > 0 ? " with a notch" : ""));
            halfway::sim::SessionOptions options;
            options.screenSize = size;
            const std::vector<halfway::LevelData> played =
                screen.oneLevel ? std::vector<halfway::LevelData>{levels.back()} : levels;
            halfway::sim::Session game(played, options);
            if (screen.speedrun) {
                game.Backend().Prefs().SetInt("spdrn", 1);
                for (const auto& c : halfway::sim::ParseScript("relaunch", "layout").commands) game.Run(c);
            }
            std::string script = screen.script;
            // "skip" is not a sim line: the flow's skip, as the menu would do it.
            const auto at = script.find("skip");
            std::string after;
            if (at != std::string::npos) {
                after = script.substr(at + 5);
                script = script.substr(0, at);
            }
            for (const auto& c : halfway::sim::ParseScript(script, "layout").commands) game.Run(c);
            if (at != std::string::npos) {
                game.Backend().GetScene().FindComponents<halfway::LevelController>().front()->SkipLevel();
                for (const auto& c : halfway::sim::ParseScript(after, "layout").commands) game.Run(c);
            }
            engine::Scene& scene = game.Backend().GetScene();
            if (screen.levelSelect) {
                scene.FindComponents<halfway::PauseMenu>().front()->OpenLevelSelect();
                game.Run(halfway::sim::ParseScript("frames 2", "layout").commands.front());
            }
            engine::PrepareScreen(scene, size, insets);
            const engine::SceneObject* root = screen.onlyUnder ? scene.Find(screen.onlyUnder) : nullptr;
            // Every picture and control on view lies inside the window.
            for (const engine::Image* image : scene.FindComponents<engine::Image>()) {
                const engine::SceneObject& o = image->Owner();
                if (!image->IsActiveAndEnabled() || !UnderCanvas(o) || (root && !Below(&o, root))) continue;
                const engine::RectTransform* r = o.GetComponent<engine::RectTransform>();
                if (!r || o.Name() == "Drift") continue;  // the backdrop's shapes roam past the edges
                const Rect b = r->ScreenRect();
                const bool offScreen = b.x + b.width <= 0 || b.x >= size.x || b.y + b.height <= 0 || b.y >= size.y;
                if (offScreen) continue;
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
            ASSERT_FALSE(texts.empty());
            const Rect window = safe;
            std::vector<Placed> onView;
            for (const Placed& t : texts) {
                const bool offScreen =
                    t.ink.x + t.ink.width <= 0 || t.ink.x >= size.x || t.ink.y + t.ink.height <= 0 || t.ink.y >= size.y;
                if (offScreen) continue;  // a panel slid away
                onView.push_back(t);
                EXPECT_GE(t.ink.x, window.x - 1) << t.label;
                EXPECT_GE(t.ink.y, window.y - 1) << t.label;
                EXPECT_LE(t.ink.x + t.ink.width, window.x + window.width + 1) << t.label;
                EXPECT_LE(t.ink.y + t.ink.height, window.y + window.height + 1) << t.label;
                EXPECT_GE(t.size, kSmallestReadable) << t.label;
            }
            for (std::size_t i = 0; i < onView.size(); ++i)
                for (std::size_t j = i + 1; j < onView.size(); ++j)
                    EXPECT_FALSE(Overlap(onView[i].ink, onView[j].ink))
                        << onView[i].label << " and " << onView[j].label;
            // Every label inside its control.
            for (const engine::Button* button : scene.FindComponents<engine::Button>()) {
                const engine::SceneObject& o = button->Owner();
                if (!o.ActiveInHierarchy() || !UnderCanvas(o) || (root && !Below(&o, root))) continue;
                const Rect box = o.GetComponent<engine::RectTransform>()->ScreenRect();
                for (const Placed& t : Texts(scene, &o)) {
                    EXPECT_GE(t.ink.x, box.x - 1) << t.label;
                    EXPECT_GE(t.ink.y, box.y - 1) << t.label;
                    EXPECT_LE(t.ink.x + t.ink.width, box.x + box.width + 1) << t.label;
                    EXPECT_LE(t.ink.y + t.ink.height, box.y + box.height + 1) << t.label;
                }
            }
            engine::DrawList list;
            engine::BuildDrawList(scene, list);
            CheckTextContrastAndCover(list);
        }
        engine::TextLayouter::SetDefault(nullptr);
    }
}

}  // namespace

namespace {

// Whether a board of `size` pixels fits somewhere in the window without
// touching any of `taken`, tried at every `step` pixels: a plain search, kept
// apart from the camera's own way of choosing.
bool FitsSomewhere(Vec2 window, Vec2 size, const std::vector<Rect>& taken, float step) {
    for (float y = 0; y + size.y <= window.y; y += step)
        for (float x = 0; x + size.x <= window.x; x += step) {
            const Rect r{x, y, size.x, size.y};
            if (std::none_of(taken.begin(), taken.end(), [&](const Rect& t) { return Overlap(r, t); })) return true;
        }
    return false;
}

TEST(ScreenLayout, TheLargestLevelUsesTheFreeScreen) {
    const engine::FontSearch font = engine::FindFont("");
    ASSERT_TRUE(font.font) << font.error;
    test::QuietLog quiet;
    const auto list = halfway::LoadLevelList(HALFWAY_SOURCE_DIR "/levels/levels.txt");
    ASSERT_TRUE(list) << list.error;
    halfway::LevelData largest;
    for (const auto& entry : list.levels) {
        const halfway::LevelData l = *halfway::LoadLevelFile(entry.path.string()).level;
        if (l.width * l.height > largest.width * largest.height) largest = l;
    }
    for (const Vec2 size : {Vec2{1200, 800}, Vec2{1920, 1080}, Vec2{844, 390}}) {
        SCOPED_TRACE(largest.fileName + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        engine::OffscreenCanvas canvas(static_cast<int>(size.x), static_cast<int>(size.y), HALFWAY_SOURCE_DIR "/assets",
                                       &*font.font);
        engine::TextLayouter::SetDefault(canvas.Layouter());
        halfway::sim::SessionOptions options;
        options.screenSize = size;
        halfway::sim::Session game(std::vector<halfway::LevelData>{largest}, options);
        for (const auto& c : halfway::sim::ParseScript("wait 1\naccept\nwait 1.2", "layout").commands) game.Run(c);
        engine::Scene& scene = game.Backend().GetScene();
        engine::PrepareScreen(scene, size);

        // What lies on the play screen: every picture and text but the ones
        // stretched over all of it (the tap target, the backdrop).
        std::vector<Rect> taken;
        const engine::SceneObject* ui = scene.Find("UI");
        for (const engine::Image* image : scene.FindComponents<engine::Image>()) {
            const engine::SceneObject& o = image->Owner();
            if (!image->IsActiveAndEnabled() || image->color.a <= 0.05f || !Below(&o, ui)) continue;
            const Rect b = o.GetComponent<engine::RectTransform>()->ScreenRect();
            if (b.width >= size.x - 1 && b.height >= size.y - 1) continue;
            taken.push_back(b);
        }
        for (const Placed& t : Texts(scene, nullptr)) taken.push_back(t.ink);

        const Vec2 cells{static_cast<float>(largest.width), static_cast<float>(largest.height)};
        float lo = 1.0f, hi = std::min(size.x / cells.x, size.y / cells.y);
        for (int i = 0; i < 12; ++i) {
            const float mid = (lo + hi) * 0.5f;
            (FitsSomewhere(size, {cells.x * mid, cells.y * mid}, taken, 4.0f) ? lo : hi) = mid;
        }
        const engine::Camera* camera = engine::MainCamera(scene);
        ASSERT_NE(camera, nullptr);
        // A picture of the level on its own (`sim LEVEL --png`) shows its
        // board as the game does: the same cells at the same place.
        halfway::sim::Session alone(largest, options);
        for (const auto& c : halfway::sim::ParseScript("wait 0.3", "layout").commands) alone.Run(c);
        engine::PrepareScreen(alone.Backend().GetScene(), size);
        const engine::Camera* single = engine::MainCamera(alone.Backend().GetScene());
        ASSERT_NE(single, nullptr);
        EXPECT_NEAR(single->PixelsPerUnit(), camera->PixelsPerUnit(), 0.01f);
        const Vec2 a = camera->WorldToScreen({0.0f, 0.0f}), b = single->WorldToScreen({0.0f, 0.0f});
        EXPECT_NEAR(a.x, b.x, 0.5f);
        EXPECT_NEAR(a.y, b.y, 0.5f);
        EXPECT_GE(camera->PixelsPerUnit(), 0.8f * lo)
            << "cells of " << camera->PixelsPerUnit() << " px where " << lo << " px fit";
        engine::TextLayouter::SetDefault(nullptr);
    }
}

}  // namespace
