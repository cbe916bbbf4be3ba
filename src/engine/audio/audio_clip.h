#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where there are no threads (a browser build without them) no clip renders
// on one, and std::future, with its locking and error reporting, stays out.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ENGINE_CLIP_THREADS 0
#else
#define ENGINE_CLIP_THREADS 1
#include <future>
#endif

namespace engine {

class BackgroundRenderer;
class ClipRenderJob;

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
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Where RenderInBackground() hands clips first; null for none. The
    // renderer must outlive its time here (set null before it goes).
    static void SetBackgroundRenderer(BackgroundRenderer* renderer);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    // Renders the clip first if it has not been yet, or waits for the
    // background thread to finish. One still with the background renderer
    // is rendered here instead, and the renderer's result is dropped.
    const std::vector<std::int16_t>& Samples() const;
    bool Rendered() const;
    // Starts rendering elsewhere, so a long clip need not hold up a frame:
    // with the background renderer if it takes the clip, else on a worker
    // thread, else (no threads) here and now. The samples are the same as
    // rendering here would give. Does nothing once rendered or started.
    void RenderInBackground() const;
    // As RenderInBackground(), but never renders here: false when the clip
    // still waits for Samples() to render it, true when its samples are
    // ready or being made elsewhere. After the renderer failed a clip it is
    // not asked again, so asking again is how a caller learns of that.
    bool TryRenderInBackground() const;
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
#if ENGINE_CLIP_THREADS
    mutable std::future<std::vector<std::int16_t>> pending_;  // on a worker thread
#endif
    mutable std::shared_ptr<ClipRenderJob> job_;  // with the background renderer
    mutable bool rendererFailed_ = false;

    // Takes in what the background renderer has finished, or hears it failed.
    void CollectJob() const;
    void Keep(std::vector<std::int16_t> samples) const;
    bool OnThread() const;  // being rendered on a worker thread
    std::uint64_t id_;
};

}  // namespace engine
