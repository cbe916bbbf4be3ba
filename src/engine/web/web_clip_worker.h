#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/background_renderer.h"

namespace engine {

// Renders clips in a Web Worker: a second, small module (its JS side is
// clip_worker.js) that knows clips by their names and makes their samples
// with the same code as the page, so they come out the same. This build has
// no threads; without this a long clip would hold up the page for as long as
// it takes to make.
//
// Where the worker cannot start (no Worker in the browser, a page policy
// forbids it) or stops, it takes no jobs and fails the ones it had, so the
// clips render on the main thread; one log line says so.
class WebClipWorker final : public BackgroundRenderer {
public:
    // `url`: the worker's script, relative to the page.
    explicit WebClipWorker(const std::string& url);
    WebClipWorker(const WebClipWorker&) = delete;
    WebClipWorker& operator=(const WebClipWorker&) = delete;
    // Fails what is still running: those clips render themselves.
    ~WebClipWorker() override;

    bool Take(const std::shared_ptr<ClipRenderJob>& job) override;
    // Hands in the samples that have come back, a piece a frame; call every frame.
    void Pump();
    bool Running() const { return worker_ != 0; }
    // How many jobs the worker has finished.
    int Finished() const { return finished_; }

private:
    // Stops taking jobs and fails those it has, logging why once.
    void Stop(int reason);

    int worker_ = 0;  // handle of the JS side's worker, 0 when there is none
    int nextJob_ = 1;
    int finished_ = 0;
    struct Job {
        std::shared_ptr<ClipRenderJob> job;
        bool answered = false;
        std::size_t total = 0;              // samples in the answer
        std::vector<std::int16_t> samples;  // taken so far
    };
    std::map<int, Job> running_;               // by job id
    std::unique_ptr<std::int16_t[]> scratch_;  // where a piece of an answer lands first
};

}  // namespace engine
