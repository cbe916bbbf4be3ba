#pragma once

#include <functional>
#include <string_view>

#include "board/game_types.h"
#include "engine/event/connection.h"

namespace halfway {

// One level on its own: once the hands meet, a message shows, and a tap, a
// click, Enter, Space or the gamepad's start button goes on (by default:
// the level again).
class PlayAgainPrompt : public Component {
public:
    static constexpr std::string_view kTypeName = "PlayAgainPrompt";
    static constexpr float kShowAfter = 1.0f;  // seconds after the meeting

    Ref<engine::SceneObject> message;  // hidden until the level is solved; a tap on it plays again
    // What playing again means; unset, the scene reloads.
    std::function<void()> onContinue;

    void OnLevelComplete();
    bool Showing() const { return showing_; }
    void PlayAgain();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show();

    bool showing_ = false;
    engine::Connection levelComplete_;
};

}  // namespace halfway
