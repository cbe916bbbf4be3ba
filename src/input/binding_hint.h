#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "board/game_types.h"
#include "input/input_method_controller.h"

namespace engine {
class TextLabel;
}

namespace halfway {

// The short name a hint gives a control: "W", "←", "Enter", "X", "RB".
// Pad face buttons take the letters most pads print on them.
std::string HintName(std::string_view path);

// A label that names the player's current bindings on a device: the control
// hints under the board, and the mute hints of the title and the menu. It
// rewrites itself when the device in use, a binding or the mute changes.
class BindingHint : public Component {
public:
    static constexpr std::string_view kTypeName = "BindingHint";

    enum class Kind { PlayControls, TitleMute, MuteButton };

    Kind kind = Kind::PlayControls;
    Ref<engine::TextLabel> label;
    // The device the text is for; none follows the one in use.
    std::optional<InputMethod> device;
    // Whether the player has muted the game (the mute hints say what the
    // control does next).
    std::function<bool()> muted;
    // The scene has on-screen undo and restart buttons for touch players.
    bool touchButtons = false;

    std::string Compose() const;
    void Refresh();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    struct Seen {
        InputMethod method;
        int bindings;
        bool muted;
        bool operator==(const Seen&) const = default;
    };
    Seen Now() const;
    std::optional<Seen> seen_;
};

}  // namespace halfway
