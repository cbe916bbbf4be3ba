#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "board/game_types.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class RectTransform;
class VirtualControl;
}  // namespace engine

namespace halfway {

// An on-screen stick: finger drags on it become one of the four unit
// directions, written into a virtual stick control that the Movement actions
// read like a gamepad's. The direction comes from the finger's motion between
// two move events, never from how far it is from where it went down.
class ScreenMovement : public Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerMoveHandler {
public:
    static constexpr std::string_view kTypeName = "ScreenMovement";
    static constexpr float kRestBelow = 0.1f;  // pixels per move event

    std::string m_ControlPath;
    bool m_IsPressed = false;

    // Shows where the stick is pushed: the knob slides with the thumb in the
    // direction sent, at most this far (canvas units). Optional.
    Ref<engine::RectTransform> knob;
    float knobTravel = 0.0f;

    const std::string& controlPathInternal() const { return m_ControlPath; }
    void controlPathInternal(std::string path);

    void SendValue(Vec2 val);
    // The value last sent (rest when disabled).
    Vec2 Value() const { return value_; }

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
    void OnPointerMove(const engine::PointerEventData& event) override;

    ScreenMovement();
    ~ScreenMovement() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::unique_ptr<engine::VirtualControl> control_;
    Vec2 value_{};
    float reach_ = 0.0f;  // how far the knob sits out along value_, canvas units
    // A flick quicker than a frame (on a slow page its down, moves and up
    // come in one batch) still gives its hand one step: the rest it ends with
    // waits until a frame has read the way it was sent.
    std::int64_t sentOnFrame_ = -1;
    bool releaseNextFrame_ = false;
};

}  // namespace halfway
