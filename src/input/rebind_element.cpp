/*
 * Shows the names of an action's two bindings and runs the capture of a new control for either.
 * StartRebinding disables the action, clears the selection and starts an operation that ends in
 * Completed or, when cancelled, in Finished. Completed starts the wait again if the control is
 * taken and otherwise goes on to Finished, which undoes that setup. Only one capture runs at a
 * time, so the saved override and selection belong to it. ResetBinding needs no capture and
 * returns a slot to its default.
 */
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
    // An action with a single binding thus shows an empty second slot instead of reading past the
    // end.
    if (index < 0 || index >= static_cast<int>(bindings.size())) return "";
    return engine::ReadableControlName(bindings[static_cast<std::size_t>(index)].EffectivePath(),
                                       engine::NameStyle::OmitDevice);
}

constexpr std::string_view kLayouts[] = {"Keyboard", "Gamepad"};

}  // namespace

// Defaulted here and not in the header, where RebindingOperation is only declared: unique_ptr
// needs the full type to destroy it.
RebindElement::RebindElement() = default;
RebindElement::~RebindElement() = default;

void RebindElement::Start() { UpdateBindingText(); }

void RebindElement::OnDestroy() {
    // The operation's callbacks hold a plain this, so it is let go before the element is.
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
    // A second start during a capture would overwrite the saved override and selection. The limit
    // of 1 matches the two-element slot arrays.
    if (!action || Capturing() || index < 0 || index > 1) return;
    if (index >= static_cast<int>(action->Bindings().size())) return;
    // Kept so that Completed can put it back; no value means the slot was on its default.
    overrideBefore_ = action->Bindings()[static_cast<std::size_t>(index)].overridePath;
    // Finished enables it again, after a success and after a cancel.
    action->Disable();
    if (KeybindingUIManager* ui = keybindingUIManager.Get()) {
        ui->ShowWaitingForInputOverlay();
        ui->CaptureStarted(*this, slotRects[static_cast<std::size_t>(index)].Get());
    }
    // The keys being captured must not also move the menu's selection.
    selectedBefore_ = GetScene().Events().Selected();
    GetScene().Events().SetSelected(nullptr);
    // The previous operation is destroyed here, outside its callbacks.
    m_RebindingOperation = engine::PerformInteractiveRebinding(*action, index);
    // A tap on the overlay is a finger, not a control to bind.
    m_RebindingOperation->WithControlsExcluding("Mouse").WithControlsExcluding("Touchscreen");
    if (const std::string& only = slotLayouts[static_cast<std::size_t>(index)]; !only.empty()) {
        for (std::string_view layout : kLayouts) {
            // A slot limited to "Keyboard" excludes "Gamepad", and the other way round.
            if (layout != only) m_RebindingOperation->WithControlsExcluding(layout);
        }
    }
    m_RebindingOperation->OnMatchWaitForAnother(0.1f)
        .WithCancelingThrough("<Keyboard>/escape")
        .WithCancelingThrough("<Gamepad>/start")
        .OnComplete([this, index](engine::RebindingOperation&) { Completed(index); })
        .OnCancel([this, index](engine::RebindingOperation&) { Finished(index, false); })
        .Start();
}

void RebindElement::Completed(int index) {
    engine::InputAction* action = inputAction.Get();
    const std::string bound = m_RebindingOperation ? m_RebindingOperation->BoundPath() : std::string();
    // The new control is already on the action at this point, so refusing it means restoring what
    // was there. Without an inUse function every control is accepted.
    if (action && inUse && inUse(bound)) {
        // Taken: the old binding stays, and the capture waits for another control.
        if (overrideBefore_)
            action->ApplyBindingOverride(index, *overrideBefore_);
        else
            action->RemoveBindingOverride(index);
        if (KeybindingUIManager* ui = keybindingUIManager.Get()) ui->ShowInputInUseMessage();
        // Finished is not called on this path, so the action stays disabled and the overlay stays
        // up for the next try.
        m_RebindingOperation->Start();
        return;
    }
    Finished(index, true);
}

void RebindElement::CancelRebinding() {
    if (Capturing()) m_RebindingOperation->Cancel();
}

void RebindElement::Finished(int index, bool completed) {
    // Released, not destroyed: this runs inside the operation's own callback.
    if (m_RebindingOperation) m_RebindingOperation->Dispose();
    engine::InputAction* action = inputAction.Get();
    // After a cancel the text is left alone, since the binding did not change.
    if (completed && action) {
        if (engine::TextLabel* t = (index == 0 ? bindingOneText : bindingTwoText).Get())
            t->text = NameOf(*action, index);
    }
    if (action) action->Enable();
    if (KeybindingUIManager* ui = keybindingUIManager.Get()) ui->HideWaitingForInputOverlay();
    GetScene().Events().SetSelected(selectedBefore_.Get());
    // Comes last, so the listener finds the action enabled and the overlay gone.
    if (completed && onChanged) onChanged();
}

void RebindElement::ResetBinding(int index) {
    engine::InputAction* action = inputAction.Get();
    if (!action || index < 0 || index >= static_cast<int>(action->Bindings().size())) return;
    const auto& binding = action->Bindings()[static_cast<std::size_t>(index)];
    // The default path is checked only when there is an override to remove.
    if (binding.overridePath && inUse && inUse(binding.path)) {
        // Its default went to another action meanwhile.
        if (KeybindingUIManager* ui = keybindingUIManager.Get()) ui->ShowResetRefused();
        return;
    }
    action->RemoveBindingOverride(index);
    UpdateBindingText();
    if (onChanged) onChanged();
}

}  // namespace halfway
