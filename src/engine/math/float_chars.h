#pragma once

#include <charconv>

namespace engine {

// std::to_chars and std::from_chars for floating point, which some standard
// libraries (the browser build's among them) have only for integers. Where
// the standard ones exist they are used; the fallbacks below behave the same.

// The shortest digits that read back as exactly `value`.
std::to_chars_result FloatToChars(char* first, char* last, float value);
// Reads the longest prefix in std::from_chars's general format (no leading
// '+' or spaces, no hex). On failure `value` is left alone.
std::from_chars_result CharsToDouble(const char* first, const char* last, double& value);
std::from_chars_result CharsToFloat(const char* first, const char* last, float& value);

namespace fallback {
// Always the hand-made versions, so tests can hold them to the standard ones.
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::from_chars_result CharsToDouble(const char* first, const char* last, double& value);
std::from_chars_result CharsToFloat(const char* first, const char* last, float& value);
}  // namespace fallback

}  // namespace engine
