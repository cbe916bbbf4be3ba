/*
 * Converts both ways between level files and share codes, one way per run. Decoding takes a single
 * code and parses the text it holds before printing; encoding loads each file in turn and prints
 * its code. Messages go to standard error, so standard output carries only results.
 */
#include "app/level_code_command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "editor/level_code.h"
#include "level_format/level_file.h"

namespace halfway::app {
namespace {

constexpr int kBadInput = 2;

struct LevelCodeArgs {
    std::vector<std::string> files;
    std::string decode;
    bool decoding = false;
};

int Run(const LevelCodeArgs& args) {
    if (args.decoding) {
        if (!args.files.empty()) {
            std::fprintf(stderr, "level-code --decode takes one code and no level files\n");
            return kBadInput;
        }
        const editor::DecodeResult text = editor::DecodeLevelText(args.decode);
        if (!text) {
            std::fprintf(stderr, "level code: %s\n", text.error.c_str());
            return kBadInput;
        }
        // Only a code that holds a level is printed.
        const LevelLoadResult level = ParseLevel(text.text, "level code");
        if (!level) {
            std::fprintf(stderr, "%s\n", level.error.c_str());
            return kBadInput;
        }
        // Written by length, exactly as decoded, with no line break added.
        std::fwrite(text.text.data(), 1, text.text.size(), stdout);
        return 0;
    }
    if (args.files.empty()) {
        std::fprintf(stderr, "level-code needs level files, or --decode CODE\n");
        return kBadInput;
    }
    // A refused file does not stop the rest. With the second of three files bad, two codes are
    // printed and the result is still 2.
    int rc = 0;
    for (const std::string& file : args.files) {
        const LevelLoadResult level = LoadLevelFile(file);
        if (!level) {
            std::fprintf(stderr, "%s\n", level.error.c_str());
            rc = kBadInput;
            continue;
        }
        std::printf("%s\n", editor::EncodeLevel(*level.level).c_str());
    }
    return rc;
}

}  // namespace

void AddLevelCodeCommand(CLI::App& app, const CommonOptions&, int& exitCode) {
    auto args = std::make_shared<LevelCodeArgs>();
    auto* cmd = app.add_subcommand("level-code", "Print the share code of each level, or the level a code holds");
    cmd->add_option("levels", args->files, "Level files")->type_name("LEVEL_FILE");
    auto* decode = cmd->add_option("--decode", args->decode, "Print the level text of this code")->type_name("CODE");
    cmd->callback([args, decode, &exitCode] {
        // Counts uses of the option instead of testing the text, so an empty code still goes to
        // the decoder and isn't taken for a missing option.
        args->decoding = decode->count() > 0;
        exitCode = Run(*args);
    });
}

}  // namespace halfway::app
