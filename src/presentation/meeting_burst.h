#pragma once

#include <string_view>

#include "board/game_types.h"
#include "engine/event/connection.h"
#include "engine/math/vec.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace halfway {

class Level;

// Keeps the completion burst where the two hands would meet (between their
// cells) while the level is played, so the burst comes from the meeting cell;
// once the hands have met it goes back to the middle of the view, where the
// end title's shower wants it.
class MeetingBurst : public Component {
public:
    static constexpr std::string_view kTypeName = "MeetingBurst";

    Ref<Level> level;
    Ref<engine::SceneObject> burst;
    engine::Vec3 home{};  // the burst's own place, local to its parent

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnLevelComplete();
    void GoHome();
    bool met_ = false;
    engine::Connection levelComplete_;
};

}  // namespace halfway
