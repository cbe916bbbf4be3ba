#pragma once

#include <string>
#include <string_view>

#include "board/game_types.h"
#include "engine/event/connection.h"
#include "engine/math/vec.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace halfway {

class DoorMotion;
class Level;

// A door closing on a hand base restarts the level within the step, so the
// board never shows it. This keeps a still picture of the board as it was at
// that moment, drawn over the live board for a moment: the door slams onto
// the base, a short message says what happened, and the picture fades to the
// restarted board. Input goes on underneath; moving a hand ends the picture.
class BaseTrapReplay : public Component {
public:
    static constexpr std::string_view kTypeName = "BaseTrapReplay";

    Ref<Level> level;
    Ref<DoorMotion> doors;
    engine::CellBounds board;  // the cells the floor covers
    std::string message = "门压住了底座！重新开始";
    float holdTime = 1.1f;  // seconds the picture stays
    float fadeTime = 0.3f;
    int sortingOrder = 60;  // above the whole live board

    bool Showing() const { return static_cast<bool>(picture_); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnSpawnAtPos(engine::Vec3 at);
    void Capture(CellPos base);
    void SetAlpha(float a);

    Ref<engine::SceneObject> picture_;
    float age_ = 0.0f;
    std::size_t leftSteps_ = 0, rightSteps_ = 0;
    bool settled_ = false;  // the restart is behind us; a step now ends it
    engine::Connection spawnAtPos_;
};

}  // namespace halfway
