#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The steps of an atomic write, in the order they happen.
enum class AtomicWriteStage {
    CreateTemp,     // create a temporary file of a name no one else uses, beside <file>
    WriteTemp,      // write the contents into it
    SyncTemp,       // fsync it, so the rename can never expose a half-written file
    CloseTemp,      // close it (some file systems report write errors only here)
    Rename,         // move it over <file>
    SyncDirectory,  // fsync the directory, so the rename itself survives power loss
};

std::string_view ToString(AtomicWriteStage stage);

// Lets tests break a write at a chosen stage.
enum class AtomicWriteFault {
    None,   // carry on
    Fail,   // the OS call fails (EIO); the write cleans up as usual
    Crash,  // the process dies right here: nothing is cleaned up
};

// Called just before each stage.
using AtomicWriteHook = std::function<AtomicWriteFault(AtomicWriteStage)>;

// Replaces `path` with `contents` so that, whatever happens, the file holds
// either the old contents or the new ones, never a mix. Returns nothing on
// success, or a message naming the path and the OS error. On failure the old
// file is left as it was and the temporary file is removed.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                               const AtomicWriteHook& hook = {});

// The temporary files that writes of `path` left beside it (a crash leaves
// one; a write under way has one), oldest name first.
std::vector<std::filesystem::path> AtomicTempFiles(const std::filesystem::path& path);

}  // namespace engine
