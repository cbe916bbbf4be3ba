/*
 * Turns the command line into search options, runs the generator and writes each candidate it
 * returns to a file of its own. The size, the starting level and the wanted mechanic are checked
 * before the search, so bad input costs no search time. Progress and errors go to standard error,
 * which leaves standard output with just one line for each file written.
 */
#include "app/generate_command.h"

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "level_format/level_file.h"
#include "sim/level_generator.h"

namespace halfway::app {
namespace {

// Size, starting level and mechanic stay as text here until Run checks them and puts them into the
// options.
struct GenerateArgs {
    sim::GenerateOptions options;
    std::string size = "10x8";
    std::string out = "candidates";
    std::string from;
    std::string want;
    bool quiet = false;
};

// Used both for the comment inside a level file and for the line printed about it. When the search
// was not complete the board count is only a lower bound, so 5000 boards read as "at least 5000
// boards".
std::string Summary(const sim::Candidate& c) {
    const sim::SolveMeasures& m = c.measures;
    const std::string solutions = m.optimalSolutions ? std::to_string(*m.optimalSolutions) : std::string("uncounted");
    const std::string mechanics = m.MechanicList();
    return fmt::format(
        "score {:.1f}, {} steps, {} hand switches, longest run {}, {} optimal solutions, {}{} boards, "
        "mechanics: {}",
        c.score, c.steps, m.handSwitches, m.longestRun, solutions, m.complete ? "" : "at least ", m.reachable,
        mechanics.empty() ? "none" : mechanics);
}

// Returns 2 for bad input or a file or folder that cannot be written, and 1 when the search finds
// nothing.
int Run(GenerateArgs& args) {
    int w = 0;
    int h = 0;
    char x = 0;
    std::istringstream size(args.size);
    // Reading the second number must run into the end of the text. "10x8" gives 10, 'x' and 8 with
    // nothing left; "10x8x" stops before the last letter, so eof is not set and it is refused.
    if (!(size >> w >> x >> h) || x != 'x' || w < 5 || h < 5 || w > 16 || h > 10 || !size.eof()) {
        std::cerr << "--size " << args.size << ": give WxH, from 5x5 to 16x10 (the map, walls included)\n";
        return 2;
    }
    args.options.width = w;
    args.options.height = h;
    if (!args.from.empty()) {
        LevelLoadResult loaded = LoadLevelFile(args.from);
        if (!loaded) {
            std::cerr << loaded.error << "\n";
            return 2;
        }
        args.options.from = std::move(*loaded.level);
    }
    if (!args.want.empty()) {
        // Looks for the mechanic whose key equals the given word. Without a match the option stays
        // unset, which the check below reports.
        for (std::size_t i = 0; i < sim::kMechanicCount; ++i) {
            if (args.want == sim::MechanicKey(static_cast<sim::Mechanic>(i))) {
                args.options.want = static_cast<sim::Mechanic>(i);
            }
        }
        if (!args.options.want) {
            std::cerr << "--want " << args.want
                      << ": unknown mechanic; use push_block, push_base, hold_button, toggle_button, cut, "
                         "push_cut_hand or forced_restart\n";
            return 2;
        }
    }
    if (!args.quiet) {
        // Rounds are counted from 0 here and from 1 in the message.
        args.options.onRound = [](std::size_t round, double best) {
            std::cerr << fmt::format("round {}: best score {:.1f}\n", round + 1, best);
        };
    }
    const std::vector<sim::Candidate> best = sim::Generate(args.options);
    if (best.empty()) {
        std::cerr << "no solvable candidate was found; try more rounds, another seed or a larger size\n";
        return 1;
    }
    std::error_code ec;
    // A folder that already exists is no error.
    std::filesystem::create_directories(args.out, ec);
    if (ec) {
        std::cerr << args.out << ": cannot make the folder: " << ec.message() << "\n";
        return 2;
    }
    for (std::size_t i = 0; i < best.size(); ++i) {
        // The name joins the seed and the rank: seed 7 gives candidate-7-1.level for the first.
        // Another run with that seed and folder replaces files of the same name.
        const std::filesystem::path file =
            std::filesystem::path(args.out) / fmt::format("candidate-{}-{}.level", args.options.seed, i + 1);
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << fmt::format("; A generated candidate (seed {}, number {}): {}.\n", args.options.seed, i + 1,
                              Summary(best[i]))
               << fmt::format("par: {}\n", best[i].steps) << best[i].text;
        stream.close();
        // Closing first flushes the buffered text, so a write that fails late still shows here.
        // Files written before the failure stay.
        if (!stream) {
            std::cerr << file.string() << ": cannot write the file\n";
            return 2;
        }
        std::cout << file.string() << ": " << Summary(best[i]) << "\n";
    }
    return 0;
}

// A CLI11 validator accepts by returning an empty string and refuses by returning a message. This
// one looks at the raw text, so "-3" is refused for its sign before any conversion.
CLI::Validator Positive() {
    return CLI::Validator(
        [](const std::string& value) -> std::string {
            return value.empty() || value[0] == '-' || value == "0" ? "give a whole number above 0" : "";
        },
        "", "Positive");
}

}  // namespace

// The callback shares ownership of the arguments, which the options fill in after this function
// has returned.
void AddGenerateCommand(CLI::App& app, const CommonOptions&, int& exitCode) {
    auto args = std::make_shared<GenerateArgs>();
    auto* gen = app.add_subcommand("generate", "Search for candidate levels, scored by the solver's measures");
    gen->add_option("--seed", args->options.seed, "Seed of the search; the same seed gives the same levels")
        ->capture_default_str();
    gen->add_option("--rounds", args->options.rounds, "Rounds of mutation")->capture_default_str()->check(Positive());
    gen->add_option("--population", args->options.population, "Candidates kept between rounds")
        ->capture_default_str()
        ->check(Positive());
    gen->add_option("--keep", args->options.keep, "Level files written, best first")
        ->capture_default_str()
        ->check(Positive());
    gen->add_option("--size", args->size, "The map, walls included")->type_name("WxH")->capture_default_str();
    gen->add_option("--max-states", args->options.maxStates, "Boards each candidate's search may store")
        ->type_name("N")
        ->capture_default_str()
        ->check(Positive());
    gen->add_option("--out", args->out, "Folder the level files go to")->type_name("DIR")->capture_default_str();
    gen->add_option("--from", args->from, "Start from this level instead of random boards")->type_name("LEVEL_FILE");
    gen->add_option("--want", args->want, "Favour candidates whose solution uses this mechanic")->type_name("MECHANIC");
    gen->add_flag("--quiet", args->quiet, "No progress lines on standard error");
    gen->callback([args, &exitCode] { exitCode = Run(*args); });
}

}  // namespace halfway::app
