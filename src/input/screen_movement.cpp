#include "input/screen_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/input/virtual_control.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace halfway {

ScreenMovement::ScreenMovement() = default;
ScreenMovement::~ScreenMovement() = default;

void ScreenMovement::controlPathInternal(std::string path) {
    m_ControlPath = std::move(path);
    // A live control moves to the new path at once.
    if (control_) {
        control_.reset();
        control_ = std::make_unique<engine::VirtualControl>(GetScene().Input(), m_ControlPath);
    }
}

void ScreenMovement::OnEnable() {
    control_ = std::make_unique<engine::VirtualControl>(GetScene().Input(), m_ControlPath);
}

void ScreenMovement::OnDisable() {
    // A stick switched off mid-drag must not leave its hand walking.
    if (control_) control_->Release();
    control_.reset();
    m_IsPressed = false;
    releaseNextFrame_ = false;
    value_ = {};
    if (engine::RectTransform* k = knob.Get()) k->anchoredPosition = {};
}

void ScreenMovement::Update() {
    if (releaseNextFrame_ && Time().FrameCount() > sentOnFrame_) {
        releaseNextFrame_ = false;
        SendValue({0.0f, 0.0f});
    }
}

void ScreenMovement::SendValue(Vec2 val) {
    if (val != Vec2{} && val != value_) sentOnFrame_ = Time().FrameCount();
    releaseNextFrame_ = false;
    value_ = val;
    if (control_) control_->SendValue(val);
    reach_ = knobTravel;
    if (engine::RectTransform* k = knob.Get()) k->anchoredPosition = val * knobTravel;
}

void ScreenMovement::OnPointerDown(const engine::PointerEventData&) {
    m_IsPressed = true;
    reach_ = 0.0f;
}

void ScreenMovement::OnPointerUp(const engine::PointerEventData&) {
    m_IsPressed = false;
    // Sent this very frame: no hand has read it yet (values land a frame on).
    if (value_ != Vec2{} && sentOnFrame_ == Time().FrameCount()) {
        releaseNextFrame_ = true;
        return;
    }
    SendValue({0.0f, 0.0f});
}

void ScreenMovement::OnPointerMove(const engine::PointerEventData& event) {
    if (!m_IsPressed) return;
    const Vec2 d = event.delta;
    const float m = std::sqrt(d.x * d.x + d.y * d.y);
    if (m < kRestBelow) {
        SendValue({0.0f, 0.0f});
        return;
    }
    const Vec2 n = d / m;
    // A move at exactly 45 degrees counts as vertical.
    const Vec2 dir =
        std::fabs(n.x) > std::fabs(n.y) ? Vec2{n.x > 0.0f ? 1.0f : -1.0f, 0.0f} : Vec2{0.0f, n.y > 0.0f ? 1.0f : -1.0f};
    // The knob follows the thumb along the way the hand is sent: as far as the
    // thumb has slid that way (in canvas units), up to the pad's rim.
    const engine::RectTransform* pad = Owner().GetComponent<engine::RectTransform>();
    const float scale = pad ? pad->ScaleFactor() : 1.0f;
    const float along = (d.x * dir.x + d.y * dir.y) / (scale > 0.0f ? scale : 1.0f);
    const float reach = std::min(knobTravel, (dir == value_ ? reach_ : 0.0f) + along);
    SendValue(dir);
    reach_ = reach;
    if (engine::RectTransform* k = knob.Get()) k->anchoredPosition = dir * reach_;
}

}  // namespace halfway
