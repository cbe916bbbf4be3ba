// Checking a level list of 10,000 and of 100,000 entries, each naming its
// own empty file. The check looks every file up once, so ten times the
// entries should cost about ten times as much; compare the two in one run
// (a check that compared each entry with every earlier one cost a hundred).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "level_format/level_list.h"

namespace {

namespace fs = std::filesystem;

// The folder of files and the list's text for `entries` entries, made once.
struct ListFixture {
    fs::path folder;
    std::string text;

    explicit ListFixture(int entries) {
        std::string pattern = (fs::temp_directory_path() / "halfway-list-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
        folder = pattern;
        for (int i = 0; i < entries; ++i) {
            const std::string name = std::to_string(i) + ".level";
            ::close(::open((folder / name).c_str(), O_CREAT | O_WRONLY, 0644));
            text += name + "\n";
        }
    }
    ~ListFixture() { fs::remove_all(folder); }
};

void BM_LevelListCheck(benchmark::State& state) {
    const ListFixture list(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const halfway::LevelListResult result = halfway::ParseLevelList(list.text, "levels.txt", list.folder);
        if (!result) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.levels.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LevelListCheck)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
