#include "audio/sound_volume_manager.h"

#include <cmath>
#include <optional>

#include "engine/audio/audio_mixer.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"

namespace halfway {

void SoundVolumeManager::Start() {
    engine::PrefsStore& prefs = GetScene().Prefs();
    // A volume of another type or past 0 to 1 is named in the log and counts as none.
    const std::optional<float> checked = prefs.CheckedFloat(exposedValueString, 0.0f, 1.0f);
    if (!checked) {
        // First run: the default goes to the store and the mixer; the slider
        // keeps its place in the layout until the player moves it.
        SetVolume(exposedValueString == kEffectsKey ? kEffectsDefault : kOtherDefault);
        return;
    }
    const float stored = *checked;
    if (slider) slider(stored);
    if (sliderWebGL) sliderWebGL(stored);
}

void SoundVolumeManager::SetVolume(float volume) {
    GetScene().Prefs().SetFloat(exposedValueString, volume);
    // A volume of 0 is -inf dB, which the mixer takes as silence.
    if (mixer) mixer->SetFloat(exposedValueString, 20.0f * std::log10(volume));
}

void SoundVolumeManager::SetMute(bool mute) {
    if (mixer) mixer->SetFloat(exposedValueString, mute ? kMutedDb : currentVolume);
}

}  // namespace halfway
