/*
 * Holds a clip's samples, or the means of getting them: a recipe, a worker thread's future or a
 * background renderer's job. Queries and requests first call CollectJob, which takes in a finished
 * job or notes a failed one, so the state moves on only when the clip is asked. Samples() is the
 * point where whatever is outstanding gets settled. The const methods change mutable members
 * without a lock, so calls on one clip must not overlap.
 */
#include "engine/audio/audio_clip.h"

#include <cassert>
#include <chrono>

#include "engine/audio/background_renderer.h"

namespace engine {
namespace {

std::uint64_t g_nextClipId = 1;
BackgroundRenderer* g_backgroundRenderer = nullptr;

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
    // Seven samples in stereo make 3 frames, so the vector is cut to 6. The frame count is taken
    // before the samples are moved, which relies on the members' order in the class.
    samples_.resize(frames_ * static_cast<std::size_t>(channels_));
}

AudioClip::AudioClip(std::string name, int channels, std::size_t frames, Render render)
    : name_(std::move(name)),
      channels_(CheckedChannels(channels)),
      frames_(frames),
      render_(std::move(render)),
      id_(g_nextClipId++) {
    // Without a recipe the clip is silence of the given length and counts as rendered.
    if (!render_) samples_.assign(frames_ * static_cast<std::size_t>(channels_), 0);
}

AudioClip::~AudioClip() {
    if (job_) job_->Abandon();
}

void AudioClip::SetBackgroundRenderer(BackgroundRenderer* renderer) { g_backgroundRenderer = renderer; }

void AudioClip::Keep(std::vector<std::int16_t> samples) const {
    samples_ = std::move(samples);
    // Keeps the sample count equal to frames times channels, so Frames() and Length(), given
    // before rendering, stay true.
    samples_.resize(frames_ * static_cast<std::size_t>(channels_), 0);
}

void AudioClip::CollectJob() const {
    if (!job_) return;
    switch (job_->Current()) {
        case ClipRenderJob::State::Running:
            return;
        case ClipRenderJob::State::Finished:
            Keep(job_->TakeSamples());
            render_ = nullptr;
            break;
        case ClipRenderJob::State::Failed:
            // The recipe is kept, so a worker thread or Samples() can still render the clip.
            rendererFailed_ = true;
            break;
    }
    job_.reset();
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    CollectJob();
    if (job_) {
        // Not to be waited for: it may take seconds, or never come.
        job_->Abandon();
        job_.reset();
    }
#if ENGINE_CLIP_THREADS
    if (pending_.valid()) {
        // get() waits for the thread and leaves the future invalid, so this branch is taken once
        // per render.
        Keep(pending_.get());
        return samples_;
    }
#endif
    if (render_) {
        Keep(render_());
        render_ = nullptr;
    }
    return samples_;
}

bool AudioClip::Rendered() const {
    CollectJob();
    // A worker's result counts as rendered only after Samples() has taken it in, though
    // SamplesReady() is already true once the thread is done.
    return !render_ && !OnThread() && !job_;
}

void AudioClip::RenderInBackground() const {
    if (!TryRenderInBackground()) Samples();
}

bool AudioClip::TryRenderInBackground() const {
    CollectJob();
    if (!render_ || OnThread() || job_) return true;
    if (g_backgroundRenderer && !rendererFailed_) {
        auto job = std::make_shared<ClipRenderJob>(name_, channels_, frames_);
        // A refusal is not a failure: rendererFailed_ stays false, so a later call may offer the
        // clip again.
        if (g_backgroundRenderer->Take(job)) {
            // The recipe stays: Samples() falls back on it if asked early.
            job_ = std::move(job);
            return true;
        }
    }
#if ENGINE_CLIP_THREADS
    pending_ = std::async(std::launch::async, std::move(render_));
    // A moved-from std::function need not be empty, and the other methods read render_ as "still
    // to be rendered".
    render_ = nullptr;
    return true;
#else
    return false;
#endif
}

bool AudioClip::OnThread() const {
#if ENGINE_CLIP_THREADS
    return pending_.valid();
#else
    return false;
#endif
}

bool AudioClip::SamplesReady() const {
    CollectJob();
    if (job_) return false;
#if ENGINE_CLIP_THREADS
    // A wait of zero seconds polls the thread without blocking.
    if (pending_.valid()) return pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
#endif
    return !render_;
}

}  // namespace engine
