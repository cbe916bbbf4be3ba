#include "presentation/change_background_colors.h"

#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"

namespace halfway {

// Listens from creation to destruction, not only while enabled.
void ChangeBackgroundColors::Awake() {
    ToGreen.Subscribe<&ChangeBackgroundColors::OnToGreen>(this);
    ToYellow.Subscribe<&ChangeBackgroundColors::OnToYellow>(this);
    ToPurple.Subscribe<&ChangeBackgroundColors::OnToPurple>(this);
}

void ChangeBackgroundColors::OnDestroy() {
    ToGreen.Unsubscribe<&ChangeBackgroundColors::OnToGreen>(this);
    ToYellow.Unsubscribe<&ChangeBackgroundColors::OnToYellow>(this);
    ToPurple.Unsubscribe<&ChangeBackgroundColors::OnToPurple>(this);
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
