#pragma once

#include <string_view>

#include "board/game_types.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace halfway {

class Level;

// Shows, without words, what solves a level: ghosts of the two hands glide
// out from where the hands start, meet head-on and clasp, over and over,
// until either hand makes its first move. Used on the first level.
class GoalGhost : public Component {
public:
    static constexpr std::string_view kTypeName = "GoalGhost";

    Ref<Level> level;
    CellPos leftStart, rightStart;  // the hands' first cells
    float travelTime = 1.1f;        // seconds from the start cells to the meeting
    float claspTime = 0.7f;         // the clasp shows, then the loop begins again
    float restTime = 0.4f;
    float alpha = 0.55f;
    int sortingOrder = 45;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Place(float t);

    Ref<engine::SceneObject> left_, right_, clasp_;
    Vec2 leftFrom_{}, rightFrom_{}, meet_{};
    float age_ = 0.0f;
    float fade_ = 1.0f;  // falls to 0 once a hand has moved
    bool gone_ = false;
};

}  // namespace halfway
