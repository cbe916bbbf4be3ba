#pragma once

#include "audio/sound_volume_manager.h"
#include "board/game_types.h"

namespace halfway {

// Wires a UI slider to a volume control: the slider's change notification
// calls SetVolume, and the control moves the slider as a player would, so
// the stored value reaches the mixer through that same notification. Works
// with any slider component offering `onValueChanged.AddListener`,
// `SetValueWithoutNotify` and `value`.
//
// Moving is done as set-without-notify plus SetVolume, so the mixer is set
// even when the slider already stands at the stored value (a slider does not
// notify a change to the value it has).
template <class Slider>
void BindVolumeSlider(SoundVolumeManager& manager, Slider& uiSlider, bool webLayout = false) {
    Ref<SoundVolumeManager> control(manager);
    Ref<Slider> target(uiSlider);
    uiSlider.onValueChanged.AddListener([control](float value) {
        if (control) control->SetVolume(value);
    });
    auto move = [control, target](float value) {
        if (!target || !control) return;
        target->SetValueWithoutNotify(value);
        control->SetVolume(target->value);
    };
    if (webLayout)
        manager.sliderWebGL = move;
    else
        manager.slider = move;
}

}  // namespace halfway
