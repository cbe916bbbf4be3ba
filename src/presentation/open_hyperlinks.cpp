/*
 * Turns a click on a rich text into a web page: a click that hits no link, or an empty one, does
 * nothing.
 */
#include "presentation/open_hyperlinks.h"

#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_label.h"

namespace halfway {

void OpenHyperlinks::OnPointerClick(const engine::PointerEventData& eventData) {
    const engine::TextLabel* text = textMessage.Get();
    if (text == nullptr) return;
    const auto link = text->LinkAt(eventData.position);
    if (!link || link->empty()) return;
    engine::OpenWebLink(GetScene().GetPlatform(), *link);
}

}  // namespace halfway
