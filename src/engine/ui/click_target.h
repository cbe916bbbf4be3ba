#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"

namespace engine {

// Calls `onClick` when a pointer goes down and up on this element: a tap
// target without any look of its own.
class ClickTarget : public Component, public IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "ClickTarget";

    std::function<void()> onClick;

    void OnPointerClick(const PointerEventData&) override {
        if (onClick) onClick();
    }
};

}  // namespace engine
