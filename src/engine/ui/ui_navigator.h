#pragma once

#include <functional>
#include <string_view>

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace engine {

class Selectable;

// Drives the EventSystem's selection from the keyboard and gamepads: the
// arrows, the d-pad and the left stick move it (one step per press; a held
// direction repeats), Enter, Space, keypad Enter or the pad's South submit,
// Escape or the pad's East cancel. One per scene, usually on the canvas.
//
// It acts only while the selection is alive and active, so a menu that hides
// itself with its selection inside goes quiet.
class UiNavigator : public Component {
public:
    static constexpr std::string_view kTypeName = "UiNavigator";

    // Seconds a direction is held before it repeats, and between repeats.
    float repeatDelay = 0.4f;
    float repeatInterval = 0.12f;
    std::function<void()> cancel;

protected:
    void Update() override;

private:
    enum Direction { Up, Down, Left, Right, Count, None = Count };

    Selectable* LiveSelection() const;
    // The direction a control started pushing this frame, if any.
    Direction NewlyPressed() const;
    bool IsHeld(Direction direction) const;
    // The step to take this frame, if any, counting repeats.
    Direction StepThisFrame();

    Direction held_ = None;
    double nextRepeat_ = 0.0;
};

}  // namespace engine
