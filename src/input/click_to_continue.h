#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "board/game_types.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class VirtualControl;
}

namespace halfway {

// The full-screen tap target used outside play: a tap anywhere, or Enter or
// Space, presses the control Accept is bound to, so the flow sees the Accept
// action itself rather than a tap of its own.
class ClickToContinue : public Component, public engine::IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "ClickToContinue";

    std::string m_ControlPath = "<Gamepad>/start";

    void OnPointerClick(const engine::PointerEventData& event) override;
    // Down this frame, up the next: one whole press.
    void Press();

    ClickToContinue();
    ~ClickToContinue() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::unique_ptr<engine::VirtualControl> control_;
    bool down_ = false;
};

}  // namespace halfway
