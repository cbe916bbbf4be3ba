#pragma once

#include <string_view>

#include "board/game_types.h"

namespace engine {
class RectTransform;
}

namespace halfway {

// Places a hand's length label beside its base, on the side the arm leaves.
class TextPositioner : public Component {
public:
    static constexpr std::string_view kTypeName = "TextPositioner";

    // Only x and y are used.
    Vec3 topPos{0.04f, 0.07f, 0.0f};
    Vec3 rightPos{0.1f, -0.04f, 0.0f};
    Vec3 botPos{0.04f, -0.1f, 0.0f};
    Vec3 leftPos{-0.05f, 0.01f, 0.0f};

    Ref<engine::RectTransform> rectTrans;  // the label's own, found when created

    void TopPos();
    void RightPos();
    void BotPos();
    void LeftPos();

protected:
    void Awake() override;

private:
    void Place(Vec3 at);
};

}  // namespace halfway
