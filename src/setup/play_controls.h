#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace halfway::ui {

// Canvas units at the 1200x800 reference size.
inline constexpr float kStickSize = 220.0f;
inline constexpr float kStickMargin = 24.0f;
inline constexpr float kKnobSize = 92.0f;
inline constexpr float kStickReachUp = 300.0f;  // how far above the drawn pad a touch still takes the stick
inline constexpr float kSideSpace = kStickSize + 2.0f * kStickMargin;  // beside the board, each side
inline constexpr float kBottomBar = 64.0f;

// An on-screen stick in a bottom corner of the canvas, its knob showing the
// way it is pushed; writes the hand's stick control. Returns its object.
engine::SceneObject& MakeStick(engine::Scene& scene, engine::SceneObject& canvas, const char* name, const char* path,
                               bool left);

// Empty rectangles over each stick's corner (the right one with the undo and
// restart buttons above it), for the board to keep clear of. They stay while
// the sticks come and go, so the board does not jump when a level ends.
engine::SceneObject& MakeStickKeepClear(engine::Scene& scene, engine::SceneObject& canvas, bool left);

// The keyboard, gamepad and touch hints, on `parent`, with the ControlDisplay
// that shows the right ones. `touchButtons`: the scene has on-screen undo and
// restart buttons.
void AddControlHints(engine::Scene& scene, engine::SceneObject& parent, bool touchButtons = false);

}  // namespace halfway::ui
