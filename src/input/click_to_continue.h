#pragma once

#include <string_view>

#include "input/virtual_press_button.h"

namespace halfway {

// The full-screen tap target used outside play: a tap anywhere, or Enter or
// Space, presses the control Accept is bound to, so the flow sees the Accept
// action itself rather than a tap of its own.
class ClickToContinue : public VirtualPressButton {
public:
    static constexpr std::string_view kTypeName = "ClickToContinue";

    ClickToContinue() { m_ControlPath = "<Gamepad>/start"; }

protected:
    void Update() override;
};

}  // namespace halfway
