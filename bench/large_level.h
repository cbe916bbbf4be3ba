// A board as large as a level file allows, for the benches.
#pragma once

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace bench {

// The largest board a file allows, 64 by 64, with about a thousand walls and
// blocks; the hands face each other along a clear corridor through the middle.
inline std::string Level64() {
    constexpr int kSide = 64;
    constexpr int kCorridor = 31;
    std::vector<std::string> rows(kSide, std::string(kSide, '.'));
    auto at = [&](int x, int y) -> char& {
        return rows[static_cast<std::size_t>(kSide - 1 - y)][static_cast<std::size_t>(x)];
    };
    for (int i = 0; i < kSide; ++i) at(i, 0) = at(i, kSide - 1) = at(0, i) = at(kSide - 1, i) = '#';
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cell(1, kSide - 2);
    for (int scattered = 0; scattered < 748;) {
        const int x = cell(rng);
        const int y = cell(rng);
        if (std::abs(y - kCorridor) <= 1 || at(x, y) != '.') continue;
        at(x, y) = scattered % 3 == 0 ? 'B' : '#';
        ++scattered;
    }
    at(1, kCorridor) = 'L';
    at(kSide - 2, kCorridor) = 'R';
    std::string text = "name: large\nleft: right 40\nright: left 40\nmap:\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

}  // namespace bench
