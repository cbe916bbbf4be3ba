#include "input/keybinding_ui_manager.h"

#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"

namespace halfway {

void KeybindingUIManager::ShowWaitingForInputOverlay() {
    if (engine::SceneObject* o = waitingForInputOverlay.Get()) o->SetActive(true);
    if (engine::TextLabel* t = waitingForInputText.Get()) t->text = "Waiting for Input...";
}

void KeybindingUIManager::ShowInputInUseMessage() {
    if (engine::TextLabel* t = waitingForInputText.Get()) t->text = "Input in use, try another button";
}

void KeybindingUIManager::HideWaitingForInputOverlay() {
    if (engine::SceneObject* o = waitingForInputOverlay.Get()) o->SetActive(false);
    hiddenAtFrame_ = Time().FrameCount();
}

bool KeybindingUIManager::Waiting() const {
    const engine::SceneObject* o = waitingForInputOverlay.Get();
    return (o && o->ActiveSelf()) || hiddenAtFrame_ == Time().FrameCount();
}

}  // namespace halfway
