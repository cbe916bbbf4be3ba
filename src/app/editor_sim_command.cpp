// `halfway sim --editor [LEVEL_FILE] SCRIPT_FILE`: an editor session from a
// script, ending with the editor's state as one JSON line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "editor/editor_script.h"
#include "editor/level_storage.h"

namespace halfway::app {

int RunEditorSim(const CommonOptions&, const SimOptions& options) {
    constexpr int kBadInput = 2;
    if (options.game || options.files.empty() || options.files.size() > 2) {
        std::fprintf(stderr, "sim --editor takes [LEVEL_FILE] SCRIPT_FILE\n");
        return kBadInput;
    }
    const std::string scriptFile = options.files.back();
    editor::EditorSession session;
    if (options.files.size() == 2) {
        session.file = options.files[0];
        // A file that is not there yet is a new level, saved there by `save`.
        std::error_code ec;
        if (std::filesystem::exists(session.file, ec)) {
            editor::LoadedDocument loaded = editor::LoadLevelDocument(session.file);
            if (!loaded.doc) {
                std::fprintf(stderr, "%s\n", loaded.error.c_str());
                return kBadInput;
            }
            session.Editor().Reset(std::move(*loaded.doc));
        }
    }
    std::ifstream in(scriptFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "%s:1:1: cannot read the script file\n", scriptFile.c_str());
        return kBadInput;
    }
    std::string out;
    const std::string error = session.Run(text.str(), scriptFile, out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kBadInput;
    }
    std::printf("%s\n", session.StateLine().c_str());
    return 0;
}

}  // namespace halfway::app
