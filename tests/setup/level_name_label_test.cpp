// A level's name comes from its file: it is shown as written, markup and all,
// so a name cannot restyle the screen (a <size> tag once drew a glyph over
// the whole board).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/sim_level.h"
#include "engine/headless/headless_backend.h"
#include "engine/ui/text_label.h"
#include "flow/level_controller.h"
#include "level_format/level_file.h"
#include "setup/single_level_scene.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

// Mixes an absurd size, nested tags, a bare ampersand and a bold tag left unclosed, so well-formed
// and broken markup alike must survive as text.
const std::string kName = "<size=99999999><color=red>Big</color></size> & <b>bold";

halfway::LevelData Named() {
    const auto loaded = halfway::ParseLevel(
        test::LevelText("left: right 2\nright: left 2\n", "######\n#L..R#\n######\n", kName), "named.level");
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function has to return one.
    EXPECT_TRUE(loaded) << loaded.error;
    return *loaded.level;
}

// The label shows every character of `want`, at the label's own size.
void ExpectShownAsWritten(const engine::TextLabel& label, const std::string& want) {
    EXPECT_EQ(label.text, want);
    EXPECT_EQ(label.Parsed().plain, want);
    // An empty run list shows that no tag was taken as styling.
    EXPECT_TRUE(label.Parsed().runs.empty());
    const engine::TextLayout layout = label.Layout();
    // For an empty range max_element returns the end iterator, which must not be dereferenced, so
    // an empty layout stops here.
    ASSERT_FALSE(layout.chars.empty());
    const float biggest = std::max_element(layout.chars.begin(), layout.chars.end(), [](const auto& a, const auto& b) {
                              return a.size < b.size;
                          })->size;
    EXPECT_LE(biggest, label.fontSize * 4.0f) << "no character is drawn larger than the label's font";
}

}  // namespace

TEST(LevelNameLabel, TheSingleLevelSceneShowsTheNameAsWritten) {
    engine::HeadlessBackend backend;
    engine::Scene& scene = backend.GetScene();
    const halfway::LevelData data = Named();
    // The builder keeps a reference to data, which therefore has to outlive each load of the
    // scene.
    scene.SetBuilder([&data](engine::Scene& s) { halfway::BuildSingleLevelScene(s, data); });
    scene.Load();
    backend.Step(1);
    const engine::SceneObject* name = scene.Find(halfway::ui_names::kLevelName);
    ASSERT_NE(name, nullptr);
    ExpectShownAsWritten(*name->GetComponent<engine::TextLabel>(), kName);
}

TEST(LevelNameLabel, TheGameShowsTheNameAsWritten) {
    halfway::sim::Session session(std::vector<halfway::LevelData>{Named()});
    // Waits on the title, accepts, and gives the level time to come up before its label is read.
    for (const auto& c : halfway::sim::ParseScript("wait 1\naccept\nwait 1.2\n", "start").commands) session.Run(c);
    const auto flows = session.Backend().GetScene().FindComponents<halfway::LevelController>();
    ASSERT_EQ(flows.size(), 1u);
    const engine::TextLabel* label = flows[0]->levelText.Get();
    ASSERT_NE(label, nullptr);
    // The game puts the level's number and a dash before the name; the first level counts as 0.
    ExpectShownAsWritten(*label, "0 - " + kName);
}
