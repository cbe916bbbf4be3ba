#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// One clip's render handed to a BackgroundRenderer. The renderer keeps it
// until it has the samples (Finish) or knows it cannot make them (Fail); the
// clip looks at it when asked whether its samples are ready. Either side may
// be on its own thread.
class ClipRenderJob {
public:
    enum class State { Running, Finished, Failed };

    ClipRenderJob(std::string key, int channels, std::size_t frames)
        : key_(std::move(key)), channels_(channels), frames_(frames) {}

    // The clip's name: what the renderer knows its recipe by.
    const std::string& Key() const { return key_; }
    int Channels() const { return channels_; }
    std::size_t Frames() const { return frames_; }

    void Finish(std::vector<std::int16_t> samples);
    void Fail();
    State Current() const;
    // False once the clip has made its samples itself or is gone: the
    // renderer may drop the job unfinished.
    bool Wanted() const;

    // For the clip: the samples once Finished, and after that nothing.
    std::vector<std::int16_t> TakeSamples();
    void Abandon();

private:
    const std::string key_;
    const int channels_;
    const std::size_t frames_;
    mutable std::mutex mutex_;
    State state_ = State::Running;
    bool wanted_ = true;
    std::vector<std::int16_t> samples_;
};

// Somewhere other than this thread to make clips' samples, e.g. a browser's
// Web Worker where the build has no threads.
class BackgroundRenderer {
public:
    virtual ~BackgroundRenderer() = default;
    // Takes on the job and answers true, or answers false and the clip finds
    // another way.
    virtual bool Take(const std::shared_ptr<ClipRenderJob>& job) = 0;
};

}  // namespace engine
