#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"

namespace test {

// Keeps expected error lines out of the test output and gives the test the
// lines logged since it began.
class QuietLog {
public:
    QuietLog() : echo_(engine::Log::SetEchoToStderr(false)) { engine::Log::ClearLines(); }
    ~QuietLog() { engine::Log::SetEchoToStderr(echo_); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& l : engine::Log::Lines()) out.push_back(l.text);
        return out;
    }

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& l : engine::Log::Lines()) {
            if (l.level == engine::LogLevel::Error) out.push_back(l.text);
        }
        return out;
    }

private:
    bool echo_;
};

}  // namespace test
