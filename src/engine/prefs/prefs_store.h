#pragma once

#include "engine/prefs/atomic_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// The player's settings and progress: a flat map from key to one int, float
// or string. Changes stay in memory until Save() (or SaveIfDirty(), which the
// app calls periodically and at quit). Nothing here throws or stops the game:
// disk trouble is logged and the store carries on in memory.
class PrefsStore {
public:
    static constexpr std::string_view kFileName = "prefs.json";
    static constexpr int kFormat = 1;

    // Loads <directory>/prefs.json, creating the directory if needed. A file
    // that cannot be read is moved aside (prefs.json.corrupt, -2, ...) and the
    // store starts empty.
    static PrefsStore Open(std::filesystem::path directory);
    // Never touches the disk; Save() succeeds without writing anything.
    static PrefsStore InMemory();

    // Move-only: two stores writing one file would undo each other's saves.
    PrefsStore(PrefsStore&&) noexcept = default;
    PrefsStore& operator=(PrefsStore&&) noexcept = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool HasKey(std::string_view key) const;
    enum class Type { Int, Float, String };
    // Every key, in sorted order, with the type it holds now.
    std::vector<std::pair<std::string, Type>> Keys() const;
    // Each getter returns the fallback when the key is missing or holds another type.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string fallback = "") const;

    // A key holds one value; setting it replaces whatever type it had.
    void SetInt(std::string_view key, int value);
    // NaN and infinities cannot be stored (JSON has no spelling for them);
    // they are logged and the old value is kept.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes everything to disk atomically. Returns false and logs one line on
    // failure; the changes stay in memory and dirty, so a later save can retry.
    bool Save();
    // True when there are changes Save() has not written yet.
    bool IsDirty() const { return dirty_; }
    void SaveIfDirty();
    // Writes to disk that succeeded so far, so a backend whose disk is only a
    // cache (a browser's) can tell when to copy the file on.
    std::uint64_t WriteCount() const { return writes_; }

    // Empty for an in-memory store, including one that fell back because its
    // directory was unusable.
    const std::filesystem::path& FilePath() const { return file_; }
    bool IsPersistent() const { return !file_.empty(); }

    // Lets tests fail or crash a save at a chosen stage.
    void SetWriteHookForTesting(AtomicWriteHook hook) { write_hook_ = std::move(hook); }

private:
    static_assert(sizeof(int) == sizeof(std::int32_t), "the file stores ints as 32 bits");
    using Value = std::variant<int, float, std::string>;

    PrefsStore() = default;
    void Load();
    void Put(std::string_view key, Value value);
    std::string Serialize() const;

    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path file_;
    AtomicWriteHook write_hook_;
    bool dirty_ = false;
    std::uint64_t writes_ = 0;
};

}  // namespace engine
