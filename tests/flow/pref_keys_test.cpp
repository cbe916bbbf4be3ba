// The stored keys are the save format: the header names each once, and the
// player-facing list in docs/saves.md must name exactly the same set.
#include "common/pref_keys.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "common/files.h"

namespace {

namespace keys = halfway::prefkeys;

// The backticked names in the first column of the Keys table; a per-level
// key is written as its prefix and "N" (`lbt_N`).
std::set<std::string> DocumentedKeys() {
    const std::string doc = test::Slurp(HALFWAY_SOURCE_DIR "/docs/saves.md");
    const std::size_t table = doc.find("| Key |");
    EXPECT_NE(table, std::string::npos) << "docs/saves.md has no Keys table";
    std::set<std::string> found;
    const std::regex row(R"(\n\| ([^|]*) \|)");
    const std::regex name("`([^`]+)`");
    const std::string rest = doc.substr(table == std::string::npos ? 0 : table);
    for (auto r = std::sregex_iterator(rest.begin(), rest.end(), row); r != std::sregex_iterator(); ++r) {
        const std::string cell = (*r)[1];
        // A per-level key comes first in its row, then examples of it.
        for (auto n = std::sregex_iterator(cell.begin(), cell.end(), name); n != std::sregex_iterator(); ++n) {
            const std::string key = (*n)[1];
            if (key.size() > 2 && key.ends_with("_N")) {
                found.insert(key.substr(0, key.size() - 1));
                break;
            }
            found.insert(key);
        }
    }
    return found;
}

TEST(PrefKeys, DocsNameEveryKeyAndNoOther) {
    std::set<std::string> header;
    for (std::string_view k : keys::kFixed) header.insert(std::string(k));
    for (std::string_view p : keys::kPrefixes) header.insert(std::string(p));
    EXPECT_EQ(DocumentedKeys(), header);
}

TEST(PrefKeys, PerLevelKeysAreThePrefixAndTheDecimalIndex) {
    EXPECT_EQ(keys::LevelBestTime(0), "lbt_0");
    EXPECT_EQ(keys::LevelBestTime(12), "lbt_12");
    EXPECT_EQ(keys::LevelBestMoves(12), "lbm_12");
}

}  // namespace
