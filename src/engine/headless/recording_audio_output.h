#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_output.h"

namespace engine {

// Plays nothing but writes down every voice: which clip, at what gain,
// looping or not, when it started and when it fell silent. A clip that is
// not looped runs out after its length in the clock's time, so tests see
// sounds end exactly as a player would hear them end.
class RecordingAudioOutput final : public AudioOutput {
public:
    struct Voice {
        int id = -1;
        std::string clip;
        float startGain = 0.0f;
        float gain = 0.0f;  // the latest
        bool loop = false;
        double start = 0.0;
        double length = 0.0;  // of the clip, seconds
        std::optional<double> stopped;

        // When it fell silent, if it has: stopped, or its clip ran out.
        std::optional<double> EndBy(double now) const;
    };

    // Without a clock every voice starts at time 0.
    explicit RecordingAudioOutput(std::function<double()> now = {});
    void SetClock(std::function<double()> now) { now_ = std::move(now); }

    // Every voice started and not forgotten, oldest first.
    const std::vector<Voice>& Voices() const { return voices_; }
    const Voice* Find(int voice) const;
    // Voices still to be heard now.
    std::vector<const Voice*> Playing() const;
    // The latest voice of a clip, if any.
    const Voice* Last(std::string_view clip) const;
    // How many voices of a clip have started.
    int StartCount(std::string_view clip) const;
    void Clear() { voices_.clear(); }
    // Drops the voices that have fallen silent, so a long run keeps only the
    // ones still heard; ids stay as they were.
    void ForgetEnded();

    int StartVoice(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop) override;
    void StopVoice(int voice) override;
    void SetVoiceGain(int voice, float gain) override;
    bool IsVoicePlaying(int voice) const override;

private:
    double Now() const { return now_ ? now_() : 0.0; }
    Voice* Live(int voice);

    std::function<double()> now_;
    std::vector<Voice> voices_;  // in order of id
    int nextId_ = 0;
};

}  // namespace engine
