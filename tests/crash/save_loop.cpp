// A stand-in for the game that does nothing but save, for the kill-while-saving
// and full-disk scripts beside it.
//
//   halfway_save_loop DIR MIN     checks the store in DIR, then saves forever,
//                                 printing "stage NAME" as each step of a save
//                                 begins and "saved N" once it is done
//   halfway_save_loop DIR --fill  on a nearly full disk: a save too big to fit
//                                 fails, the old file stays, a small one works
//
// Each save writes the same number n into several keys and a payload derived
// from it, so a file that mixed two saves would show. Exit codes: 0 fine,
// 2 bad arguments, 3 the file was unreadable (moved aside), 4 the keys
// disagree, 5 a save reported done was lost, 6 the full-disk check failed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

// Big enough that writing it takes a while.
constexpr std::size_t kPayload = 16384;

std::string Payload(int n, std::size_t size) {
    const std::string unit = std::to_string(n) + ";";
    std::string out;
    while (out.size() < size) out += unit;
    return out;
}

bool HasMovedAsideFile(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().filename().string().find(".corrupt") != std::string::npos) return true;
    }
    return false;
}

// The number the store holds, or an exit code when it is not a clean save.
int Check(const engine::PrefsStore& store, const fs::path& dir, int& n) {
    if (HasMovedAsideFile(dir)) {
        std::fprintf(stderr, "the settings file was unreadable and moved aside\n");
        return 3;
    }
    n = store.GetInt("currentLevel", 0);
    const std::string payload = store.GetString("payload");
    const bool agree = store.GetInt("check", 0) == n && store.GetInt("lbt_0", 0) == n &&
                       payload == (n == 0 ? "" : Payload(n, payload.size())) && (n == 0 || !payload.empty());
    if (!agree) {
        std::fprintf(stderr, "the saved keys disagree: currentLevel %d, check %d, lbt_0 %d\n", n,
                     store.GetInt("check", 0), store.GetInt("lbt_0", 0));
        return 4;
    }
    return 0;
}

void Put(engine::PrefsStore& store, int n, std::size_t payload) {
    store.SetInt("currentLevel", n);
    store.SetString("payload", Payload(n, payload));
    store.SetInt("check", n);
    store.SetInt("lbt_0", n);
}

int SaveForever(const fs::path& dir, int min) {
    engine::PrefsStore store = engine::PrefsStore::Open(dir);
    int n = 0;
    if (const int bad = Check(store, dir, n)) return bad;
    if (n < min) {
        std::fprintf(stderr, "a save reported done was lost: the file holds %d, %d was saved\n", n, min);
        return 5;
    }
    // The killer counts these lines, so its kills land inside every step of a
    // save, not mostly in the serializing before it.
    store.SetWriteHookForTesting([](engine::AtomicWriteStage stage) {
        std::printf("stage %s\n", std::string(engine::ToString(stage)).c_str());
        std::fflush(stdout);
        return engine::AtomicWriteFault::None;
    });
    for (;;) {
        Put(store, ++n, kPayload);
        if (!store.Save()) return 6;
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
}

int FillCheck(const fs::path& dir) {
    engine::PrefsStore store = engine::PrefsStore::Open(dir);
    int n = 0;
    if (const int bad = Check(store, dir, n)) return bad;
    const std::string before = engine::PrefsStore::Open(dir).GetString("payload");

    Put(store, n + 1, 1 << 20);  // far more than the disk has left
    if (store.Save()) {
        std::fprintf(stderr, "a save that cannot fit reported success\n");
        return 6;
    }
    engine::PrefsStore reread = engine::PrefsStore::Open(dir);
    if (reread.GetInt("currentLevel") != n || reread.GetString("payload") != before) {
        std::fprintf(stderr, "the failed save changed the file\n");
        return 6;
    }
    if (!engine::AtomicTempFiles(dir / engine::PrefsStore::kFileName).empty()) {
        std::fprintf(stderr, "the failed save left its temporary file, taking the space\n");
        return 6;
    }
    // The store carries on in memory; once the change is small again it saves.
    Put(store, n + 2, 16);
    if (!store.Save() || engine::PrefsStore::Open(dir).GetInt("currentLevel") != n + 2) {
        std::fprintf(stderr, "a small save after the failed one did not land\n");
        return 6;
    }
    std::printf("full disk: the big save failed, the old file stayed, a small save after it landed\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DIR MIN | DIR --fill\n", argv[0]);
        return 2;
    }
    engine::Log::SetEchoToStderr(std::getenv("SAVE_LOOP_VERBOSE") != nullptr);
    const fs::path dir = argv[1];
    const std::string_view mode = argv[2];
    if (mode == "--fill") return FillCheck(dir);
    return SaveForever(dir, std::atoi(argv[2]));
}
