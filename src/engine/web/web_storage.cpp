// Link with -lidbfs.js: IndexedDB-backed storage is a separate JS library in
// emscripten. The glue below reaches the FS object, so the build must also
// keep emscripten's file system (it does whenever C++ touches files, as the
// preferences do; -sFORCE_FILESYSTEM=1 makes sure).
#include "engine/web/web_storage.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/log/log.h"

// Module.halfwayStorage holds the mounted path, why storage last failed, and
// a listing (path, mode, size, time) of the folder as last written back: a
// flush that finds the same listing has nothing to write.

// The macros below hold JS, which clang-format would mangle.
// clang-format off
// 0 when the mount failed at once; otherwise the load runs and ends in
// halfway_storage_done.
EM_JS(int, halfway_storage_mount, (const char* folder), {
    var s = Module.halfwayStorage = {path: UTF8ToString(folder), error: "", synced: null};
    s.describe = function(e) {
        if (typeof e === "string") return e;
        if (e && e.name && e.message) return e.name + ": " + e.message;
        if (e && e.errno !== undefined) return "file system error " + e.errno;
        return String(e);
    };
    s.listing = function() {
        var lines = [];
        var walk = function(dir) {
            FS.readdir(dir).forEach(function(name) {
                if (name === "." || name === "..") return;
                var path = dir + "/" + name;
                var st = FS.stat(path);
                lines.push(path + " " + st.mode + " " + st.size + " " + st.mtime.getTime());
                if (FS.isDir(st.mode)) walk(path);
            });
        };
        walk(s.path);
        return lines.sort().join("\n");
    };
    // IDBFS aborts the whole program when it finds no IndexedDB: look first.
    if (typeof indexedDB == "undefined" || !indexedDB) {
        s.error = "this browser offers no IndexedDB";
        return 0;
    }
    try {
        FS.mount(IDBFS, {}, s.path);
    } catch (e) {
        s.error = s.describe(e);
        return 0;
    }
    FS.syncfs(true, function(err) {
        if (err) {
            s.error = s.describe(err);
        } else {
            s.synced = s.listing();
        }
        _halfway_storage_done(err ? 0 : 1);
    });
    return 1;
});

// 0 when nothing changed since the folder was last loaded or written back;
// otherwise a write starts and ends in halfway_storage_done.
EM_JS(int, halfway_storage_flush, (), {
    var s = Module.halfwayStorage;
    var now = s.listing();
    if (now === s.synced) return 0;
    FS.syncfs(false, function(err) {
        if (err) {
            s.error = s.describe(err);
        } else {
            s.synced = now;
        }
        _halfway_storage_done(err ? 0 : 1);
    });
    return 1;
});

// 0 when the browser has no Web Locks; otherwise the request runs and ends
// in halfway_lock_event(1) once held, and halfway_lock_event(0) if a newer
// tab steals it later.
EM_JS(int, halfway_lock_claim, (const char* name), {
    if (typeof navigator === "undefined" || !navigator.locks || !navigator.locks.request) return 0;
    var l = Module.halfwayLock = Module.halfwayLock || {held: false};
    navigator.locks.request(UTF8ToString(name), {steal: true}, function(lock) {
        l.held = true;
        _halfway_lock_event(1);
        // Held for the page's life, until another tab steals it.
        return new Promise(function(resolve) { l.release = resolve; });
    }).catch(function(e) {
        if (!l.held) return;
        l.held = false;
        _halfway_lock_event(0);
    });
    return 1;
});

// Reads the mounted folder again from IndexedDB; ends in halfway_storage_reloaded.
EM_JS(void, halfway_storage_reload, (), {
    var s = Module.halfwayStorage;
    FS.syncfs(true, function(err) {
        if (err) {
            s.error = s.describe(err);
        } else {
            s.synced = s.listing();
        }
        _halfway_storage_reloaded(err ? 0 : 1);
    });
});

EM_JS(void, halfway_storage_error, (char* out, int size), {
    stringToUTF8(Module.halfwayStorage.error, out, size);
});

// clang-format on

