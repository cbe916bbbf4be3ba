/*
 * Answers the scene's PlaySound and PlayMusic events by asking each bank for a pack of the given
 * name and playing a clip from it. The subscriptions last from OnEnable to OnDisable.
 */
#include "audio/sound_manager.h"

#include "board/game_context.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"

namespace halfway {

void SoundManager::OnEnable() {
    playSound_ = engine::Connect<&SoundManager::OnPlaySound>(Game(*this).soundManager.PlaySound, this);
    playMusic_ = engine::Connect<&SoundManager::OnPlayMusic>(Game(*this).soundManager.PlayMusic, this);
}

void SoundManager::OnDisable() {
    playSound_ = {};
    playMusic_ = {};
}

void SoundManager::OnPlaySound(const EnumValue& value) {
    bool found = false;
    for (const std::shared_ptr<SoundBank>& bank : soundBanks) {
        const std::shared_ptr<SoundPack> pack = bank ? bank->GetSound(value) : nullptr;
        if (!pack) continue;
        found = true;
        // The clip is picked before the source is checked, so an empty pack logs and throws even
        // when no source is set, and later banks are not reached.
        std::shared_ptr<const engine::AudioClip> clip = pack->GetClip();
        if (engine::AudioSource* source = sfxSource.Get()) source->PlayOneShot(std::move(clip), 1.0f);
    }
    // `found` means that a pack matched, so a missing source is not reported here.
    if (!found) engine::Log::Error("Sound {0} not found.", value.name);
}

void SoundManager::OnPlayMusic(const EnumValue& value) {
    bool found = false;
    for (const std::shared_ptr<SoundBank>& bank : soundBanks) {
        const std::shared_ptr<SoundPack> pack = bank ? bank->GetSound(value) : nullptr;
        if (!pack) continue;
        found = true;
        engine::AudioSource* source = musicSource.Get();
        // The old music stops before the new clip is picked, so it stays stopped if GetClip
        // throws. When several banks match, the last one's clip is left playing.
        if (source) source->Stop();
        std::shared_ptr<const engine::AudioClip> clip = pack->GetClip();
        if (source) {
            source->clip = std::move(clip);
            source->Play();
        }
    }
    if (!found) engine::Log::Error("Sound {0} not found.", value.name);
}

// Only an empty bank list is logged; a name that no bank holds gives null quietly.
std::shared_ptr<SoundPack> SoundManager::GetSoundPack(const EnumValue& value) const {
    if (soundBanks.empty()) {
        engine::Log::Error("No Sound Banks have been added to the Sound Manager");
        return nullptr;
    }
    for (const std::shared_ptr<SoundBank>& bank : soundBanks) {
        if (std::shared_ptr<SoundPack> pack = bank ? bank->GetSound(value) : nullptr) return pack;
    }
    return nullptr;
}

}  // namespace halfway
