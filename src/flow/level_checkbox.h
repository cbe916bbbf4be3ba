#pragma once

#include <functional>
#include <string_view>

#include "board/game_types.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace halfway {

// One tick of the progress row: punched and faded in when its level is done.
class LevelCheckbox : public Component {
public:
    static constexpr std::string_view kTypeName = "LevelCheckbox";

    Ref<engine::SceneObject> tick;
    Ref<engine::Image> tickImage;  // transparent at the start: every level starts unticked
    std::function<void()> callback;

    void AddTick(std::function<void()> callback);
    void RemoveTick();
    void DelayCallback(std::function<void()> callback);
    void DoCallback();

    // The tick shows (its image is not fully transparent).
    bool Ticked() const;
};

}  // namespace halfway
