#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// The one sink for everything the game and engine report. Lines go to stderr
// (unless muted) and are kept in memory so tests and tools can read them back.
class Log {
public:
    // Messages use positional fields: Log::Error("Sound {0} not found.", name).
    template <typename... Args>
    static void Info(std::string_view format, Args&&... args) {
        Write(LogLevel::Info, Format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(std::string_view format, Args&&... args) {
        Write(LogLevel::Error, Format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string text);

    static const std::vector<LogLine>& Lines();
    static void ClearLines();
    // Keeps at most this many lines in memory (oldest dropped first).
    static void SetMemoryLimit(std::size_t lines);

    // Stops echoing to stderr (lines are still kept); returns the old setting.
    static bool SetEchoToStderr(bool echo);

    // Extra observer, e.g. an on-screen console; pass nullptr to remove.
    static void SetObserver(std::function<void(const LogLine&)> observer);

private:
    template <typename... Args>
    static std::string Format(std::string_view format, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(format);
        } else {
            try {
                return fmt::format(fmt::runtime(format), std::forward<Args>(args)...);
            } catch (const fmt::format_error&) {
                // A malformed pattern must never take the game down with it.
                return std::string(format);
            }
        }
    }
};

}  // namespace engine
