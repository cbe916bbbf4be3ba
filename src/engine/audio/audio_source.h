#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/scene/component.h"

namespace engine {

class AudioClip;

// Plays clips through the scene's audio output. The fields are scene data
// and may change at any time: volume, mute and the mixer are applied to
// playing voices at the end of every frame. A muted source goes on playing
// unheard, so unmuting brings it back mid-sound. Disabling it stops it.
class AudioSource : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioSource";

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool mute = false;
    // Starts `clip` whenever the source is enabled.
    bool playOnAwake = false;
    AudioMixerGroup outputAudioMixerGroup;

    // `clip` from its start; one already playing restarts. One-shots go on.
    void Play();
    // Stops everything, one-shots included.
    void Stop();
    // Another voice on top of whatever plays, at volume × volumeScale; it
    // never loops and is stopped only by Stop.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    // Whether anything of this source is still playing.
    bool IsPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Voice {
        int id;
        float scale;
        float sentGain;
        bool main;
    };

    float GainFor(float scale) const;
    void StartVoice(const std::shared_ptr<const AudioClip>& what, float scale, bool main);
    void StopMain();
    void DropFinished();

    std::vector<Voice> voices_;
};

}  // namespace engine
