#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/prefs/atomic_file.h"
#include "engine/prefs/store_lock.h"

namespace engine {

// The player's settings and progress: a flat map from key to one int, float
// or string. Changes stay in memory until Save() (or SaveIfDirty(), which the
// app calls periodically and at quit). Nothing here throws or stops the game:
// disk trouble is logged and the store carries on in memory.
//
// One writer: the store that opens a folder first holds its lock and is the
// only one that writes there; a second copy on the same folder reads the file
// and writes nothing, so what it holds can never overwrite newer progress.
class PrefsStore {
public:
    static constexpr std::string_view kFileName = "prefs.json";
    static constexpr int kFormat = 1;
    // A settings file is a few hundred bytes; anything past this is not one.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    enum class Access {
        Writer,          // saves go to the file (or, for an in-memory store, nowhere)
        ReadOnlyFolder,  // the folder cannot be written: the file was read, nothing is saved
        OtherWriter,     // another copy holds the folder: the file was read, nothing is saved
    };

    // Loads <directory>/prefs.json, creating the directory if needed. A file
    // that cannot be used (unreadable, not a regular file, over kMaxFileBytes,
    // not a settings file) is moved aside (prefs.json.corrupt, -2, ...) and
    // the store starts empty.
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
    // The value under `key` when it is of that type and within [min, max];
    // nothing when the key is missing, and nothing plus one log line naming
    // the key (once per key) when it holds anything else.
    std::optional<int> CheckedInt(std::string_view key, int min, int max) const;
    std::optional<float> CheckedFloat(std::string_view key, float min, float max) const;

    // A key holds one value; setting it replaces whatever type it had.
    void SetInt(std::string_view key, int value);
    // NaN and infinities cannot be stored (JSON has no spelling for them);
    // they are logged and the old value is kept.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes everything to disk atomically when something changed since the
    // last write; an unchanged store costs no disk work. Returns false and
    // logs one line on failure; the changes stay in memory and dirty, so a
    // later save can retry. A store that is not the writer saves nothing and
    // returns false.
    bool Save();
    // True when there are changes Save() has not written yet.
    bool IsDirty() const { return dirty_; }
    // Writes at once, deferring or not.
    void SaveIfDirty();
    // While deferring, Save() only notes that a write is due and returns
    // true; WriteDeferred() does it. A backend whose frames must stay short
    // (a browser's, whose file is only a cache until it is copied on) so
    // moves the write out of the frame that asked for it.
    void DeferSaves(bool on) { deferSaves_ = on; }
    bool SaveDue() const { return saveDue_; }
    void WriteDeferred();
    // Writes to disk that succeeded so far, so a backend whose disk is only a
    // cache (a browser's) can tell when to copy the file on.
    std::uint64_t WriteCount() const { return writes_; }

    // Empty for an in-memory store, including one that fell back because its
    // directory was unusable.
    const std::filesystem::path& FilePath() const { return file_; }
    bool IsPersistent() const { return !file_.empty(); }

    Access GetAccess() const { return access_; }
    bool Writes() const { return access_ == Access::Writer; }
    // Another copy has taken the store over (a newer browser tab): from now
    // on nothing is written. Whatever is unsaved stays in memory only.
    void YieldToOtherWriter();
    // Becomes the writer again: takes the folder's lock if it can, then reads
    // the file afresh, dropping what memory held. False (and nothing changes)
    // while another copy still holds the folder or it cannot be written.
    bool TakeOver();
    // Counts the times TakeOver replaced the contents, so the game can tell
    // that what it read earlier is stale.
    std::uint64_t Generation() const { return generation_; }
    // The player asks to play on here ("play here"). A backend whose writer
    // lock is not the folder's (a browser's) takes it in its own way and
    // then calls TakeOver; elsewhere TakeOver runs at once.
    void RequestTakeOver();
    void SetTakeOverHandler(std::function<void()> handler) { take_over_ = std::move(handler); }

    // Lets tests fail or crash a save at a chosen stage.
    void SetWriteHookForTesting(AtomicWriteHook hook) { write_hook_ = std::move(hook); }

private:
    static_assert(sizeof(int) == sizeof(std::int32_t), "the file stores ints as 32 bits");
    using Value = std::variant<int, float, std::string>;

    PrefsStore() = default;
    void Load();
    void Put(std::string_view key, Value value);
    std::string Serialize() const;
    // What Save() does when it does not defer.
    bool Write();
    void ReportBadValue(std::string_view key, std::string_view wanted) const;

    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path file_;
    AtomicWriteHook write_hook_;
    std::function<void()> take_over_;
    StoreLock lock_;
    Access access_ = Access::Writer;
    bool dirty_ = false;
    bool deferSaves_ = false;
    bool saveDue_ = false;  // a deferred Save() not yet written
    std::uint64_t writes_ = 0;
    std::uint64_t generation_ = 0;
    // Keys whose bad values were logged already: one line each.
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
