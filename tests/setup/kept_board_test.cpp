// The game painted with the still board kept as one picture looks as it does
// painted tile by tile, frame after frame, while a hand walks and stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/quiet_log.h"
#include "engine/render/scene_renderer.h"
#include "engine/sdl/offscreen_canvas.h"
#include "engine/sdl/sdl_painter.h"
#include "engine/ui/text_label.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;

int Byte(float channel) { return static_cast<int>(std::lround(channel * 255.0f)); }

// The largest difference in a channel, and the pixels off by more than two steps.
std::pair<int, int> Difference(const engine::OffscreenCanvas& a, const engine::OffscreenCanvas& b) {
    int most = 0;
    int off = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const engine::Color p = a.Pixel(x, y);
            const engine::Color q = b.Pixel(x, y);
            const int d = std::max(
                {std::abs(Byte(p.r) - Byte(q.r)), std::abs(Byte(p.g) - Byte(q.g)), std::abs(Byte(p.b) - Byte(q.b))});
            most = std::max(most, d);
            off += d > 2;
        }
    }
    return {most, off};
}

TEST(KeptBoard, PaintsTheGameAsTileByTileDoes) {
    test::QuietLog quiet;
    const auto level = halfway::LoadLevelFile(HALFWAY_SOURCE_DIR "/levels/23-meet.level");
    ASSERT_TRUE(level) << level.error;
    // No font: text is left out of both alike.
    engine::OffscreenCanvas kept(kWidth, kHeight, HALFWAY_SOURCE_DIR "/assets", nullptr);
    engine::OffscreenCanvas tiles(kWidth, kHeight, HALFWAY_SOURCE_DIR "/assets", nullptr);
    tiles.Painter().SetKeepsGroups(false);
    engine::TextLayouter::SetDefault(kept.Layouter());
    halfway::sim::SessionOptions options;
    options.screenSize = engine::Vec2{kWidth, kHeight};
    halfway::sim::Session game(std::vector<halfway::LevelData>{*level.level}, options);
    const auto run = [&game](const std::string& text) {
        for (const auto& c : halfway::sim::ParseScript(text, "kept-board").commands) game.Run(c);
    };
    run("wait 1\naccept\nwait 1.2");
    engine::DrawList list;
    // Still, then walking right and held against whatever stops the hand.
    const struct {
        int frames;
        const char* input;
    } kStretches[] = {{20, nullptr}, {40, "stick left 1 0"}, {30, "stick left 0 0"}};
    for (const auto& stretch : kStretches) {
        if (stretch.input) run(stretch.input);
        for (int frame = 0; frame < stretch.frames; ++frame) {
            game.Backend().Step();
            engine::BuildDrawList(game.Backend().GetScene(), list);
            kept.Paint(list);
            tiles.Paint(list);
        }
        const auto [most, off] = Difference(kept, tiles);
        SCOPED_TRACE(stretch.input ? stretch.input : "still");
        // Where the picture is opaque (the floor) it is exact; pixels of the
        // board's see-through edge round by a step or two.
        EXPECT_LE(most, 4);
        EXPECT_LE(off, 20);
    }
    EXPECT_GE(kept.Painter().GroupPicturesPainted(), 1u);
    EXPECT_LE(kept.Painter().GroupPicturesPainted(), 12u) << "a picture for every few frames is no saving";
    engine::TextLayouter::SetDefault(nullptr);
}

}  // namespace
