/*
 * Guards one job's state, samples and wanted flag with a single mutex, so whichever of Finish and
 * Fail comes first settles the job and later calls change nothing.
 */
#include "engine/audio/background_renderer.h"

namespace engine {

void ClipRenderJob::Finish(std::vector<std::int16_t> samples) {
    const std::lock_guard lock(mutex_);
    if (state_ != State::Running) return;
    state_ = State::Finished;
    // The job still counts as Finished when its samples are no longer wanted and get dropped.
    if (wanted_) samples_ = std::move(samples);
}

void ClipRenderJob::Fail() {
    const std::lock_guard lock(mutex_);
    if (state_ == State::Running) state_ = State::Failed;
}

ClipRenderJob::State ClipRenderJob::Current() const {
    const std::lock_guard lock(mutex_);
    return state_;
}

bool ClipRenderJob::Wanted() const {
    const std::lock_guard lock(mutex_);
    return wanted_;
}

std::vector<std::int16_t> ClipRenderJob::TakeSamples() {
    const std::lock_guard lock(mutex_);
    wanted_ = false;
    return std::move(samples_);
}

void ClipRenderJob::Abandon() {
    const std::lock_guard lock(mutex_);
    wanted_ = false;
    samples_.clear();
}

}  // namespace engine
