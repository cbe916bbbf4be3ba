/*
 * Checks the font search against the fonts installed on the machine: the automatic choice must
 * really hold Chinese glyphs, a given path is taken or refused with a reason, and a failed search
 * tells the user what to install. The last case swaps fontconfig's process-wide configuration for
 * an empty one, so it has to put the old one back.
 */
#include "engine/sdl/font_finder.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "canvas_helpers.h"

namespace engine {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

TEST(FontFinder, FindsAFaceThatCoversChinese) {
    const FontSearch search = FindFont("");
    ASSERT_TRUE(search.font) << search.error;
    EXPECT_TRUE(std::filesystem::is_regular_file(search.font->path));

    ASSERT_EQ(TTF_Init(), 0);
    // The face index matters because one font file can be a collection of several faces.
    TTF_Font* font = TTF_OpenFontIndex(search.font->path.c_str(), 20, search.font->faceIndex);
    ASSERT_NE(font, nullptr);
    for (Uint32 code : {U'谢', U'游', U'玩', U'中', U'A', U'z'}) EXPECT_TRUE(TTF_GlyphIsProvided32(font, code)) << code;
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(FontFinder, TakesAWorkingOverrideAndExplainsABadOne) {
    const FontSearch found = FindFont("");
    ASSERT_TRUE(found.font);
    // Feeding back a path just found gives an override known to work on whatever machine runs the
    // test.
    const FontSearch chosen = FindFont(found.font->path.string());
    ASSERT_TRUE(chosen.font) << chosen.error;
    EXPECT_EQ(chosen.font->path, found.font->path);

    const std::string missing = (test::kAssets / "no-such-font.ttf").string();
    const std::string notAFont = (test::kAssets / "shapes/arrow.svg").string();
    const struct {
        std::string path;
        const char* why;
    } cases[] = {{missing, "does not exist"}, {notAFont, "could not be opened"}};
    for (const auto& c : cases) {
        const FontSearch search = FindFont(c.path);
        EXPECT_FALSE(search.font) << c.path;
        EXPECT_THAT(search.error, AllOf(HasSubstr(c.path), HasSubstr(c.why), HasSubstr("--font"))) << c.path;
    }
}

// A machine without the font must be told which package brings it.
TEST(FontFinder, NamesThePackageToInstallWhenNoFontCoversChinese) {
    ASSERT_TRUE(FindFont("").font);  // fontconfig is running from here on
    FcConfig* system = FcConfigGetCurrent();
    // Making another configuration current drops fontconfig's hold on the old one; this extra
    // reference keeps it alive until it is restored.
    FcConfigReference(system);
    FcConfig* empty = FcConfigCreate();
    ASSERT_TRUE(FcConfigSetCurrent(empty));
    // Gives up only the creator's reference; the configuration stays alive while it is current.
    FcConfigDestroy(empty);

    const FontSearch search = FindFont("");

    // Restored before the checks, so a failing one cannot leave later tests without fonts. The
    // destroy below releases the extra reference taken above.
    FcConfigSetCurrent(system);
    FcConfigDestroy(system);
    EXPECT_FALSE(search.font);
    EXPECT_EQ(search.error,
              "No font covering Chinese was found; install it with: sudo apt-get install fonts-wqy-microhei (or pass "
              "--font FILE)");
    EXPECT_TRUE(FindFont("").font);
}

}  // namespace
}  // namespace engine
