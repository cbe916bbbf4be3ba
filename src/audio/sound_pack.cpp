/*
 * Picks clips for playback and looks after the preview source, which is destroyed along with the
 * pack if it still has an owner.
 */
#include "audio/sound_pack.h"

#include "common/extentions.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"

namespace halfway {

SoundPack::~SoundPack() {
    if (engine::AudioSource* source = previewSource.Get()) {
        if (source->HasOwner()) source->GetScene().DestroyImmediate(*source);
    }
}

std::shared_ptr<const engine::AudioClip> SoundPack::GetClip() const {
    // Logging does not end the call: the empty list still goes to GetRandom, which throws.
    if (audioClips.empty()) engine::Log::Error("{0} has no Audio Clips, sort it out.", name);
    return Extentions::GetRandom(audioClips);
}

void SoundPack::PreviewAudioClip() {
    engine::AudioSource* source = previewSource.Get();
    if (source == nullptr || audioClips.empty()) return;
    source->clip = audioClips.front();
    source->Play();
}

}  // namespace halfway
