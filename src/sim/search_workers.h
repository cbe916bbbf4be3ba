#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "level_format/level_data.h"
#include "sim/board_expander.h"
#include "sim/solver.h"
#include "sim/state_store.h"

namespace halfway::sim {

// Worker threads that expand one breadth-first level of boards at a time,
// each on a live level of its own. The level's boards are cut into runs
// that the workers take as they come free; what each run's tries led to is
// handed back run by run in the order of the boards and their tries, which
// is the order one thread would have found them in. So whoever takes them
// in (the search, storing new boards) sees the same sequence for any number
// of workers.
class SearchWorkers {
public:
    // What one try that the rules took led to.
    struct Found {
        std::uint32_t at;   // the board it was tried from
        std::uint8_t move;  // as stored: hand, direction, settles
        TryKind kind;
        std::uint32_t offset;  // the board's bytes in its run's `bytes`
        std::uint32_t size;
    };
    struct Run {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        std::vector<Found> found;
        std::vector<std::uint8_t> bytes;
        std::atomic<bool> ready{false};
    };

    // Builds each worker's level and brings its start to rest. `start` and
    // `root` are the start's bytes and the board the search starts from, as
    // the first worker writes them; every worker writes the same.
    SearchWorkers(const LevelData& level, const SolveOptions& options, unsigned threads);
    ~SearchWorkers();
    SearchWorkers(const SearchWorkers&) = delete;
    SearchWorkers& operator=(const SearchWorkers&) = delete;

    // False when the start never came to rest or cannot be written down.
    bool StartSettled() const { return startSettled_; }
    bool RootStorable() const { return rootStorable_; }
    const std::vector<std::uint8_t>& Start() const { return start_; }
    const std::vector<std::uint8_t>& Root() const { return root_; }

    // Tries every move from boards [begin, end) of `store` and hands each
    // run to `take`, in order, as soon as it and every run before it are
    // done; `take` returns false to stop the level there. `startAt` is the
    // store's copy of the start. While `take` runs, the workers go on
    // reading boards of `store` below `end`: `take` may only add to it, and
    // only within its reserve (or with `overlap` false, which waits for the
    // whole level before the first `take`).
    void Expand(const StateStore& store, std::uint32_t begin, std::uint32_t end, std::uint32_t startAt, bool overlap,
                const std::function<bool(const Run&)>& take);

    std::size_t TriesRun() const { return triesRun_; }
    std::size_t FramesRun() const;

private:
    struct Worker;
    void Work(Worker& worker);
    void ExpandRun(Worker& worker, Run& run);

    const LevelData& level_;
    const SolveOptions& options_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::vector<std::unique_ptr<Run>> runs_;
    std::vector<std::uint8_t> start_;
    std::vector<std::uint8_t> root_;
    bool startSettled_ = true;
    bool rootStorable_ = true;
    std::atomic<std::size_t> triesRun_{0};

    // The level under way, as the workers see it.
    const StateStore* store_ = nullptr;
    std::uint32_t startAt_ = 0;
    std::size_t runCount_ = 0;
    std::atomic<std::size_t> nextRun_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;  // a new level, or the end
    std::condition_variable done_;  // a run is ready, or a worker is idle
    std::uint64_t generation_ = 0;
    unsigned busy_ = 0;  // workers still on the level under way
    bool quit_ = false;
};

}  // namespace halfway::sim
