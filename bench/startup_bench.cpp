// From process start to the first frame on screen, for the whole game: runs
// `halfway play --frames 1` as a new process each iteration and times it
// from the spawn to the line it prints once that frame is presented. Runs
// with whatever display the environment gives (SDL_VIDEODRIVER=dummy, or a
// DISPLAY such as Xvfb's).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path GameBinary() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "halfway"; }

struct Launch {
    double wallSeconds = 0;     // spawn to the printed line
    double printedSeconds = 0;  // the game's own figure, from its backend's start
    bool ok = false;
};

Launch LaunchOnce(const std::filesystem::path& prefs) {
    Launch result;
    int out[2];
    if (pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    const std::string binary = GameBinary().string();
    const std::string prefsDir = prefs.string();
    std::vector<std::string> args = {binary, "--prefs", prefsDir, "play", "--frames", "1", "--no-vsync"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return result;
    }
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    const auto shown = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.wallSeconds = std::chrono::duration<double>(shown - start).count();
    result.ok =
        std::sscanf(line.c_str(), "Ran %*d frames; first frame on screen after %lf s.", &result.printedSeconds) == 1;
    return result;
}

void BM_StartupProcessToFirstFrame(benchmark::State& state) {
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "halfway-startup-bench";
    std::filesystem::create_directories(prefs);
    double printed = 0;
    for (auto _ : state) {
        const Launch launch = LaunchOnce(prefs);
        if (!launch.ok) {
            state.SkipWithError("the game printed no first-frame line; is there a display (or SDL_VIDEODRIVER=dummy)?");
            break;
        }
        state.SetIterationTime(launch.wallSeconds);
        printed += launch.printedSeconds;
    }
    state.counters["backend_s"] = benchmark::Counter(printed, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(prefs);
}
BENCHMARK(BM_StartupProcessToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
