#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: 16-bit PCM at 48 kHz, mono or stereo (interleaved
// left, right). Immutable once made, so it can be shared by every source that
// plays it and uploaded to an output once.
//
// A clip may also be made from a recipe that renders its samples the first
// time they are asked for: its name and length are known at once, so tools
// and tests that never hear it never pay for making it.
class AudioClip {
public:
    static constexpr int kSampleRate = 48000;
    using Render = std::function<std::vector<std::int16_t>()>;

    // `channels` is 1 or 2; a trailing half frame of a stereo clip is dropped.
    AudioClip(std::string name, int channels, std::vector<std::int16_t> samples);
    // `render` must give `frames` frames; more are cut, fewer padded with silence.
    AudioClip(std::string name, int channels, std::size_t frames, Render render);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    // Renders the clip first if it has not been yet, or waits for the
    // background render to finish.
    const std::vector<std::int16_t>& Samples() const;
    bool Rendered() const { return !render_ && !pending_.valid(); }
    // Starts rendering on a worker thread, so a long clip need not hold up a
    // frame; the samples are the same as rendering here would give. Does
    // nothing once rendered or started.
    void RenderInBackground() const;
    // True when Samples() would return at once.
    bool SamplesReady() const;
    std::size_t Frames() const { return frames_; }
    // Seconds.
    double Length() const { return static_cast<double>(frames_) / kSampleRate; }
    // Unique to each clip made; outputs key their uploads by it.
    std::uint64_t Id() const { return id_; }

private:
    std::string name_;
    int channels_;
    std::size_t frames_;
    mutable std::vector<std::int16_t> samples_;
    mutable Render render_;
    mutable std::future<std::vector<std::int16_t>> pending_;
    std::uint64_t id_;
};

}  // namespace engine
