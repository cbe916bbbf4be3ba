#include "input/rebind_element.h"

#include "engine/input/control_names.h"
#include "engine/input/input_action.h"
#include "engine/input/rebinding.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_label.h"
#include "input/keybinding_ui_manager.h"

namespace halfway {
namespace {

std::string NameOf(const engine::InputAction& action, int index) {
    const auto& bindings = action.Bindings();
    if (index < 0 || index >= static_cast<int>(bindings.size())) return "";
    return engine::ReadableControlName(bindings[static_cast<std::size_t>(index)].EffectivePath(),
                                       engine::NameStyle::OmitDevice);
}

}  // namespace

RebindElement::RebindElement() = default;
RebindElement::~RebindElement() = default;

void RebindElement::Start() { UpdateBindingText(); }

void RebindElement::OnDestroy() {
    if (m_RebindingOperation) m_RebindingOperation->Dispose();
}

void RebindElement::UpdateBindingText() {
    engine::InputAction* action = inputAction.Get();
    if (!action) return;
    if (engine::TextLabel* t = bindingOneText.Get()) t->text = NameOf(*action, 0);
    if (engine::TextLabel* t = bindingTwoText.Get()) t->text = NameOf(*action, 1);
}

bool RebindElement::Capturing() const { return m_RebindingOperation && m_RebindingOperation->IsRunning(); }

void RebindElement::StartRebinding(int index) {
    engine::InputAction* action = inputAction.Get();
    if (!action || Capturing()) return;
    action->Disable();
    if (KeybindingUIManager* ui = keybindingUIManager.Get()) ui->ShowWaitingForInputOverlay();
    // The keys being captured must not also move the menu's selection.
    selectedBefore_ = GetScene().Events().Selected();
    GetScene().Events().SetSelected(nullptr);
    m_RebindingOperation = engine::PerformInteractiveRebinding(*action, index);
    m_RebindingOperation->WithControlsExcluding("Mouse")
        .OnMatchWaitForAnother(0.1f)
        .WithCancelingThrough("<Keyboard>/escape")
        .WithCancelingThrough("<Gamepad>/start")
        .OnComplete([this, index](engine::RebindingOperation&) { Finished(index, true); })
        .OnCancel([this, index](engine::RebindingOperation&) { Finished(index, false); })
        .Start();
}

void RebindElement::Finished(int index, bool completed) {
    // Released, not destroyed: this runs inside the operation's own callback.
    if (m_RebindingOperation) m_RebindingOperation->Dispose();
    engine::InputAction* action = inputAction.Get();
    if (completed && action) {
        if (engine::TextLabel* t = (index == 0 ? bindingOneText : bindingTwoText).Get()) t->text = NameOf(*action, index);
    }
    if (action) action->Enable();
    if (KeybindingUIManager* ui = keybindingUIManager.Get()) ui->HideWaitingForInputOverlay();
    GetScene().Events().SetSelected(selectedBefore_.Get());
}

void RebindElement::ResetBinding(int index) {
    if (engine::InputAction* action = inputAction.Get()) action->RemoveBindingOverride(index);
    UpdateBindingText();
}

}  // namespace halfway
