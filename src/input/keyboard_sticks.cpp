#include "input/keyboard_sticks.h"

#include <algorithm>

#include "engine/input/input_system.h"
#include "engine/input/virtual_control.h"
#include "engine/scene/scene.h"

namespace halfway {

const std::array<KeyboardSticks::Stick, 2>& KeyboardSticks::Sticks() {
    static const std::array<Stick, 2> sticks{{
        {"<Gamepad>/leftStick",
         {{{"<Keyboard>/w", {0, 1}}, {"<Keyboard>/s", {0, -1}}, {"<Keyboard>/a", {-1, 0}}, {"<Keyboard>/d", {1, 0}}}}},
        {"<Gamepad>/rightStick",
         {{{"<Keyboard>/upArrow", {0, 1}},
           {"<Keyboard>/downArrow", {0, -1}},
           {"<Keyboard>/leftArrow", {-1, 0}},
           {"<Keyboard>/rightArrow", {1, 0}}}}},
    }};
    return sticks;
}

KeyboardSticks::KeyboardSticks() = default;
KeyboardSticks::~KeyboardSticks() = default;

void KeyboardSticks::OnEnable() {
    for (std::size_t s = 0; s < live_.size(); ++s) {
        live_[s].control =
            std::make_unique<engine::VirtualControl>(GetScene().Input(), std::string(Sticks()[s].controlPath));
        live_[s].held.clear();
        live_[s].sent = {};
    }
}

void KeyboardSticks::OnDisable() {
    for (Live& l : live_) {
        if (l.control && !(l.sent == Vec2{})) l.control->Release();
        l.control.reset();
        l.held.clear();
        l.sent = {};
    }
}

void KeyboardSticks::Update() {
    const engine::InputSystem& input = GetScene().Input();
    for (std::size_t s = 0; s < live_.size(); ++s) {
        Live& l = live_[s];
        const auto& keys = Sticks()[s].keys;
        for (int k = 0; k < static_cast<int>(keys.size()); ++k) {
            const bool down = input.IsPressed(keys[static_cast<std::size_t>(k)].path);
            const auto at = std::find(l.held.begin(), l.held.end(), k);
            if (down && at == l.held.end()) l.held.push_back(k);
            if (!down && at != l.held.end()) l.held.erase(at);
        }
        const Vec2 want = l.held.empty() ? Vec2{} : keys[static_cast<std::size_t>(l.held.back())].direction;
        if (want == l.sent || !l.control) continue;
        l.sent = want;
        l.control->SendValue(want);
    }
}

}  // namespace halfway
