#pragma once

#include <string_view>

#include "input/virtual_press_button.h"

namespace engine {
class InputAction;
struct InputCallbackContext;
}  // namespace engine

namespace halfway {

// The full-screen tap target used outside play: a tap anywhere, or the keys
// bound to go on (Enter and Space unless the player rebound them), presses
// the control Accept is bound to, so the flow sees the Accept action itself
// rather than a tap of its own.
class ClickToContinue : public VirtualPressButton {
public:
    static constexpr std::string_view kTypeName = "ClickToContinue";

    ClickToContinue() { m_ControlPath = "<Gamepad>/start"; }

    void OnGoOn(const engine::InputCallbackContext& context);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<engine::InputAction> goOn_;  // the rebindable control, while the scene has one
    bool goOnPressed_ = false;
};

}  // namespace halfway
