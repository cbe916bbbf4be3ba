/*
 * Holds three colour themes and the handlers that start a half-second fade to each.
 */
#pragma once

#include <string_view>

#include "board/game_types.h"
#include "engine/event/connection.h"

namespace engine {
class Image;
}

namespace halfway {

// Fades the background to the colour theme of the game's phase.
class ChangeBackgroundColors : public Component {
public:
    static constexpr std::string_view kTypeName = "ChangeBackgroundColors";
    static constexpr float kFadeSeconds = 0.5f;

    // Each theme is a pair: the plain colour goes to `bg`, the Opacity one to `overlay`, as a full
    // colour and not just an alpha.
    Color green;
    Color greenOpacity;
    Color yellow;
    Color yellowOpacity;
    Color purple;
    Color purpleOpacity;
    // Either image may be unset; the other still fades.
    Ref<engine::Image> bg;
    Ref<engine::Image> overlay;

    void OnToGreen();
    void OnToYellow();
    void OnToPurple();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FadeTo(Color background, Color over);
    engine::Connection toGreen_;
    engine::Connection toYellow_;
    engine::Connection toPurple_;
};

}  // namespace halfway
