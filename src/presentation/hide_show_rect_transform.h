#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "board/game_types.h"
#include "engine/tween/ease.h"

namespace engine {
class RectTransform;
}

namespace halfway {

enum class HidePosition { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// Slides one UI panel between where it is shown and a spot off one side of
// the screen.
class HideShowRectTransform : public Component {
public:
    static constexpr std::string_view kTypeName = "HideShowRectTransform";

    Vec2 visiblePosition{};
    HidePosition hidePosition = HidePosition::Bottom;
    float animateTime = 0.5f;
    float showDelay = 0.0f;
    float hideDelay = 0.0f;
    engine::Ease ease = engine::Ease::OutQuad;
    bool startHidden = true;
    Vec2 m_HiddenPosition{};
    Ref<engine::RectTransform> m_RectTransform;
    std::string tweenId = "hideShowId_";

    void Show(std::function<void()> callback = {});
    void Hide(std::function<void()> callback = {});
    // Whether the last slide asked for went in (or, before any, whether the
    // panel started in view); for tools that report the screens.
    bool IsShown() const { return shown_; }

protected:
    void Awake() override;

private:
    bool shown_ = true;
    // A slide of the same panel still under way is left running.
    void Slide(Vec2 to, float delay, std::function<void()> callback);
};

}  // namespace halfway
