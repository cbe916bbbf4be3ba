/*
 * Sets up the game's sound in one pass: a mixer with its groups and exposed volumes, then the
 * scene objects that play through it. The groups come first because each source is routed to one
 * by the index AddGroup returned. Effects go to the SFX group and music to a bed group nested
 * under Music. The three volume managers reach the same mixer by parameter name, and the returned
 * GameAudio points at what was built.
 */
#include "setup/game_audio.h"

#include <array>
#include <string>

#include "audio/audio_manager.h"
#include "audio/game_sounds.h"
#include "audio/sfx_recipes.h"
#include "audio/sound_effects.h"
#include "audio/volume_managers.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"

namespace halfway {
namespace {

// How loud each effect plays. The clips all sound equally loud already
// (tests/audio/sound_levels_test.cpp measures them), so only the soft cues
// heard on every step sit under the rest.
constexpr std::array<float, kSfxCount> kEffectVolumes{
    1.0f,  // armCut
    1.0f,  // armDisappear
    1.0f,  // blockPush
    1.0f,  // buttomPress
    1.0f,  // doorOpen
    1.0f,  // endingClap
    1.0f,  // endingJingle
    1.0f,  // gameCompleteJingle
    0.5f,  // handMove: heard on every step
    0.6f,  // handNotMove
    1.0f,  // restart
    1.0f,  // undo
    1.0f,  // woosh
};

// The music sits this far under the effects, whatever the sliders say.
constexpr float kMusicBedDb = -4.0f;

// The parameter must be a name already passed to ExposeVolume on this mixer, since the name is the
// only link between the manager and the group it controls.
template <class Manager>
Manager& AddVolumeControl(engine::Scene& scene, engine::SceneObject& parent, const char* name,
                          const std::shared_ptr<engine::AudioMixer>& mixer, const char* parameter) {
    Manager& manager = scene.CreateObject(name, &parent).AddComponent<Manager>();
    manager.mixer = mixer;
    manager.exposedValueString = parameter;
    return manager;
}

}  // namespace

// The enum value is the row number in kEffectVolumes, so the rows must stay in SFX order. The
// value must be below kSfxCount, as the array access has no range check.
float EffectVolume(SFX value) { return kEffectVolumes[static_cast<std::size_t>(value)]; }
float MusicBedDb() { return kMusicBedDb; }

GameAudio BuildGameAudio(engine::Scene& scene) {
    namespace names = game_audio_names;
    GameAudio audio;
    const GameSounds& sounds = GameSounds::Shared();

    auto mixer = std::make_shared<engine::AudioMixer>("GameMixer");
    const int music = mixer->AddGroup("Music");
    // The offset needs a group of its own because the Music group's level is the one exposed for
    // the slider, and setting that would overwrite it. Nested levels add in dB: with Music at -10,
    // the bed's -4 makes the music come out at -14.
    const int bed = mixer->AddGroup("Music Bed", music);
    const int effects = mixer->AddGroup("SFX");
    mixer->SetGroupVolume(bed, kMusicBedDb);
    mixer->ExposeVolume(names::kMasterVolume, engine::AudioMixer::kMaster);
    mixer->ExposeVolume(names::kMusicVolume, music);
    mixer->ExposeVolume(names::kEffectsVolume, effects);
    audio.mixer = mixer;

    // The callback fills the local `audio` by reference, so it has to run before Build returns;
    // `audio` is handed back right after.
    scene.Build([&] {
        engine::SceneObject& root = scene.CreateObject(names::kAudio);

        engine::SceneObject& effectsObject = scene.CreateObject("SoundEffects", &root);
        SoundEffects& soundEffects = effectsObject.AddComponent<SoundEffects>();
        std::vector<Ref<engine::AudioSource>> effectSources;
        for (int i = 0; i < kSfxCount; ++i) {
            const auto value = static_cast<SFX>(i);
            engine::AudioSource& source =
                scene.CreateObject(std::string(SfxClipName(value)), &effectsObject).AddComponent<engine::AudioSource>();
            source.clip = sounds.Sfx(value);
            source.volume = kEffectVolumes[static_cast<std::size_t>(i)];
            source.outputAudioMixerGroup = {mixer, effects};
            *soundEffects.SourceFor(value) = &source;
            // The same sources are reached in two ways: by SFX value through SoundEffects, and as
            // a plain list that AudioManager takes over below.
            effectSources.emplace_back(source);
        }
        audio.soundEffects = &soundEffects;

        engine::SceneObject& managerObject = scene.CreateObject("AudioManager", &root);
        AudioManager& manager = managerObject.AddComponent<AudioManager>();
        engine::AudioSource& musicSource =
            scene.CreateObject(names::kMusic, &managerObject).AddComponent<engine::AudioSource>();
        musicSource.clip = sounds.music;
        musicSource.loop = true;
        musicSource.playOnAwake = true;
        musicSource.outputAudioMixerGroup = {mixer, bed};
        manager.musicSource = &musicSource;
        manager.sfx = std::move(effectSources);
        manager.musicMixer = mixer;
        audio.audioManager = &manager;

        audio.globalVolume =
            &AddVolumeControl<GlobalVolumeManager>(scene, root, "GlobalVolumeManager", mixer, names::kMasterVolume);
        audio.musicVolume =
            &AddVolumeControl<MusicVolumeManager>(scene, root, "MusicVolumeManager", mixer, names::kMusicVolume);
        audio.effectsVolume =
            &AddVolumeControl<SFXVolumeManager>(scene, root, "SFXVolumeManager", mixer, names::kEffectsVolume);
    });
    return audio;
}

}  // namespace halfway
