#pragma once

#include <string_view>

#include "board/game_types.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class TextLabel;
}

namespace halfway {

// Opens the link under a click in a rich text. Only web links are opened;
// anything else is refused and logged.
class OpenHyperlinks : public Component, public engine::IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "OpenHyperlinks";

    Ref<engine::TextLabel> textMessage;

    void OnPointerClick(const engine::PointerEventData& eventData) override;
};

}  // namespace halfway
