/*
 * Builds two pieces of play UI under objects the caller passes in: a thumb stick for a bottom
 * corner, and a pair of hint lines for keyboard and gamepad. The rectangles, images and texts are
 * only the picture. A component on the same object, ScreenMovement or ControlDisplay, is given
 * pointers to them and works them at run time.
 */
#include "scene/play_controls.h"

#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "input/control_display.h"
#include "input/screen_movement.h"
#include "presentation/game_colors.h"
#include "scene/single_level_scene.h"
#include "scene/ui_build.h"

namespace halfway::ui {

engine::SceneObject& MakeStick(engine::Scene& scene, engine::SceneObject& canvas, const char* name, const char* path,
                               bool left) {
    const Anchor corner = left ? kBottomLeft : kBottomRight;
    // Offsets are measured from the chosen corner with x growing to the right, so the right stick
    // needs a negative margin to move inward.
    const engine::Vec2 at{left ? kStickMargin : -kStickMargin, kStickMargin};
    engine::RectTransform& pad = MakeRect(scene, canvas, name, corner, at, {kStickSize, kStickSize});
    // The stick reads the thumb's motion, so it takes touches anywhere in its
    // corner: out to the screen's edges, in to the board and well up the side.
    pad.hitPadding = {kStickMargin, kStickMargin, kStickReachUp, kStickMargin};
    AddImage(pad, "ui/stick_base", colors::kStick).preserveAspect = true;
    engine::RectTransform& knob = MakeRect(scene, pad.Owner(), "Knob", kCenter, {}, {kKnobSize, kKnobSize});
    AddImage(knob, "ui/stick_knob", left ? colors::kLeftHand : colors::kRightHand).preserveAspect = true;
    ScreenMovement& stick = pad.Owner().AddComponent<ScreenMovement>();
    stick.m_ControlPath = path;
    stick.knob = &knob;
    // The knob is centred, so half the difference in size is how far it can go before its rim
    // meets the pad's edge: a 200 pad with an 80 knob would give 60.
    stick.knobTravel = (kStickSize - kKnobSize) * 0.5f;
    return pad.Owner();
}

void AddControlHints(engine::Scene& scene, engine::SceneObject& parent) {
    ControlDisplay& display = parent.AddComponent<ControlDisplay>();
    engine::RectTransform& keys = MakeRect(scene, parent, ui_names::kKeyboardHints, kStretch, {}, {});
    AddText(keys, "WASD left hand   \u2190\u2191\u2193\u2192 right hand   E undo   R restart", 22.0f, colors::kTextDim);
    engine::RectTransform& pad = MakeRect(scene, parent, ui_names::kGamepadHints, kStretch, {}, {});
    AddText(pad, "Left stick left hand   Right stick right hand   Start accept", 22.0f, colors::kTextDim);
    display.Keyboard = &keys.Owner();
    display.Gamepad = &pad.Owner();
}

}  // namespace halfway::ui
