/*
 * Mounts a folder backed by IndexedDB and copies files between the two. Both copies run
 * asynchronously, so the mount reports back through a heap-allocated callback.
 */
#include "engine/web/pending_services.h"

#include <emscripten.h>

#include <cstdint>

namespace engine::web {
namespace {

void RunReady(void* ready) {
    // Takes ownership of the callback allocated in MountPersistentFolder, so it must run once per
    // mount.
    std::unique_ptr<std::function<void()>> call(static_cast<std::function<void()>*>(ready));
    if (*call) (*call)();
}

// clang-format off
EM_JS(void, halfway_mount_idb, (const char* folder, int done, void* arg), {
    const path = UTF8ToString(folder);
    try { FS.mkdir(path); } catch (e) {}
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(err) {
        if (err) console.warn("Saved progress could not be read: " + err);
        // Runs after a failed read too, so the caller is not left waiting.
        wasmTable.get(done)(arg);
    });
});

EM_JS(void, halfway_flush_idb, (), {
    FS.syncfs(false, function(err) {
        if (err) console.warn("Progress could not be saved: " + err);
    });
});
// clang-format on

}  // namespace

void MountPersistentFolder(const std::string& folder, std::function<void()> ready) {
    // In WebAssembly a function pointer is an index into wasmTable.
    halfway_mount_idb(folder.c_str(), static_cast<int>(reinterpret_cast<std::intptr_t>(&RunReady)),
                      new std::function<void()>(std::move(ready)));
}

void FlushPersistentFolder() { halfway_flush_idb(); }

}  // namespace engine::web
