/*
 * Drives the messages, overlay and slot marker around a key capture. CaptureStarted remembers the
 * row, CancelCapture passes a cancel on to it, and HideWaitingForInputOverlay forgets it and notes
 * the frame for Waiting.
 */
#include "input/keybinding_ui_manager.h"

#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "input/rebind_element.h"

namespace halfway {

void KeybindingUIManager::ShowResetRefused() {
    engine::TextLabel* t = statusText.Get();
    if (!t) return;
    t->text = "Input in use, try another button";
    // The label is looked up again when the delay ends, as it may be gone by then.
    Invoke("ClearStatus", 3.0f, [this] {
        if (engine::TextLabel* s = statusText.Get()) s->text.clear();
    });
}

void KeybindingUIManager::ShowWaitingForInputOverlay() {
    if (engine::TextLabel* s = statusText.Get()) s->text.clear();
    if (engine::SceneObject* o = waitingForInputOverlay.Get()) o->SetActive(true);
    if (engine::TextLabel* t = waitingForInputText.Get()) t->text = "Waiting for Input...";
}

void KeybindingUIManager::ShowInputInUseMessage() {
    if (engine::TextLabel* t = waitingForInputText.Get()) t->text = "Input in use, try another button";
}

void KeybindingUIManager::HideWaitingForInputOverlay() {
    if (engine::SceneObject* o = waitingForInputOverlay.Get()) o->SetActive(false);
    capturing_ = nullptr;
    // Keeps Waiting true for the rest of this frame: hidden in frame 120, it still returns true in
    // 120 and false from 121, unless the overlay is shown again.
    hiddenAtFrame_ = Time().FrameCount();
}

bool KeybindingUIManager::Waiting() const {
    const engine::SceneObject* o = waitingForInputOverlay.Get();
    return (o && o->ActiveSelf()) || hiddenAtFrame_ == Time().FrameCount();
}

void KeybindingUIManager::CaptureStarted(RebindElement& row, const engine::RectTransform* slot) {
    capturing_ = &row;
    engine::RectTransform* mark = captureMark.Get();
    if (!mark) return;
    // Without a slot the mark is hidden, so it does not linger over the previous one.
    mark->Owner().SetActive(slot != nullptr);
    if (!slot) return;
    mark->SetAnchors(slot->anchorMin, slot->anchorMax);
    mark->pivot = slot->pivot;
    mark->anchoredPosition = slot->anchoredPosition;
    mark->sizeDelta = slot->sizeDelta;
}

void KeybindingUIManager::CancelCapture() {
    // Does nothing once the overlay has been hidden, since that clears the row.
    if (RebindElement* row = capturing_.Get()) row->CancelRebinding();
}

}  // namespace halfway
