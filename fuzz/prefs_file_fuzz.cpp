// Any bytes as the preferences file: the store opens (with defaults when the
// file is bad, the file moved aside), reads and saves without a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/prefs_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = [] {
        engine::Log::SetEchoToStderr(false);
        return std::filesystem::temp_directory_path() / ("halfway-prefs-fuzz-" + std::to_string(::getpid()));
    }();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / engine::PrefsStore::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::PrefsStore store = engine::PrefsStore::Open(dir);
    for (const auto& [key, type] : store.Keys()) {
        (void)type;
        store.GetInt(key);
        store.GetFloat(key);
        store.GetString(key);
    }
    store.SetInt("currentLevel", 3);
    if (!store.Save()) __builtin_trap();  // a good directory always takes a save
    engine::PrefsStore again = engine::PrefsStore::Open(dir);
    if (again.GetInt("currentLevel") != 3) __builtin_trap();  // and reads it back
    engine::Log::ClearLines();
    return 0;
}
