/*
 * Copies the object's name into the label once, at start; a later rename is not followed.
 */
#include "flow/set_level_number_text.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"

namespace halfway {

void SetLevelNumberText::Start() {
    engine::TextLabel* label = text.Get();
    const engine::SceneObject* named = toGetName.Get();
    if (label != nullptr && named != nullptr) label->text = named->Name();
}

}  // namespace halfway
