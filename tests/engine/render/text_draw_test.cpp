/*
 * Checks which text commands a scene puts into its draw list. The fixture builds one label under a
 * canvas, and Runs prepares the scene for a screen size, builds the list and turns its text
 * commands into plain values that can be compared. Boxes are placed in UI coordinates with y going
 * up, while the results are screen pixels with y going down. The last test swaps the shared
 * default layouter to count how often text is laid out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_backend.h"
#include "engine/render/draw_list.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

// Equality is member by member with exact floats. That works because the expected numbers are
// whole or halves, which floats hold exactly.
struct TextRun {
    std::string utf8;
    Vec2 topLeft;
    float pixelSize;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// GoogleTest uses this to print a mismatch in readable form.
std::ostream& operator<<(std::ostream& os, const TextRun& r) {
    return os << "\"" << r.utf8 << "\" at (" << r.topLeft.x << "," << r.topLeft.y << ") size " << r.pixelSize
              << " rgba(" << r.color.r << "," << r.color.g << "," << r.color.b << "," << r.color.a << ")";
}

// One label on a canvas made for 1200x800, in a box whose bottom-left is at
// UI (100, 100) and whose top is at UI 200, screen y 600.
class TextDraw : public testing::Test {
protected:
    TextDraw() : scene(backend.GetScene()) {
        SceneObject& ui = scene.CreateObject("UI");
        ui.AddComponent<Canvas>().referenceResolution = {1200.0f, 800.0f};
        ui.AddComponent<RectTransform>().Stretch();
        rect = &scene.CreateObject("Label", &ui).AddComponent<RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->pivot = {0, 0};
        rect->anchoredPosition = {100, 100};
        rect->sizeDelta = {1000, 100};
        label = &rect->Owner().AddComponent<TextLabel>();
        label->fontSize = 20.0f;
    }

    // The default size equals the canvas reference, so the scale is 1 and UI units are pixels.
    std::vector<TextRun> Runs(Vec2 screen = {1200.0f, 800.0f}) {
        PrepareScreen(scene, screen);
        DrawList list;
        BuildDrawList(scene, list);
        std::vector<TextRun> runs;
        for (const DrawCommand& c : list.Commands()) {
            // Reports a command of another kind, then skips it, because the text lookup below is
            // meant for text commands only.
            EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
            if (c.kind != DrawCommand::Kind::Text) continue;
            const DrawText& t = list.Text(c);
            runs.push_back({t.utf8, t.topLeft, t.pixelSize, t.color});
        }
        return runs;
    }

    // Must stay above scene, which is bound to the scene this object hands out.
    HeadlessBackend backend;
    Scene& scene;
    RectTransform* rect = nullptr;
    TextLabel* label = nullptr;
};

constexpr Color kWhiteHalf{1, 1, 1, 0.5f};

TEST_F(TextDraw, ColourMarkupSplitsALineIntoRuns) {
    label->color = kWhiteHalf;
    // The second run starts at 100 + 2 * 10 = 120 and the third at 140, its leading space
    // included. The line break starts a new line at 624 and makes no run itself.
    label->text = "ab<color=#FF0000>cd</color> ef\n<color=#00FF00>gh</color>i";
    // 20 pixel monospace: 10 a character, lines 24 tall. A run's colour keeps
    // the label's alpha.
    EXPECT_EQ(Runs(), (std::vector<TextRun>{{"ab", {100, 600}, 20, kWhiteHalf},
                                            {"cd", {120, 600}, 20, {1, 0, 0, 0.5f}},
                                            {" ef", {140, 600}, 20, kWhiteHalf},
                                            {"gh", {100, 624}, 20, {0, 1, 0, 0.5f}},
                                            {"i", {120, 624}, 20, kWhiteHalf}}));
}

TEST_F(TextDraw, BlankAndInvisibleRunsAreSkipped) {
    // What is skipped still takes up room. Two letters and three blanks put "cd" at 100 + 5 * 10 =
    // 150, six hidden letters put "shown" at 160, and an empty line moves "y" down by 2 * 24 to
    // 648.
    const struct {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"<color=#FF0000>ab</color>   <color=#0000FF>cd</color>",
         {{"ab", {100, 600}, 20, {1, 0, 0, 1}}, {"cd", {150, 600}, 20, {0, 0, 1, 1}}}},
        {"<color=#FF000000>hidden</color>shown", {{"shown", {160, 600}, 20, Color::White()}}},
        {"   \n\t", {}},
        {"", {}},
        {"x\n\ny", {{"x", {100, 600}, 20, Color::White()}, {"y", {100, 648}, 20, Color::White()}}},
    };
    for (const auto& c : cases) {
        label->text = c.text;
        EXPECT_EQ(Runs(), c.runs) << c.text;
    }
    label->text = "seen";
    // The label's own alpha of 0 hides the text without any markup.
    label->color = Color::Clear();
    EXPECT_TRUE(Runs().empty()) << "a see-through label";
}

TEST_F(TextDraw, SizeMarkupSplitsRunsAndScalesWithTheCanvas) {
    label->text = "a<size=40>B</size>c";
    // At 600x400 the canvas scale is 0.5: the box is at (50, 50), its top at
    // UI 100, and sizes halve, <size> values included.
    const std::vector<TextRun> runs = Runs({600.0f, 400.0f});
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (TextRun{"a", {50, 400 - 100}, 10, Color::White()}));
    EXPECT_EQ(runs[1].utf8, "B");
    EXPECT_EQ(runs[1].pixelSize, 20.0f);
    // "a" is 10 pixels in size and so 5 wide, which puts "B" at 50 + 5 = 55. "B" at size 20 is 10
    // wide, so "c" follows at 65.
    EXPECT_EQ(runs[1].topLeft.x, 55.0f);
    EXPECT_EQ(runs[2].utf8, "c");
    EXPECT_EQ(runs[2].topLeft.x, 65.0f);
    EXPECT_EQ(runs[2].pixelSize, 10.0f);
    EXPECT_EQ(runs[0].topLeft.y, runs[2].topLeft.y) << "one line, one line box";
}

// Counts layouts, so a test can tell a kept layout from a fresh one.
class CountingLayouter : public TextLayouter {
public:
    explicit CountingLayouter(int& count) : count_(count) {}
    TextLayout Layout(const RichText& text, Rect box, const TextLayoutSettings& settings) const override {
        // Layout is const, yet it may change the count because the member is a reference to an int
        // owned by the test.
        ++count_;
        // Hands the work to the monospace layouter, so the glyph widths are the ones the other
        // tests count with.
        return MonospaceLayouter().Layout(text, box, settings);
    }

private:
    int& count_;
};

// The default layouter is shared by the whole process. Resetting it in a destructor also covers an
// early exit from the test; otherwise later tests would count into a variable that no longer
// exists.
struct DefaultLayouterGuard {
    ~DefaultLayouterGuard() { TextLayouter::SetDefault(nullptr); }
};

TEST_F(TextDraw, LayoutIsKeptUntilTextBoxSettingsOrLayouterChange) {
    DefaultLayouterGuard restore;
    int layouts = 0;
    TextLayouter::SetDefault(std::make_shared<CountingLayouter>(layouts));
    label->text = "kept";
    // The first call lays the text out and the second must reuse that result.
    Runs();
    Runs();
    EXPECT_EQ(layouts, 1) << "a frame that changes nothing lays out nothing";

    label->color = {1, 0, 0, 1};
    EXPECT_EQ(Runs().at(0).color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(layouts, 1) << "colour is applied after layout";

    label->text = "changed";
    EXPECT_EQ(Runs().at(0).utf8, "changed");
    EXPECT_EQ(layouts, 2);

    // Moving the box without resizing it is enough to need a new layout.
    rect->anchoredPosition = {200, 100};
    EXPECT_EQ(Runs().at(0).topLeft.x, 200.0f);
    EXPECT_EQ(layouts, 3);

    EXPECT_EQ(Runs({600.0f, 400.0f}).at(0).pixelSize, 10.0f);
    EXPECT_EQ(layouts, 4);

    label->alignment = TextAlignment::TopRight;
    // At half scale the box starts at 200 / 2 = 100 and is 500 wide. The seven letters of
    // "changed" take 5 pixels each, so right-aligned text starts 35 before the edge, at 565.
    EXPECT_EQ(Runs({600.0f, 400.0f}).at(0).topLeft.x, 100.0f + 500.0f - 35.0f);
    EXPECT_EQ(layouts, 5);

    int others = 0;
    TextLayouter::SetDefault(std::make_shared<CountingLayouter>(others));
    // Text, box and settings are as in the last call, so only the new layouter can cause this
    // layout.
    Runs({600.0f, 400.0f});
    EXPECT_EQ(others, 1) << "a new layouter lays the label out afresh";
    EXPECT_EQ(layouts, 5);
}

}  // namespace
}  // namespace engine
