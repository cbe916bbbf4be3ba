#pragma once

#include <functional>
#include <string>

#include "level_format/level_data.h"

namespace engine {
class Scene;
}

namespace halfway {

// The names of the scene's UI elements, for tests and tools.
namespace ui_names {
inline constexpr const char* kLevelName = "LevelName";
inline constexpr const char* kBoardArea = "BoardArea";
inline constexpr const char* kLeftStick = "LeftStick";
inline constexpr const char* kRightStick = "RightStick";
inline constexpr const char* kKeyboardHints = "KeyboardHints";
inline constexpr const char* kGamepadHints = "GamepadHints";
inline constexpr const char* kTouchHints = "TouchHints";
inline constexpr const char* kSolved = "Solved";
}  // namespace ui_names

// One level to play on its own: the board fitted to the window, the two
// on-screen sticks, the control hints and, once solved, a prompt to play
// it again. Build it from the scene's builder, so a reload starts afresh.
struct SingleLevelOptions {
    std::string continueText = "Tap, Enter or Start to play again";
    std::function<void()> onContinue;  // unset: the level again
};
void BuildSingleLevelScene(engine::Scene& scene, const LevelData& data, const SingleLevelOptions& options = {});

}  // namespace halfway
