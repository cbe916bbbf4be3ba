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

}  // namespace engine::web
