/*
 * Passes log lines to stderr, an observer and a bounded list in memory, in that order, all from
 * one shared state that takes no lock.
 */
#include "engine/log/log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    std::size_t limit = 10000;
    bool echo = true;
    std::function<void(const LogLine&)> observer;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string text) {
    LogState& s = State();
    if (s.echo) {
        std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "error: " : "", text.c_str());
    }
    LogLine line{level, std::move(text)};
    if (s.observer) s.observer(line);
    // With a limit of 0 and an empty list, the erase below would run past the end.
    if (s.limit == 0) return;
    // Leaves room for one more line. If the limit was lowered to 4 while 10 lines were held, 7 go
    // and the push makes 4.
    if (s.lines.size() >= s.limit)
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<long>(s.lines.size() - s.limit + 1));
    s.lines.push_back(std::move(line));
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }
void Log::ClearLines() { State().lines.clear(); }
void Log::SetMemoryLimit(std::size_t lines) { State().limit = lines; }

bool Log::SetEchoToStderr(bool echo) {
    const bool old = State().echo;
    State().echo = echo;
    return old;
}

void Log::SetObserver(std::function<void(const LogLine&)> observer) { State().observer = std::move(observer); }

}  // namespace engine
