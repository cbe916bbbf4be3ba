#pragma once

#include <cstdint>
#include <string_view>

#include "board/game_types.h"

namespace engine {
class SceneObject;
class TextLabel;
}  // namespace engine

namespace halfway {

// The overlay over the key-bindings panel while a new control is captured.
class KeybindingUIManager : public Component {
public:
    static constexpr std::string_view kTypeName = "KeybindingUIManager";

    Ref<engine::SceneObject> waitingForInputOverlay;
    Ref<engine::TextLabel> waitingForInputText;

    void ShowWaitingForInputOverlay();
    void ShowInputInUseMessage();
    void HideWaitingForInputOverlay();
    // A capture is running, or ended this very frame (the key that ended it
    // must not also act on the menu).
    bool Waiting() const;

private:
    std::int64_t hiddenAtFrame_ = -1;
};

}  // namespace halfway
