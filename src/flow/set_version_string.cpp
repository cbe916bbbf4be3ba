/*
 * Writes the platform's version string once, at start; an object without a label is left alone.
 */
#include "flow/set_version_string.h"

#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"

namespace halfway {

void SetVersionString::Start() {
    if (auto* label = Owner().GetComponent<engine::TextLabel>()) label->text = GetScene().GetPlatform().Version();
}

}  // namespace halfway
