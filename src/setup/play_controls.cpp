#include "setup/play_controls.h"

#include "common/game_colors.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "input/binding_hint.h"
#include "input/control_display.h"
#include "input/screen_movement.h"
#include "setup/single_level_scene.h"
#include "setup/ui_build.h"

namespace halfway::ui {

engine::SceneObject& MakeStick(engine::Scene& scene, engine::SceneObject& canvas, const char* name, const char* path,
                               bool left) {
    const Anchor corner = left ? kBottomLeft : kBottomRight;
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
    stick.knobTravel = (kStickSize - kKnobSize) * 0.5f;
    return pad.Owner();
}

engine::SceneObject& MakeStickKeepClear(engine::Scene& scene, engine::SceneObject& canvas, bool left) {
    // The right stick carries the undo and restart buttons, 16 + 56 above it;
    // the left corner is kept as tall, so the board stays centred.
    const float height = kStickSize + 2.0f * kStickMargin + 72.0f;
    return MakeRect(scene, canvas, left ? "LeftStickKeepClear" : "RightStickKeepClear",
                    left ? kBottomLeft : kBottomRight, {}, {kSideSpace, height})
        .Owner();
}

void AddControlHints(engine::Scene& scene, engine::SceneObject& parent, bool touchButtons) {
    ControlDisplay& display = parent.AddComponent<ControlDisplay>();
    // Each names the player's current bindings on its device.
    auto hints = [&](const char* name, InputMethod device) -> engine::SceneObject& {
        engine::RectTransform& rect = MakeRect(scene, parent, name, kStretch, {}, {});
        BindingHint& hint = rect.Owner().AddComponent<BindingHint>();
        hint.label = &AddText(rect, "", type::kCaption, colors::kTextDim);
        hint.device = device;
        hint.touchButtons = touchButtons;
        hint.label->text = hint.Compose();
        return rect.Owner();
    };
    display.Keyboard = &hints(ui_names::kKeyboardHints, InputMethod::Keyboard);
    display.Gamepad = &hints(ui_names::kGamepadHints, InputMethod::Gamepad);
    display.Touch = &hints(ui_names::kTouchHints, InputMethod::Touch);
}

}  // namespace halfway::ui
