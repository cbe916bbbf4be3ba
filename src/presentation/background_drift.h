#pragma once

#include <string_view>
#include <vector>

#include "board/game_types.h"

namespace engine {
class RectTransform;
}

namespace halfway {

// The background's slow animation: soft shapes drifting on gentle loops.
// `speed` is its playback speed; at 0 it holds its current frame.
class BackgroundDrift : public Component {
public:
    static constexpr std::string_view kTypeName = "BackgroundDrift";

    struct Shape {
        Ref<engine::RectTransform> rect;
        Vec2 home;     // canvas units
        Vec2 reach;    // how far it wanders from home
        float period;  // seconds for one loop
        float phase;   // where in the loop it starts, 0..1
    };

    std::vector<Shape> shapes;
    float speed = 1.0f;

    float Elapsed() const { return time_; }

protected:
    void Update() override;

private:
    float time_ = 0.0f;
    std::vector<float> placedAt_;  // the step each shape was last placed for
};

}  // namespace halfway
