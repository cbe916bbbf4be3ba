#pragma once

#include <cstdint>
#include <string_view>

#include "board/game_types.h"

namespace engine {
class RectTransform;
class SceneObject;
class TextLabel;
}  // namespace engine

namespace halfway {

class RebindElement;

// The overlay over the key-bindings panel while a new control is captured.
// It takes every tap over the panel, so nothing under it can be pressed, and
// marks the slot being captured above the dimmed rows.
class KeybindingUIManager : public Component {
public:
    static constexpr std::string_view kTypeName = "KeybindingUIManager";

    Ref<engine::SceneObject> waitingForInputOverlay;
    Ref<engine::TextLabel> waitingForInputText;
    // Laid over the captured slot (optional); a child of the overlay, which
    // covers the panel the slots sit in.
    Ref<engine::RectTransform> captureMark;
    // A line of the panel itself (optional) that tells why a reset to a
    // default was refused.
    Ref<engine::TextLabel> statusText;

    void ShowWaitingForInputOverlay();
    void ShowInputInUseMessage();
    void HideWaitingForInputOverlay();
    // A capture is running, or ended this very frame (the key that ended it
    // must not also act on the menu).
    bool Waiting() const;

    // The row capturing now, and its slot, for the mark and the cancel button.
    void CaptureStarted(RebindElement& row, const engine::RectTransform* slot);
    // The overlay's cancel button: ends the capture, keeping the old binding.
    void CancelCapture();
    // A default that another action holds now is not taken back.
    void ShowResetRefused();

private:
    Ref<RebindElement> capturing_;
    std::int64_t hiddenAtFrame_ = -1;
};

}  // namespace halfway
