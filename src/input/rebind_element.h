#pragma once

#include <memory>
#include <string_view>

#include "board/game_types.h"

namespace engine {
class InputAction;
class RebindingOperation;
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

    void StartRebinding(int index);
    void ResetBinding(int index);
    void UpdateBindingText();
    bool Capturing() const;

    RebindElement();
    ~RebindElement() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Finished(int index, bool completed);
    Ref<engine::SceneObject> selectedBefore_;
};

}  // namespace halfway
