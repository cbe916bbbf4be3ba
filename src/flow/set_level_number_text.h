#pragma once

#include <string_view>

#include "board/game_types.h"

namespace engine {
class SceneObject;
class TextLabel;
}  // namespace engine

namespace halfway {

// Shows the name of a chosen scene object in a label.
class SetLevelNumberText : public Component {
public:
    static constexpr std::string_view kTypeName = "SetLevelNumberText";

    Ref<engine::TextLabel> text;
    Ref<engine::SceneObject> toGetName;

protected:
    void Start() override;
};

}  // namespace halfway
