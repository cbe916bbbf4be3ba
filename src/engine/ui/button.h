#pragma once

#include <string_view>

#include "engine/ui/pointer_event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// Runs `onClick` when clicked, tapped or submitted from the keys or pad. A
// press selects it, so a menu used by mouse and keys at once keeps one focus.
class Button : public Selectable, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr std::string_view kTypeName = "Button";

    UiEvent<> onClick;

    // Runs the listeners, unless the button is not interactable.
    void Press();

    void OnSubmit() override { Press(); }
    void OnPointerClick(const PointerEventData&) override { Press(); }
    void OnPointerDown(const PointerEventData&) override { BeginPress(); }
    void OnPointerUp(const PointerEventData&) override { EndPress(); }
};

}  // namespace engine