namespace engine::web {
namespace {

enum class Stage { Unmounted, Loading, Ready, Writing, Broken };

struct Storage {
    Stage stage = Stage::Unmounted;
    std::function<void()> ready;
    bool flushAgain = false;  // asked for while a write was running
    bool reported = false;
    bool claiming = false;  // waiting for the writer lock before the first load
    std::string folder;
};

// The writer lock across tabs.
struct WriterLock {
    std::function<void()> granted;  // waits for the next grant
    std::function<void()> lost;
    bool lostUnheard = false;  // lost before anyone listened
    std::function<void(bool)> reloaded;
};

WriterLock& Lock() {
    static WriterLock lock;
    return lock;
}

// The lock is per save folder within the page's origin.
std::string LockName(const std::string& folder) { return "prefs-writer:" + folder; }

Storage& State() {
    static Storage storage;
    return storage;
}

// One line for the player's console is enough: the game plays on from memory.
void Report(const std::string& reason) {
    Storage& s = State();
    if (std::exchange(s.reported, true)) return;
    Log::Error(
        "Progress cannot be kept in this browser: {0}. The game goes on, but what it saves lasts only until "
        "the page is closed.",
        reason);
}

std::string JsError() {
    std::array<char, 512> text{};
    halfway_storage_error(text.data(), static_cast<int>(text.size()));
    return text.data();
}

void RunSoon(std::function<void()> fn) {
    if (!fn) return;
    emscripten_set_timeout(
        [](void* arg) {
            auto* f = static_cast<std::function<void()>*>(arg);
            (*f)();
            delete f;
        },
        0, new std::function<void()>(std::move(fn)));
}

void Mount(const std::string& path, std::function<void()> ready) {
    Storage& s = State();
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        s.stage = Stage::Broken;
        Report("the folder " + path + " could not be made (" + error.message() + ")");
        RunSoon(std::move(ready));
        return;
    }
    s.ready = std::move(ready);
    s.stage = Stage::Loading;
    if (!halfway_storage_mount(path.c_str())) {
        s.stage = Stage::Broken;
        Report(JsError());
        RunSoon(std::exchange(s.ready, nullptr));
    }
}

// IDBFS names entries by path, so "a/b/" and "a/b" must be one folder.
std::string MountPoint(const std::string& folder) {
    std::string path = std::filesystem::path(folder).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

void MountPersistentFolder(const std::string& folder, std::function<void()> ready) {
    Storage& s = State();
    if (s.stage != Stage::Unmounted || s.claiming) {
        Log::Error(
            "Persistent folder {0} was not mounted: one is mounted already; mount a single folder and keep "
            "everything the game saves under it.",
            folder);
        RunSoon(std::move(ready));
        return;
    }
    const std::string path = MountPoint(folder);
    s.folder = path;
    // The newest tab plays with the save: its lock is taken first, so nothing
    // is read that an older tab could still write over.
    s.claiming = true;
    Lock().granted = [path, ready = std::move(ready)]() mutable {
        State().claiming = false;
        Mount(path, std::move(ready));
    };
    if (halfway_lock_claim(LockName(path).c_str())) return;
    // No Web Locks in this browser: every tab writes, as before.
    std::exchange(Lock().granted, nullptr)();
}

void FlushPersistentFolder() {
    Storage& s = State();
    if (s.stage == Stage::Writing) {
        s.flushAgain = true;
        return;
    }
    if (s.stage != Stage::Ready) return;
    if (halfway_storage_flush()) s.stage = Stage::Writing;
}

void OnWriterLockLost(std::function<void()> lost) {
    WriterLock& lock = Lock();
    lock.lost = std::move(lost);
    if (std::exchange(lock.lostUnheard, false) && lock.lost) lock.lost();
}

void TakeWriterLockBack(std::function<void(bool ok)> done) {
    Storage& s = State();
    WriterLock& lock = Lock();
    if (s.stage == Stage::Unmounted || s.stage == Stage::Broken || lock.reloaded) {
        RunSoon([done = std::move(done)] { done(false); });
        return;
    }
    lock.reloaded = std::move(done);
    lock.granted = [] {
        // Held again: what the other tab saved is in the browser's storage.
        halfway_storage_reload();
    };
    if (!halfway_lock_claim(LockName(s.folder).c_str())) lock.granted();
}

}  // namespace engine::web

// The writer lock was granted (1) or taken by a newer tab (0).
extern "C" EMSCRIPTEN_KEEPALIVE void halfway_lock_event(int held) {
    using namespace engine::web;
    WriterLock& lock = Lock();
    if (held) {
        if (auto granted = std::exchange(lock.granted, nullptr)) granted();
        return;
    }
    if (lock.lost)
        lock.lost();
    else
        lock.lostUnheard = true;
}

// The folder was read again after taking the lock back.
extern "C" EMSCRIPTEN_KEEPALIVE void halfway_storage_reloaded(int ok) {
    using namespace engine::web;
    if (!ok) Report(JsError());
    if (auto done = std::exchange(Lock().reloaded, nullptr)) done(ok != 0);
}

// Called by the JS glue when a load or a write-back ends.
extern "C" EMSCRIPTEN_KEEPALIVE void halfway_storage_done(int ok) {
    using namespace engine::web;
    Storage& s = State();
    if (s.stage == Stage::Loading) {
        if (!ok) Report(JsError());
        s.stage = ok ? Stage::Ready : Stage::Broken;
        if (auto ready = std::exchange(s.ready, nullptr)) ready();
        return;
    }
    // A failed write leaves the listing as it was, so the next flush tries again.
    if (!ok) Report(JsError());
    s.stage = Stage::Ready;
    if (std::exchange(s.flushAgain, false)) FlushPersistentFolder();
}
