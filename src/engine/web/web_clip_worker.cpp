#include "engine/web/web_clip_worker.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "engine/log/log.h"

// The JS side keeps, per handle, the worker and the answers that have come
// back, by job id, until the C++ side takes them. Why a worker is gone, as a
// number: 1 the browser has no Worker, 2 it would not start one, 3 the worker
// stopped (its script or module would not load, or it crashed).

// The macros below hold JS, which clang-format would mangle.
// clang-format off
// A handle, or the reason there is none, negated.
EM_JS(int, halfway_clip_worker_open, (const char* url), {
    if (typeof Worker === "undefined") return -1;
    var worker;
    try {
        worker = new Worker(UTF8ToString(url));
    } catch (e) {
        return -2;
    }
    var all = Module.halfwayClipWorkers || (Module.halfwayClipWorkers = {next: 1});
    var handle = all.next++;
    var w = all[handle] = {worker: worker, stopped: 0, answers: new Map(), dropped: new Set()};
    var stop = function() {
        if (!w.stopped) w.stopped = 3;
        worker.terminate();
    };
    worker.onmessage = function(event) {
        var m = event.data;
        if (m.failed !== undefined) return stop();
        if (!w.dropped.delete(m.id)) w.answers.set(m.id, m.samples || null);
    };
    worker.onerror = function(event) {
        event.preventDefault();
        stop();
    };
    return handle;
});

EM_JS(void, halfway_clip_worker_post, (int handle, int id, const char* key), {
    Module.halfwayClipWorkers[handle].worker.postMessage({id: id, key: UTF8ToString(key)});
});

// 0 while the worker runs, else why it stopped.
EM_JS(int, halfway_clip_worker_stopped, (int handle), {
    return Module.halfwayClipWorkers[handle].stopped;
});

// -1 while the job runs, -2 when the worker had no such clip, else how many
// samples it made.
EM_JS(int, halfway_clip_worker_answer, (int handle, int id), {
    var answers = Module.halfwayClipWorkers[handle].answers;
    if (!answers.has(id)) return -1;
    var samples = answers.get(id);
    return samples ? samples.length : -2;
});

// Copies `count` of the answer's samples, from the `from`th on, to `into`.
EM_JS(void, halfway_clip_worker_copy, (int handle, int id, int from, int count, std::int16_t* into), {
    var samples = Module.halfwayClipWorkers[handle].answers.get(id);
    HEAP16.set(samples.subarray(from, from + count), into >> 1);
});

// Lets go of the answer, or of the one still to come.
EM_JS(void, halfway_clip_worker_forget, (int handle, int id), {
    var w = Module.halfwayClipWorkers[handle];
    if (!w.answers.delete(id)) w.dropped.add(id);
});

EM_JS(void, halfway_clip_worker_close, (int handle), {
    Module.halfwayClipWorkers[handle].worker.terminate();
    delete Module.halfwayClipWorkers[handle];
});
// clang-format on

namespace engine {
namespace {

// A megabyte: about a millisecond's copying into fresh memory.
constexpr std::size_t kSamplesTakenPerPump = std::size_t{1} << 19;

const char* WhyStopped(int reason) {
    switch (reason) {
        case 1:
            return "this browser has no Web Worker";
        case 2:
            return "the browser would not start the sound worker";
        default:
            return "the sound worker stopped";
    }
}

}  // namespace

WebClipWorker::WebClipWorker(const std::string& url) {
    const int opened = halfway_clip_worker_open(url.c_str());
    if (opened > 0)
        worker_ = opened;
    else
        Stop(-opened);
}

WebClipWorker::~WebClipWorker() {
    for (auto& [id, running] : running_) running.job->Fail();
    if (worker_) halfway_clip_worker_close(worker_);
}

void WebClipWorker::Stop(int reason) {
    Log::Info("Long sounds are made on the page's main thread: {0}.", WhyStopped(reason));
    for (auto& [id, running] : running_) running.job->Fail();
    running_.clear();
    if (worker_) halfway_clip_worker_close(worker_);
    worker_ = 0;
}

bool WebClipWorker::Take(const std::shared_ptr<ClipRenderJob>& job) {
    if (!worker_) return false;
    const int id = nextJob_++;
    halfway_clip_worker_post(worker_, id, job->Key().c_str());
    running_.emplace(id, Job{job, false, 0, {}});
    return true;
}

void WebClipWorker::Pump() {
    if (!worker_) return;
    if (const int reason = halfway_clip_worker_stopped(worker_)) return Stop(reason);
    for (auto it = running_.begin(); it != running_.end();) {
        const int id = it->first;
        Job& running = it->second;
        if (!running.job->Wanted()) {
            halfway_clip_worker_forget(worker_, id);
            it = running_.erase(it);
            continue;
        }
        if (!running.answered) {
            const int answer = halfway_clip_worker_answer(worker_, id);
            if (answer == -1) {
                ++it;
                continue;
            }
            if (answer == -2) {
                halfway_clip_worker_forget(worker_, id);
                running.job->Fail();
                it = running_.erase(it);
                continue;
            }
            running.answered = true;
            running.total = static_cast<std::size_t>(answer);
            running.samples.reserve(running.total);
        }
        // Taken in a piece a frame: fresh memory for millions of samples at
        // once would hold up a frame.
        const std::size_t count = std::min(kSamplesTakenPerPump, running.total - running.samples.size());
        if (count > 0) {
            if (!scratch_) scratch_.reset(new std::int16_t[kSamplesTakenPerPump]);
            halfway_clip_worker_copy(worker_, id, static_cast<int>(running.samples.size()), static_cast<int>(count),
                                     scratch_.get());
            running.samples.insert(running.samples.end(), scratch_.get(), scratch_.get() + count);
        }
        if (running.samples.size() < running.total) {
            ++it;
            continue;
        }
        halfway_clip_worker_forget(worker_, id);
        running.job->Finish(std::move(running.samples));
        ++finished_;
        it = running_.erase(it);
    }
}

}  // namespace engine
