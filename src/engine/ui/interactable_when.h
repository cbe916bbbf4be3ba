#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/selectable.h"

namespace engine {

// Keeps the Selectable on its object interactable exactly while `when` says
// so, checked every frame: for a control whose use depends on the game's
// state rather than on an event.
class InteractableWhen : public Component {
public:
    static constexpr std::string_view kTypeName = "InteractableWhen";

    std::function<bool()> when;

protected:
    void LateUpdate() override {
        if (Selectable* s = Owner().GetComponent<Selectable>(); s && when) s->interactable = when();
    }
};

}  // namespace engine
