#include "audio/audio_manager.h"

#include "board/game_context.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_tweens.h"
#include "engine/input/input_action_set.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_label.h"
#include "input/game_controls.h"

namespace halfway {
namespace {

// The game's own action set has no mute; this one holds just the key.
engine::ActionSetDefinition MakeMuteActions() {
    engine::BindingDefinition key;
    key.id = "e93d5b27-1c84-4f6a-a0b9-3d7e5f2c1b64";
    key.path = std::string(AudioManager::kMuteKey);
    engine::ActionDefinition toggle;
    toggle.name = "MuteToggle";
    toggle.id = "c24e7a91-5f3b-4d06-9e18-7a2b6c4d8f51";
    toggle.bindings = {key};
    engine::ActionSetDefinition set;
    set.name = "AudioActions";
    set.maps = {{"Audio", "6b1f0c52-93d4-4e7a-b8a2-4d5c7e9f1a30", {toggle}}};
    return set;
}

const engine::ActionSetDefinition& MuteActions() {
    static const engine::ActionSetDefinition definition = MakeMuteActions();
    return definition;
}

}  // namespace

AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;

void AudioManager::OnEnable() {
    levelComplete_ = engine::Connect<&AudioManager::GameEndMute>(Game(*this).levelController.LevelComplete, this);
    unmute_ = engine::Connect<&AudioManager::GameStartUnmute>(Game(*this).audioManager.Unmute, this);
    endJingleCompleteUnmute_ =
        engine::Connect<&AudioManager::GameStartUnmute>(Game(*this).audioManager.EndJingleCompleteUnmute, this);
    muteActions_ = std::make_unique<engine::InputActionSet>(GetScene().Input(), MuteActions());
    // Where the player can rebind mute, M is only what its binding says.
    GameControls::LeaveKeyboardsToControls(GetScene(), *muteActions_);
    muteActions_->Enable();
    muteKey_ = engine::Connect<&AudioManager::OnMuteKey>(muteActions_->FindAction("MuteToggle", true)->Performed, this);
}

void AudioManager::OnDisable() {
    levelComplete_ = {};
    unmute_ = {};
    endJingleCompleteUnmute_ = {};
    if (muteActions_) {
        muteKey_ = {};  // before the set it listens to goes
        muteActions_.reset();
    }
}

void AudioManager::OnMuteToggle() {
    mutedByPlayer = !mutedByPlayer;
    engine::AudioSource* music = musicSource.Get();
    if (music) music->mute = mutedByPlayer;
    for (const Ref<engine::AudioSource>& source : sfx) {
        if (source) source->mute = mutedByPlayer;
    }
    // The hints tell what the key does next, read off the music itself.
    const bool musicMuted = music && music->mute;
    if (muteText) muteText->text = musicMuted ? "unmute: M" : "mute: M";
    if (muteTextTitleScreen) muteTextTitleScreen->text = musicMuted ? "press M to unmute" : "press M to mute";
}

void AudioManager::GameEndMute() { FadeMusic(kLevelEndVolume); }

void AudioManager::GameStartUnmute() { FadeMusic(kFullVolume); }

void AudioManager::FadeMusic(float volume) {
    // While muted the volume is left where the player muted it. A fade
    // already running is left to run too; the newer one writes last.
    if (mutedByPlayer) return;
    if (engine::AudioSource* music = musicSource.Get()) engine::TweenVolume(*music, volume, kFadeSeconds);
}

}  // namespace halfway
