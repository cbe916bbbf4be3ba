#include "presentation/change_background_colors.h"

#include "board/game_context.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"

namespace halfway {

// Listens from creation to destruction, not only while enabled.
void ChangeBackgroundColors::Awake() {
    Game(*this).changeBackgroundColors.ToGreen.Subscribe<&ChangeBackgroundColors::OnToGreen>(this);
    Game(*this).changeBackgroundColors.ToYellow.Subscribe<&ChangeBackgroundColors::OnToYellow>(this);
    Game(*this).changeBackgroundColors.ToPurple.Subscribe<&ChangeBackgroundColors::OnToPurple>(this);
}

void ChangeBackgroundColors::OnDestroy() {
    Game(*this).changeBackgroundColors.ToGreen.Unsubscribe<&ChangeBackgroundColors::OnToGreen>(this);
    Game(*this).changeBackgroundColors.ToYellow.Unsubscribe<&ChangeBackgroundColors::OnToYellow>(this);
    Game(*this).changeBackgroundColors.ToPurple.Unsubscribe<&ChangeBackgroundColors::OnToPurple>(this);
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
