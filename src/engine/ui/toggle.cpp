#include "engine/ui/toggle.h"

#include "engine/scene/scene_object.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    const bool changed = on != isOn;
    SetIsOnWithoutNotify(on);
    // A listener may destroy the toggle: nothing of it is touched after.
    if (changed) onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowCheckmark();
}

void Toggle::Flip() {
    if (IsNavigable()) SetIsOn(!isOn);
}

void Toggle::LateUpdate() {
    ShowCheckmark();  // `isOn` may have been written directly
    Selectable::LateUpdate();
}

void Toggle::ShowCheckmark() {
    if (SceneObject* mark = checkmark.Get(); mark && mark->ActiveSelf() != isOn) mark->SetActive(isOn);
}

}  // namespace engine
