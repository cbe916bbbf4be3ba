#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "board/game_types.h"

namespace engine {
class InputAction;
class RebindingOperation;
class RectTransform;
class SceneObject;
class TextLabel;
}  // namespace engine

namespace halfway {

class KeybindingUIManager;

// One row of the key-bindings panel: an action's two bindings, each with a
// button to capture a new control and one to go back to the default.
class RebindElement : public Component {
public:
    static constexpr std::string_view kTypeName = "RebindElement";

    Ref<engine::InputAction> inputAction;
    Ref<engine::TextLabel> bindingOneText;
    Ref<engine::TextLabel> bindingTwoText;
    Ref<KeybindingUIManager> keybindingUIManager;
    std::unique_ptr<engine::RebindingOperation> m_RebindingOperation;

    // Optional. The two slots' buttons, for the overlay's mark.
    std::array<Ref<engine::RectTransform>, 2> slotRects;
    // Only controls of this layout ("Keyboard", "Gamepad") go into a slot;
    // empty takes any. Others are passed over while the capture waits.
    std::array<std::string, 2> slotLayouts;
    // A control already taken elsewhere is refused: the overlay says so and
    // the capture waits for another.
    std::function<bool(std::string_view path)> inUse;
    // After every change of a binding.
    std::function<void()> onChanged;

    void StartRebinding(int index);
    void CancelRebinding();
    void ResetBinding(int index);
    void UpdateBindingText();
    bool Capturing() const;

    RebindElement();
    ~RebindElement() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Completed(int index);
    void Finished(int index, bool completed);
    Ref<engine::SceneObject> selectedBefore_;
    std::optional<std::string> overrideBefore_;  // of the slot being captured
};

}  // namespace halfway
