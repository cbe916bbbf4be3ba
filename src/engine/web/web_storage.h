#pragma once

#include <functional>
#include <string>

namespace engine::web {

// Mounts browser-persistent storage (IndexedDB, emscripten's IDBFS) at
// `folder` (created if needed), loads what it holds, then calls `ready` (once,
// also on failure, after logging why), always after this returns, from the
// browser's event loop. Files written under the folder live in memory until
// FlushPersistentFolder(); when the browser keeps nothing, the game goes on
// with them in memory only.
void MountPersistentFolder(const std::string& folder, std::function<void()> ready);

// Writes the folder back to persistent storage; cheap to call when nothing
// changed; never overlaps two syncs (asked while one runs, one more follows
// it). Does nothing before the folder has loaded, or when it could not load.
void FlushPersistentFolder();

// One writer across the browser's tabs. MountPersistentFolder first takes
// the save's lock (the Web Locks API), from an older tab if one holds it:
// the newest tab plays with the save. `lost` runs, from the browser's event
// loop, when a newer tab takes the lock from this one (at once, if that
// happened before it was set). A browser without Web Locks gives no lock and
// every tab writes, as before.
void OnWriterLockLost(std::function<void()> lost);
// Takes the lock back from the tab that holds it, reads the folder afresh
// from the browser's storage, then calls `done` (with false when that read
// failed and the folder is as it was).
void TakeWriterLockBack(std::function<void(bool ok)> done);

}  // namespace engine::web
