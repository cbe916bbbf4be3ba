#pragma once

#include <string_view>

#include "engine/scene/trackable.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class SceneObject;

// An on/off switch: a click, tap or submit flips it, and its checkmark is
// shown while it is on.
class Toggle : public Selectable, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr std::string_view kTypeName = "Toggle";

    // Written by the scene as the starting state; change it through SetIsOn
    // so listeners hear of it.
    bool isOn = false;
    Ref<SceneObject> checkmark;

    // Called with the new state, only when it changes.
    UiEvent<bool> onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Flips it, unless it is not interactable.
    void Flip();

    void OnSubmit() override { Flip(); }
    void OnPointerClick(const PointerEventData&) override { Flip(); }
    void OnPointerDown(const PointerEventData&) override { BeginPress(); }
    void OnPointerUp(const PointerEventData&) override { EndPress(); }

protected:
    void OnEnable() override { ShowCheckmark(); }
    void LateUpdate() override;

private:
    void ShowCheckmark();
};

}  // namespace engine
