/*
 * Turns two game events, a played sound and a forced restart, into vibration patterns. Both
 * handlers go through Buzz, which checks the stored switch and the platform each time, so a toggle
 * takes effect from the next buzz without reconnecting anything.
 */
#include "presentation/haptic_feedback.h"

#include <span>

#include "audio/sound_effects.h"
#include "board/game_context.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "undo/step_stack.h"

namespace halfway {
namespace {

void Buzz(const HapticFeedback& haptics, std::span<const int> pattern) {
    if (haptics.Disabled() || !haptics.Available()) return;
    haptics.GetScene().GetPlatform().Vibrate(pattern);
}

}  // namespace

void HapticFeedback::OnEnable() {
    // The sounds of play already name the moments: a refused move, a cut, the meeting.
    playSFX_ = engine::Connect<&HapticFeedback::OnPlaySFX>(Game(*this).soundEffects.PlaySFX, this);
    forceRestart_ = engine::Connect<&HapticFeedback::OnForceRestart>(Game(*this).stepStack.ForceRestart, this);
}

void HapticFeedback::OnDisable() {
    playSFX_ = {};
    forceRestart_ = {};
}

bool HapticFeedback::Available() const { return GetScene().GetPlatform().CanVibrate(); }

// The key's presence alone means off; its value is not read. That is why ToggleVibration deletes
// the key to switch vibration back on, and why storing 0 would still disable it.
bool HapticFeedback::Disabled() const { return GetScene().Prefs().HasKey(playerPrefKey); }

void HapticFeedback::ToggleVibration() {
    engine::PrefsStore& prefs = GetScene().Prefs();
    if (prefs.HasKey(playerPrefKey))
        prefs.DeleteKey(playerPrefKey);
    else
        prefs.SetInt(playerPrefKey, 1);
}

void HapticFeedback::OnPlaySFX(SFX value) {
    switch (value) {
        case SFX::handNotMove:
            Buzz(*this, kRefused);
            break;
        case SFX::armCut:
            Buzz(*this, kCut);
            break;
        case SFX::endingClap:
            Buzz(*this, kMeeting);
            break;
        // Other sounds pass without a buzz, so a new sound needs its own case to be felt.
        default:
            break;
    }
}

void HapticFeedback::OnForceRestart() { Buzz(*this, kTrapped); }

}  // namespace halfway
