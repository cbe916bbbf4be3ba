#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/commands.h"
#include "scene/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace halfway::app {
namespace {

constexpr int kBadInput = 2;

bool ReadAll(std::istream& in, std::string& out) {
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

}  // namespace

int RunSim(const CommonOptions& common, const SimOptions& options) {
    const LevelLoadResult level = LoadLevelFile(options.levelFile);
    if (!level) {
        std::fprintf(stderr, "%s\n", level.error.c_str());
        return kBadInput;
    }

    std::string scriptText;
    std::string scriptName = options.scriptFile.empty() ? "<stdin>" : options.scriptFile;
    if (options.scriptFile.empty()) {
        ReadAll(std::cin, scriptText);
    } else {
        std::ifstream file(options.scriptFile, std::ios::binary);
        if (!file || !ReadAll(file, scriptText)) {
            std::fprintf(stderr, "%s:1:1: cannot read the script file\n", scriptName.c_str());
            return kBadInput;
        }
    }
    const sim::ScriptParse script = sim::ParseScript(scriptText, scriptName);
    if (!script) {
        std::fprintf(stderr, "%s\n", script.error.c_str());
        return kBadInput;
    }

    sim::SessionOptions sessionOptions;
    sessionOptions.frameTime = options.frameTime;
    if (!common.prefsDir.empty()) sessionOptions.prefsFolder = common.prefsDir;
    sim::Session session(*level.level, sessionOptions);
    bool dumpedLast = false;
    for (const sim::Command& c : script.commands) {
        const std::string out = session.Run(c);
        dumpedLast = c.kind == sim::Command::Kind::Dump;
        if (!out.empty()) std::printf("%s\n", out.c_str());
    }
    if (!dumpedLast) std::printf("%s\n", session.DumpState().c_str());
    return 0;
}

void AddSimCommand(CLI::App& app, const CommonOptions& common, SimOptions& options, int& exitCode) {
    auto* sim = app.add_subcommand("sim", "Run one level headless from a script of timed inputs (docs/sim.md)");
    sim->add_option("level", options.levelFile, "The level file")->required();
    sim->add_option("script", options.scriptFile, "The script (standard input when left out)");
    sim->add_option("--dt", options.frameTime, "Seconds per frame")->check(CLI::Range(0.0001f, 1.0f));
    sim->callback([&common, &options, &exitCode] { exitCode = RunSim(common, options); });
}

}  // namespace halfway::app
