/*
 * Expands a range of stored boards on several threads and hands the results back in board order.
 * The constructor starts the threads, and each builds its own expander before it waits for work.
 * Expand cuts the range into runs, publishes them under mutex_ by raising generation_, and takes
 * finished runs by index while the workers claim further ones through nextRun_. wake_ carries news
 * to the workers, done_ carries it back. Expand returns once the workers have left the level, so
 * the next call may rewrite the fields that describe it.
 */
#include "sim/search_workers.h"

#include <algorithm>
#include <cassert>

namespace halfway::sim {

struct SearchWorkers::Worker {
    std::unique_ptr<BoardExpander> expander;
    std::vector<std::uint8_t> scratch;
    std::thread thread;
};

SearchWorkers::SearchWorkers(const LevelData& level, const SolveOptions& options, unsigned threads)
    : level_(level), options_(options) {
    threads = std::max(1u, threads);
    for (unsigned i = 0; i < threads; ++i) workers_.push_back(std::make_unique<Worker>());
    // Each worker builds its level on its own thread; the first one's start
    // is the search's.
    std::vector<std::vector<std::uint8_t>> starts(threads);
    std::vector<std::vector<std::uint8_t>> roots(threads);
    // These are char and not bool because vector<bool> packs its elements together, and threads
    // writing neighbouring entries would then race.
    std::vector<char> settled(threads, 0);
    std::vector<char> storable(threads, 0);
    unsigned ready = 0;
    for (unsigned i = 0; i < threads; ++i) {
        Worker* const worker = workers_[i].get();
        // The lambda refers to the constructor's locals, which live long enough because the
        // constructor waits for ready to reach threads. Past that count a thread uses only members
        // and its own Worker. i and worker are copied since they differ per turn.
        worker->thread = std::thread([&, i, worker] {
            Worker& w = *worker;
            {
                w.expander = std::make_unique<BoardExpander>(level_, options_);
                const int frames = w.expander->Settle();
                settled[i] = frames >= 0 ? 1 : 0;
                if (settled[i] != 0) storable[i] = w.expander->Begin(starts[i], roots[i]) ? 1 : 0;
            }
            {
                const std::lock_guard lock(mutex_);
                ++ready;
            }
            done_.notify_all();
            Work(w);
        });
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return ready == threads; });
    startSettled_ = settled[0] != 0;
    rootStorable_ = storable[0] != 0;
    start_ = std::move(starts[0]);
    root_ = std::move(roots[0]);
    for (unsigned i = 1; i < threads; ++i) {
        assert(settled[i] == settled[0] && storable[i] == storable[0] && starts[i] == start_ && roots[i] == root_ &&
               "every worker's level starts alike");
    }
}

SearchWorkers::~SearchWorkers() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_) w->thread.join();
}

std::size_t SearchWorkers::FramesRun() const {
    std::size_t frames = 0;
    for (const auto& w : workers_) frames += w->expander ? w->expander->FramesRun() : 0;
    return frames;
}

void SearchWorkers::Work(Worker& worker) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Comparing generations, not just waiting for the signal, lets a worker that was still
            // finishing the last level when wake_ was notified notice the new one.
            wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
            if (quit_) break;
            seen = generation_;
        }
        for (;;) {
            // Each index goes to one worker. The counter may overshoot: 5 runs and 3 workers leave
            // it at 8.
            const std::size_t i = nextRun_.fetch_add(1);
            if (i >= runCount_ || stop_) break;
            ExpandRun(worker, *runs_[i]);
            {
                // ready is atomic, yet it is set under the mutex so that the change cannot fall
                // between Expand's test and its sleep, which would lose the notification.
                const std::lock_guard lock(mutex_);
                runs_[i]->ready = true;
            }
            done_.notify_all();
        }
        {
            const std::lock_guard lock(mutex_);
            --busy_;
        }
        done_.notify_all();
    }
    worker.expander.reset();
}

void SearchWorkers::ExpandRun(Worker& worker, Run& run) {
    run.found.clear();
    run.bytes.clear();
    BoardExpander& ex = *worker.expander;
    std::size_t tries = 0;
    for (std::uint32_t at = run.begin; at < run.end && !stop_; ++at) {
        const std::span<const std::uint8_t> from = store_->Get(at);
        for (std::uint8_t m = 0; m < kTries; ++m) {
            // The previous try moved the live board, so the source board goes back before each
            // move.
            ex.PutBack(at, from, at == startAt_);
            ++tries;
            if (!ex.Try(m)) continue;
            const int frames = ex.Met() ? 0 : ex.Settle();
            const TryKind kind = ex.Outcome(frames, worker.scratch);
            // offset is the length of bytes before this board is appended: boards of 40 and 38
            // bytes start at 0 and 40.
            Found found{at, static_cast<std::uint8_t>(m | (frames > 0 ? kSettles : 0)), kind,
                        static_cast<std::uint32_t>(run.bytes.size()), 0};
            if (kind == TryKind::Board) {
                found.size = static_cast<std::uint32_t>(worker.scratch.size());
                run.bytes.insert(run.bytes.end(), worker.scratch.begin(), worker.scratch.end());
            }
            run.found.push_back(found);
        }
    }
    triesRun_ += tries;
}

void SearchWorkers::Expand(const StateStore& store, std::uint32_t begin, std::uint32_t end, std::uint32_t startAt,
                           bool overlap, const std::function<bool(const Run&)>& take) {
    const std::size_t n = end - begin;
    if (n == 0) return;
    // Runs small enough to keep every worker busy to the level's end, large
    // enough that taking one is rare.
    const std::size_t size = std::clamp<std::size_t>(n / (workers_.size() * 8), 1, 256);
    // Rounds up so the tail gets a run. With 1000 boards and 4 workers, size is 1000 / 32 = 31 and
    // count is 33, the last run holding 8 boards.
    const std::size_t count = (n + size - 1) / size;
    while (runs_.size() < count) runs_.push_back(std::make_unique<Run>());
    for (std::size_t i = 0; i < count; ++i) {
        runs_[i]->begin = static_cast<std::uint32_t>(begin + i * size);
        runs_[i]->end = static_cast<std::uint32_t>(std::min<std::size_t>(end, begin + (i + 1) * size));
        runs_[i]->ready = false;
    }
    {
        const std::lock_guard lock(mutex_);
        store_ = &store;
        startAt_ = startAt;
        runCount_ = count;
        nextRun_ = 0;
        stop_ = false;
        busy_ = static_cast<unsigned>(workers_.size());
        ++generation_;
    }
    wake_.notify_all();
    std::unique_lock lock(mutex_);
    if (!overlap) done_.wait(lock, [&] { return busy_ == 0; });
    for (std::size_t i = 0; i < count; ++i) {
        Run& run = *runs_[i];
        done_.wait(lock, [&] { return run.ready.load(); });
        // take runs unlocked, since workers need the mutex to mark their runs ready.
        lock.unlock();
        const bool more = take(run);
        lock.lock();
        if (!more) {
            stop_ = true;
            break;
        }
    }
    // Also needed after an early stop: workers may still be reading the store and writing to runs.
    done_.wait(lock, [&] { return busy_ == 0; });
}

}  // namespace halfway::sim
