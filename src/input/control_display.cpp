#include "input/control_display.h"

#include "engine/scene/scene_object.h"
#include "input/input_method_controller.h"

namespace halfway {

// Subscribed from creation to destruction, so hidden hints still follow.
void ControlDisplay::Awake() {
    InputMethodController::ControlInputChanged.Subscribe<&ControlDisplay::OnControlInputChanged>(this);
}

void ControlDisplay::OnDestroy() {
    InputMethodController::ControlInputChanged.Unsubscribe<&ControlDisplay::OnControlInputChanged>(this);
}

void ControlDisplay::Start() { OnControlInputChanged(); }

void ControlDisplay::OnControlInputChanged() {
    const bool pad = InputMethodController::PlayerUsingController;
    engine::SceneObject* touch = Touch.Get();
    const bool touching = !pad && touch && InputMethodController::method == InputMethod::Touch;
    if (engine::SceneObject* g = Gamepad.Get()) g->SetActive(pad);
    if (engine::SceneObject* k = Keyboard.Get()) k->SetActive(!pad && !touching);
    if (touch) touch->SetActive(touching);
}

}  // namespace halfway
