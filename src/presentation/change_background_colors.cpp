#include "presentation/change_background_colors.h"

#include "board/game_context.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"

namespace halfway {

// Listens from creation to destruction, not only while enabled.
void ChangeBackgroundColors::Awake() {
    toGreen_ = engine::Connect<&ChangeBackgroundColors::OnToGreen>(Game(*this).changeBackgroundColors.ToGreen, this);
    toYellow_ = engine::Connect<&ChangeBackgroundColors::OnToYellow>(Game(*this).changeBackgroundColors.ToYellow, this);
    toPurple_ = engine::Connect<&ChangeBackgroundColors::OnToPurple>(Game(*this).changeBackgroundColors.ToPurple, this);
}

void ChangeBackgroundColors::OnDestroy() {
    toGreen_ = {};
    toYellow_ = {};
    toPurple_ = {};
}

void ChangeBackgroundColors::OnToGreen() { FadeTo(green, greenOpacity); }
void ChangeBackgroundColors::OnToYellow() { FadeTo(yellow, yellowOpacity); }
void ChangeBackgroundColors::OnToPurple() { FadeTo(purple, purpleOpacity); }

// A fade still running is not stopped: the new one takes over as it goes.
void ChangeBackgroundColors::FadeTo(Color background, Color over) {
    if (engine::Image* i = bg.Get()) engine::TweenColor(*i, background, kFadeSeconds);
    if (engine::Image* i = overlay.Get()) engine::TweenColor(*i, over, kFadeSeconds);
}

}  // namespace halfway
