/*
 * Turns held direction keys into values on two virtual gamepad sticks. OnEnable creates the
 * controls and registers Translate with the input system, which then compares key state with what
 * was last sent. OnDisable unregisters it and drops the controls and the held keys.
 */
#include "input/keyboard_sticks.h"

#include <algorithm>

#include "engine/input/input_system.h"
#include "engine/input/virtual_control.h"
#include "engine/scene/scene.h"
#include "input/game_controls.h"

namespace halfway {

// The index of a stick here is also its index in `live_`, and a key's index is what `held` stores,
// so the order links the table to the live state.
const std::array<KeyboardSticks::Stick, 2>& KeyboardSticks::Sticks() {
    static const std::array<Stick, 2> sticks{{
        {"<Gamepad>/leftStick",
         {{{"<Keyboard>/w", "LeftUp", {0, 1}},
           {"<Keyboard>/s", "LeftDown", {0, -1}},
           {"<Keyboard>/a", "LeftLeft", {-1, 0}},
           {"<Keyboard>/d", "LeftRight", {1, 0}}}}},
        {"<Gamepad>/rightStick",
         {{{"<Keyboard>/upArrow", "RightUp", {0, 1}},
           {"<Keyboard>/downArrow", "RightDown", {0, -1}},
           {"<Keyboard>/leftArrow", "RightLeft", {-1, 0}},
           {"<Keyboard>/rightArrow", "RightRight", {1, 0}}}}},
    }};
    return sticks;
}

KeyboardSticks::KeyboardSticks() = default;
KeyboardSticks::~KeyboardSticks() = default;

void KeyboardSticks::OnEnable() {
    translator_ = GetScene().Input().AddTranslator([this] { Translate(); });
    for (std::size_t s = 0; s < live_.size(); ++s) {
        live_[s].control =
            std::make_unique<engine::VirtualControl>(GetScene().Input(), std::string(Sticks()[s].controlPath));
        live_[s].held.clear();
        live_[s].sent = {};
    }
}

void KeyboardSticks::OnDisable() {
    GetScene().Input().RemoveTranslator(translator_);
    translator_ = 0;
    for (Live& l : live_) {
        // A stick left pushed must be released before its control goes; one last sent as centred
        // needs nothing.
        if (l.control && !(l.sent == Vec2{})) l.control->Release();
        l.control.reset();
        l.held.clear();
        l.sent = {};
    }
}

void KeyboardSticks::Translate() {
    const engine::InputSystem& input = GetScene().Input();
    const GameControls* controls = GameControls::Instance(GetScene());
    for (std::size_t s = 0; s < live_.size(); ++s) {
        Live& l = live_[s];
        const auto& keys = Sticks()[s].keys;
        for (int k = 0; k < static_cast<int>(keys.size()); ++k) {
            const Key& key = keys[static_cast<std::size_t>(k)];
            // With a GameControls the player's bindings decide; otherwise the default keys are
            // read directly.
            const bool down = controls ? controls->IsHeld(key.action) : input.IsPressed(key.path);
            const auto at = std::find(l.held.begin(), l.held.end(), k);
            if (down && at == l.held.end()) l.held.push_back(k);
            if (!down && at != l.held.end()) l.held.erase(at);
        }
        // One direction at a time, never a diagonal. Holding W and then D gives held = {0, 3} and
        // sends (1, 0); letting go of D leaves {0} and sends (0, 1) again. Keys first seen down in
        // the same pass are added in table order, so the later entry wins.
        const Vec2 want = l.held.empty() ? Vec2{} : keys[static_cast<std::size_t>(l.held.back())].direction;
        if (want == l.sent || !l.control) continue;
        l.sent = want;
        l.control->SendValue(want);
    }
}

}  // namespace halfway
