/*
 * Checks that clicking a link in a text label opens its address, and only for web links. LinkScene
 * lays out a label with link tags on a canvas, and ClickChar sends a pointer event at the middle
 * of a chosen character. The component finds the link there and hands its id to the platform,
 * whose null version counts and remembers opened addresses. The URL check is also tested directly.
 */
#include "presentation/open_hyperlinks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/quiet_log.h"
#include "engine/headless/headless_backend.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

using halfway::OpenHyperlinks;

namespace {

struct LinkScene {
    engine::HeadlessBackend app;
    engine::TextLabel* label = nullptr;
    OpenHyperlinks* links = nullptr;

    explicit LinkScene(std::string text) {
        engine::Scene& scene = app.GetScene();
        engine::SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>().screenSize = {1200, 800};
        canvas.AddComponent<engine::RectTransform>();
        engine::SceneObject& credits = scene.CreateObject("Credits", &canvas);
        // The label fills the 1200 by 800 canvas, which gives its characters an area to be laid
        // out in.
        credits.AddComponent<engine::RectTransform>().Stretch();
        label = &credits.AddComponent<engine::TextLabel>();
        label->text = std::move(text);
        links = &credits.AddComponent<OpenHyperlinks>();
        links->textMessage = label;
    }

    // Clicks the middle of the n-th visible character.
    void ClickChar(std::size_t n) {
        // The index starts at 0 and counts displayed characters, not tags; at() throws if it is
        // past the end.
        const engine::TextLayout layout = label->Layout();
        engine::PointerEventData click;
        click.position = layout.chars.at(n).box.Center();
        links->OnPointerClick(click);
    }
};

}  // namespace

TEST(OpenHyperlinks, OpensOnlyWebLinksUnderTheClick) {
    test::QuietLog log;
    // Visible text: "shop here or file or none"
    LinkScene s(R"(shop <link="https://example.org/store">here</link> or <link="file:///etc/passwd">file</link> or )"
                R"(<link="">none</link>)");
    engine::NullPlatform& platform = s.app.GetPlatform();

    s.ClickChar(1);  // plain text
    EXPECT_EQ(platform.OpenedUrlCount(), 0);
    // "shop " takes indices 0 to 4, so 6 is the first e of "here". In the same way 14 falls in
    // "file" and 23 in "none".
    s.ClickChar(6);  // "here"
    EXPECT_EQ(platform.OpenedUrlCount(), 1);
    EXPECT_EQ(platform.LastOpenedUrl(), "https://example.org/store");

    s.ClickChar(14);  // "file": refused and logged
    s.ClickChar(23);  // "none": an empty id opens nothing
    EXPECT_EQ(platform.OpenedUrlCount(), 1);
    // The list must match exactly, so the empty id is passed over without a message of its own.
    EXPECT_THAT(log.Texts(), ::testing::ElementsAre(
                                 "Refused to open \"file:///etc/passwd\": only http and https links are opened."));
}

// The scheme may be in either case, but two slashes and a host must follow, and a space or line
// break rules the address out.
TEST(WebLinks, OnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* url;
        bool web;
    };
    for (const Case& c :
         {Case{"https://example.org", true}, Case{"http://example.org/a?b=c", true}, Case{"HTTPS://EXAMPLE.ORG", true},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"https:", false},
          Case{"https:/x", false}, Case{"https://exa mple.org", false}, Case{"https://x\n--flag", false},
          Case{"steam://run/1", false}, Case{"", false}, Case{"example.org", false}}) {
        EXPECT_EQ(engine::IsWebLink(c.url), c.web) << c.url;
    }
}
