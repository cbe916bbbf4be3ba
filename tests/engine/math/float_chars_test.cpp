/*
 * Checks the fallback number conversions in both directions. Reading is compared with
 * std::from_chars and is compiled only where the library has it; writing is checked everywhere, by
 * reading the text back.
 */
#include "engine/math/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {
namespace {

// The standard library's own answers, where it has them, are the reference
// the hand-made fallback has to match.
#if defined(__cpp_lib_to_chars)

TEST(FloatChars, FallbackReadsWhatTheStandardReads) {
    // Besides plain numbers these hold partial and rejected ones: "1e" ends after the 1 because
    // its exponent has no digits, "0x10" reads as 0 and stops at the x, and from_chars takes no
    // leading plus or space.
    const std::string_view kInputs[] = {
        "0.25",   "-1.5", "3",     ".5",     "5.",     "1e3",      "1E-3",  "2.5e+2", "1e",        "1e+",
        "7x",     "0x10", "+1",    " 1",     "",       "-",        ".",     "inf",    "-Infinity", "nan",
        "nan(1)", "nan(", "1e999", "-1e999", "1e-320", "00012.50", "0.1.2", "12abc",  "e5",        "1.5e3.2",
    };
    for (const std::string_view in : kInputs) {
        // Both start from -7, which no input spells, so the comparison also covers whether a
        // failed read leaves the output alone.
        double mine = -7.0;
        double theirs = -7.0;
        const auto a = fallback::CharsToDouble(in.data(), in.data() + in.size(), mine);
        const auto b = std::from_chars(in.data(), in.data() + in.size(), theirs);
        EXPECT_EQ(a.ec, b.ec) << "'" << in << "'";
        EXPECT_EQ(a.ptr - in.data(), b.ptr - in.data()) << "'" << in << "'";
        // NaN is not equal to itself, so it needs its own check.
        if (std::isnan(theirs)) {
            EXPECT_TRUE(std::isnan(mine)) << "'" << in << "'";
        } else {
            EXPECT_EQ(mine, theirs) << "'" << in << "'";
        }
    }
}

#endif

TEST(FloatChars, FallbackWritesTheShortestDigitsThatReadBackExactly) {
    const float kValues[] = {0.7f, 0.1f, -2.5f, 1.0f, 0.0f, 3.4028235e38f, 1.17549435e-38f, 7.038531e-26f, 1e-45f};
    for (const float value : kValues) {
        char buf[64];
        const auto written = fallback::FloatToChars(buf, buf + sizeof buf, value);
        ASSERT_EQ(written.ec, std::errc()) << value;
        // -1 is not among the values, so a failed read cannot pass as a match.
        float back = -1.0f;
        fallback::CharsToFloat(buf, written.ptr, back);
        EXPECT_EQ(back, value) << std::string(buf, written.ptr);
    }
    char buf[64];
    const auto seven = fallback::FloatToChars(buf, buf + sizeof buf, 0.7f);
    EXPECT_EQ(std::string(buf, seven.ptr), "0.7");
    // "0.125" does not fit in two characters, which must give an error rather than cut digits.
    char small[2];
    EXPECT_EQ(fallback::FloatToChars(small, small + sizeof small, 0.125f).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace engine
