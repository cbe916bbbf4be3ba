#include "engine/audio/audio_clip.h"

#include <cassert>
#include <chrono>

namespace engine {
namespace {

std::uint64_t g_nextClipId = 1;

int CheckedChannels(int channels) {
    assert((channels == 1 || channels == 2) && "an AudioClip is mono or stereo");
    return channels == 2 ? 2 : 1;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(CheckedChannels(channels)),
      frames_(samples.size() / static_cast<std::size_t>(channels_)),
      samples_(std::move(samples)),
      id_(g_nextClipId++) {
    samples_.resize(frames_ * static_cast<std::size_t>(channels_));
}

AudioClip::AudioClip(std::string name, int channels, std::size_t frames, Render render)
    : name_(std::move(name)),
      channels_(CheckedChannels(channels)),
      frames_(frames),
      render_(std::move(render)),
      id_(g_nextClipId++) {
    if (!render_) samples_.assign(frames_ * static_cast<std::size_t>(channels_), 0);
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    if (pending_.valid()) {
        samples_ = pending_.get();
        samples_.resize(frames_ * static_cast<std::size_t>(channels_), 0);
    } else if (render_) {
        samples_ = render_();
        samples_.resize(frames_ * static_cast<std::size_t>(channels_), 0);
        render_ = nullptr;
    }
    return samples_;
}

void AudioClip::RenderInBackground() const {
    if (!render_ || pending_.valid()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A build without threads has no worker to hand it to: made here and now.
    Samples();
#else
    pending_ = std::async(std::launch::async, std::move(render_));
    render_ = nullptr;
#endif
}

bool AudioClip::SamplesReady() const {
    if (pending_.valid()) return pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    return !render_;
}

}  // namespace engine
