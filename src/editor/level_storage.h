#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "editor/document.h"

namespace halfway::editor {

// An ordinary level file, written atomically: a crash while saving keeps the
// file that was there. Returns the reason it could not be written.
std::optional<std::string> SaveLevelFile(const Document& doc, const std::filesystem::path& path);

// A level file as a document, or the file reader's message. A file the
// reader refuses only for how its map and keys agree (one saved halfway
// through) still opens, with the reader's message in `unfinished`.
struct LoadedDocument {
    std::optional<Document> doc;
    std::string error;
    std::string unfinished;
};
LoadedDocument LoadLevelDocument(const std::filesystem::path& path);

// The level being edited, kept beside the preferences as it changes, so that
// nothing is lost when the game closes; it may be a level the reader still
// refuses, so it is kept as the document itself.
struct Autosave {
    Document doc;
    std::string file;  // the level file it was opened from or saved to; empty: none yet
};
std::string AutosaveJson(const Autosave& save);
// Any text gives an autosave or the reason it was refused.
std::optional<Autosave> ParseAutosave(std::string_view json, std::string& error);

std::filesystem::path AutosavePath(const std::filesystem::path& prefsFolder);
// "my levels", beside the preferences.
std::filesystem::path MyLevelsFolder(const std::filesystem::path& prefsFolder);

std::optional<std::string> WriteAutosave(const Autosave& save, const std::filesystem::path& prefsFolder);
// The autosave of the last session; none when there is none. A damaged one
// is moved aside (never over an earlier one) and reported in `error`.
std::optional<Autosave> ReadAutosave(const std::filesystem::path& prefsFolder, std::string& error);

}  // namespace halfway::editor
