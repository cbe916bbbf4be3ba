/*
 * Converts floats to and from text, with the standard library's functions where it has them and
 * otherwise with fallbacks built on fmt, strtod and strtof. The fallback readers first scan for
 * the prefix the standard parser would take, then hand a copy of just that prefix to the C
 * function. The fallbacks are compiled in either case, so both can be compared in one build.
 */
#include "engine/math/float_chars.h"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The word must be given in lower case, since only the input is folded. Input that ends before the
// word does is a mismatch.
bool StartsWithNoCase(const char* first, const char* last, const char* word) {
    for (; *word != '\0'; ++word, ++first) {
        if (first == last || std::tolower(static_cast<unsigned char>(*first)) != *word) return false;
    }
    return true;
}

// End of the longest prefix of [first, last) in the general format, or
// `first` when there is none.
const char* ScanNumber(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // The longer word is tried first, or "infinity" would stop after "inf" and leave "inity"
    // unread.
    if (StartsWithNoCase(p, last, "infinity")) return p + 8;
    if (StartsWithNoCase(p, last, "inf")) return p + 3;
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        // nan(chars) is taken whole only with its closing parenthesis.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    const char* digits = p;
    while (p != last && IsDigit(*p)) ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && IsDigit(*p)) ++p;
        any = any || p != fraction;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "." and "-" are
    // no number.
    if (!any) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = q;
        while (q != last && IsDigit(*q)) ++q;
        // An exponent counts only if it has a digit. "2e+" is read as 2, with the end left at the
        // "e".
        if (q != exponent) p = q;
    }
    return p;
}

// strtod on the prefix the standard parser would take. Out of range leaves
// the value alone, as the standard one does; an underflow to a denormal or
// zero is still a result.
template <typename T, typename Convert>
std::from_chars_result Parse(const char* first, const char* last, T& value, Convert convert) {
    const char* end = ScanNumber(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // The copy supplies the terminating null and keeps the C function inside the scanned prefix.
    // For "0x1F" the scan stops after the "0", where strtod alone would read the hex number.
    const std::string text(first, end);
    // The C functions set errno on a range error but do not clear it on success, so a stale ERANGE
    // would be misread below.
    errno = 0;
    const T parsed = convert(text.c_str());
    // Underflow can set ERANGE too, so an infinite result is what marks overflow. A literal "inf"
    // sets no error and is stored as a value.
    if (errno == ERANGE && std::isinf(parsed)) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

}  // namespace

namespace fallback {

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    // fmt writes the shortest round-trip digits for a float.
    const auto size = static_cast<std::size_t>(last - first);
    const auto out = fmt::format_to_n(first, size, "{}", value);
    // out.size is the length of the whole text even when the output was cut short, so 8 characters
    // for a buffer of 5 are reported as too large.
    if (out.size > size) return {last, std::errc::value_too_large};
    return {out.out, std::errc()};
}

std::from_chars_result CharsToDouble(const char* first, const char* last, double& value) {
    return Parse(first, last, value, [](const char* text) { return std::strtod(text, nullptr); });
}

// strtof rounds once, straight to float. Going through a double could round twice and land on a
// neighbouring float.
std::from_chars_result CharsToFloat(const char* first, const char* last, float& value) {
    return Parse(first, last, value, [](const char* text) { return std::strtof(text, nullptr); });
}

}  // namespace fallback

#if defined(__cpp_lib_to_chars)

std::to_chars_result FloatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }

std::from_chars_result CharsToDouble(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

std::from_chars_result CharsToFloat(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return fallback::FloatToChars(first, last, value);
}

std::from_chars_result CharsToDouble(const char* first, const char* last, double& value) {
    return fallback::CharsToDouble(first, last, value);
}

std::from_chars_result CharsToFloat(const char* first, const char* last, float& value) {
    return fallback::CharsToFloat(first, last, value);
}

#endif

}  // namespace engine
