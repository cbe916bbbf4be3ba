/*
 * Starts voices on the scene's audio output and remembers them, so they can be stopped or regained
 * later. Each voice keeps its own scale and the gain last sent; LateUpdate recomputes the gain
 * from the current fields and sends it only when it differs. At most one voice is the main one,
 * started by Play; the rest are one-shots.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_output.h"
#include "engine/scene/scene.h"

namespace engine {

float AudioSource::GainFor(float scale) const {
    if (mute) return 0.0f;
    // Volume is held to 0..1, but the scale has no upper limit: volume 0.5, scale 2 and a group
    // gain of 0.1 give 0.1.
    return std::clamp(volume, 0.0f, 1.0f) * std::max(scale, 0.0f) * outputAudioMixerGroup.Gain();
}

void AudioSource::StartVoice(const std::shared_ptr<const AudioClip>& what, float scale, bool main) {
    // A source off the scene or switched off has nowhere to play.
    if (!what || !HasOwner() || !IsActiveAndEnabled()) return;
    DropFinished();
    const float gain = GainFor(scale);
    // `loop` is read only here, so changing it affects the next Play, not a sound already going.
    const int id = GetScene().Audio().StartVoice(what, gain, main && loop);
    // A negative id means nothing was started, so there is no voice to track.
    if (id >= 0) voices_.push_back({id, scale, gain, main});
}

void AudioSource::Play() {
    StopMain();
    StartVoice(clip, 1.0f, true);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    StartVoice(oneShot, volumeScale, false);
}

void AudioSource::StopMain() {
    if (!HasOwner()) return;
    AudioOutput& out = GetScene().Audio();
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.main) out.StopVoice(v.id);
        return v.main;
    });
}

void AudioSource::Stop() {
    if (!HasOwner()) return;
    AudioOutput& out = GetScene().Audio();
    for (const Voice& v : voices_) out.StopVoice(v.id);
    voices_.clear();
}

bool AudioSource::IsPlaying() const {
    if (!HasOwner()) return false;
    const AudioOutput& out = GetScene().Audio();
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return out.IsVoicePlaying(v.id); });
}

void AudioSource::DropFinished() {
    const AudioOutput& out = GetScene().Audio();
    std::erase_if(voices_, [&](const Voice& v) { return !out.IsVoicePlaying(v.id); });
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::LateUpdate() {
    if (voices_.empty()) return;
    // Dropping finished voices first keeps gains from being worked out for sounds that have ended.
    DropFinished();
    AudioOutput& out = GetScene().Audio();
    for (Voice& v : voices_) {
        const float gain = GainFor(v.scale);
        if (gain == v.sentGain) continue;
        out.SetVoiceGain(v.id, gain);
        v.sentGain = gain;
    }
}

}  // namespace engine
