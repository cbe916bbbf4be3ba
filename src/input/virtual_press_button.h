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

// An on-screen button that presses a control for one frame when tapped, as
// the key it stands for would be: touch players' undo and restart press the
// keys the game's own controls read.
class VirtualPressButton : public Component, public engine::IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "VirtualPressButton";

    std::string m_ControlPath;

    void OnPointerClick(const engine::PointerEventData& event) override;
    // Down this frame, up the next: one whole press.
    void Press();
    bool IsDown() const { return down_; }

    VirtualPressButton();
    ~VirtualPressButton() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::unique_ptr<engine::VirtualControl> control_;
    bool down_ = false;
};

}  // namespace halfway
