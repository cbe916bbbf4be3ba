/*
 * Turns the hint objects on or off from the input method state in the game context, once at Start
 * and again on each ControlInputChanged event.
 */
#include "input/control_display.h"

#include "board/game_context.h"
#include "engine/scene/scene_object.h"
#include "input/input_method_controller.h"

namespace halfway {

// Subscribed from creation to destruction, so hidden hints still follow.
void ControlDisplay::Awake() {
    controlInputChanged_ = engine::Connect<&ControlDisplay::OnControlInputChanged>(
        Game(*this).inputMethodController.ControlInputChanged, this);
}

void ControlDisplay::OnDestroy() { controlInputChanged_ = {}; }

void ControlDisplay::Start() { OnControlInputChanged(); }

void ControlDisplay::OnControlInputChanged() {
    const bool pad = Game(*this).inputMethodController.PlayerUsingController;
    engine::SceneObject* touch = Touch.Get();
    // Requires a touch object: with Touch unset and the method Touch, `touching` stays false and
    // line-up falls to the keyboard hints.
    const bool touching = !pad && touch && Game(*this).inputMethodController.method == InputMethod::Touch;
    if (engine::SceneObject* g = Gamepad.Get()) g->SetActive(pad);
    if (engine::SceneObject* k = Keyboard.Get()) k->SetActive(!pad && !touching);
    if (touch) touch->SetActive(touching);
}

}  // namespace halfway
