#pragma once

#include <memory>

namespace engine {

class AudioClip;

// What a backend plays sounds through. A voice is one playing of one clip;
// its id is never reused, so a stale id can never touch a later sound. Gains
// are linear, 0 is silent, 1 is the clip as made.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // The new voice's id, or -1 when it cannot be heard (no device, no room).
    virtual int StartVoice(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop) = 0;
    // Unknown or finished voices are ignored.
    virtual void StopVoice(int voice) = 0;
    virtual void SetVoiceGain(int voice, float gain) = 0;
    // False once it has been stopped or has run out.
    virtual bool IsVoicePlaying(int voice) const = 0;
};

// Plays nothing: what a scene uses when no backend gives it an output.
class SilentAudioOutput final : public AudioOutput {
public:
    int StartVoice(const std::shared_ptr<const AudioClip>&, float, bool) override { return -1; }
    void StopVoice(int) override {}
    void SetVoiceGain(int, float) override {}
    bool IsVoicePlaying(int) const override { return false; }
};

}  // namespace engine
