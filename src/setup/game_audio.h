#pragma once

#include <memory>

#include "board/sfx.h"
#include "common/pref_keys.h"
#include "engine/scene/scene.h"

namespace engine {
class AudioMixer;
}

namespace halfway {

class AudioManager;
class GlobalVolumeManager;
class MusicVolumeManager;
class SFXVolumeManager;
class SoundEffects;

namespace game_audio_names {
inline constexpr const char* kAudio = "Audio";
inline constexpr const char* kMusic = "Music";
// The mixer's exposed volumes, which are the preferences keys too.
inline constexpr const char* kMasterVolume = prefkeys::kMasterVolume.data();
inline constexpr const char* kMusicVolume = prefkeys::kMusicVolume.data();
inline constexpr const char* kEffectsVolume = prefkeys::kEffectsVolume.data();
}  // namespace game_audio_names

// What the rest of the scene wires to: the mute hints go on the manager, the
// menu's sliders on the volume controls (BindVolumeSlider).
struct GameAudio {
    std::shared_ptr<engine::AudioMixer> mixer;
    SoundEffects* soundEffects = nullptr;
    AudioManager* audioManager = nullptr;
    GlobalVolumeManager* globalVolume = nullptr;
    MusicVolumeManager* musicVolume = nullptr;
    SFXVolumeManager* effectsVolume = nullptr;
};

// The volume an effect's source plays at (its clip sits at a set loudness),
// and how far the music's bed sits under the music slider, in dB.
float EffectVolume(SFX value);
float MusicBedDb();

// The game's sound: a mixer (Master, with Music and SFX under it), one source
// per effect with its synthesized clip, the music loop playing from the start,
// the mute toggle and fades, and the three volume controls.
GameAudio BuildGameAudio(engine::Scene& scene);

}  // namespace halfway
