#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "board/game_types.h"
#include "common/pref_keys.h"

namespace engine {
class AudioMixer;
}

namespace halfway {

// Binds one volume slider to one exposed parameter of the mixer and keeps
// the slider's value in the preferences under the parameter's name.
//
// The slider itself is reached through two pieces of wiring the scene makes
// (see BindVolumeSlider): `slider` moves it, and its change notification
// calls SetVolume. Either may be left empty.
class SoundVolumeManager : public Component {
public:
    static constexpr std::string_view kTypeName = "SoundVolumeManager";
    static constexpr std::string_view kEffectsKey = prefkeys::kEffectsVolume;
    static constexpr float kEffectsDefault = 0.7f;
    static constexpr float kOtherDefault = 0.8f;
    // What SetMute(true) sets: silence.
    static constexpr float kMutedDb = -80.0f;

    // Decibels; what SetMute(false) restores.
    float currentVolume = 0.0f;
    std::shared_ptr<engine::AudioMixer> mixer;
    // The mixer's parameter and the preferences key alike.
    std::string exposedValueString = std::string(prefkeys::kMasterVolume);
    // Moves the menu's slider to a value, notifying its listeners.
    std::function<void(float)> slider;
    // The same for the web layout's slider, when there is one.
    std::function<void(float)> sliderWebGL;

    // The slider's change handler: stores the linear value and sets the
    // parameter to 20·log10(volume) dB.
    void SetVolume(float volume);
    void SetMute(bool mute);

protected:
    void Start() override;
};

}  // namespace halfway
