#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "board/game_types.h"

namespace engine {
class VirtualControl;
}

namespace halfway {

// Keyboard play: W, A, S, D push the left hand's stick and the arrow keys the
// right one (or whatever the player rebound them to, when the scene has
// GameControls), through the same virtual stick controls the on-screen sticks
// write, so the hands cannot tell keys from a stick. The key pressed last
// wins while several are held. Values are sent only when they change, so a
// finger on a touch stick is never overwritten by idle keys. The stick moves
// in the frame that reads the key.
class KeyboardSticks : public Component {
public:
    static constexpr std::string_view kTypeName = "KeyboardSticks";

    struct Key {
        std::string_view path;    // its default key
        std::string_view action;  // the rebindable control that stands for it
        Vec2 direction;
    };
    struct Stick {
        std::string_view controlPath;
        std::array<Key, 4> keys;
    };
    static const std::array<Stick, 2>& Sticks();

    KeyboardSticks();
    ~KeyboardSticks() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Live {
        std::unique_ptr<engine::VirtualControl> control;
        std::vector<int> held;  // key indices, oldest first
        Vec2 sent{};
    };
    void Translate();

    std::array<Live, 2> live_;
    int translator_ = 0;
};

}  // namespace halfway
