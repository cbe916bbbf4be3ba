// A long sitting in one level: 100,000 steps with undos along the way. The
// heap may grow only by what the undo list holds, and a restart keeps that
// for the next attempt; the list's cost per step is printed as the figure for
// the docs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <random>

#include "board/level.h"
#include "common/heap.h"
#include "common/quiet_log.h"
#include "engine/scene/scene_object.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"
#include "undo/step_stack.h"

namespace {

using halfway::sim::Command;

constexpr int kSteps = 100000;
// The heap outside the undo list may move by this much: allocator and
// container slack, nothing that grows with the number of steps.
constexpr std::ptrdiff_t kSlackBytes = 512 * 1024;

// Heap bytes outside the undo list.
std::ptrdiff_t HeapBesides(const halfway::StepStack& stack) {
    return static_cast<std::ptrdiff_t>(test::LiveHeapBytes()) - static_cast<std::ptrdiff_t>(stack.Bytes());
}

TEST(LongSession, HundredThousandStepsWithUndosGrowOnlyTheUndoList) {
    test::QuietLog quiet;
    // The largest shipped board, with a door that cuts arms.
    const auto loaded = halfway::LoadLevelFile(HALFWAY_SOURCE_DIR "/levels/19-cut-the-retreat.level");
    ASSERT_TRUE(loaded) << loaded.error;
    halfway::sim::Session session(*loaded.level);
    halfway::StepStack& stack = *session.GetLevel().Owner().GetComponent<halfway::StepStack>();

    const engine::Vec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::mt19937 random(19);
    Command push;
    push.kind = Command::Kind::Push;
    Command undo;
    undo.kind = Command::Kind::Undo;

    // Warm up first, so one-off allocations (pools, caches) are not counted as growth.
    for (int i = 0; i < 200; ++i) {
        push.left = random() % 2 == 0;
        push.value = directions[random() % 4];
        session.Run(push);
    }
    stack.DoRestartLevel();
    session.ForgetRecorded();
    const std::ptrdiff_t baseline = HeapBesides(stack);
    const std::size_t listAtStart = stack.Bytes();

    int steps = 0;
    int undos = 0;
    std::size_t deepest = 0;
    for (int tries = 0; steps < kSteps; ++tries) {
        ASSERT_LT(tries, 20 * kSteps) << "the hands stopped moving after " << steps << " steps";
        const std::size_t before = stack.snapshots.size();
        if (random() % 5 == 0) {
            session.Run(undo);
            undos += stack.snapshots.size() < before;
        } else {
            push.left = random() % 2 == 0;
            push.value = directions[random() % 4];
            session.Run(push);
            steps += stack.snapshots.size() > before;
        }
        deepest = std::max(deepest, stack.snapshots.size());
        if (tries % 4096 == 0) {
            session.ForgetRecorded();  // the sim's own record of sounds, not the game's
            const std::ptrdiff_t besides = HeapBesides(stack);
            ASSERT_LT(besides - baseline, kSlackBytes) << "after " << steps << " steps the heap outside the undo "
                                                       << "list grew by " << (besides - baseline) << " bytes";
        }
    }
    const std::size_t entries = stack.snapshots.size();
    const std::size_t listBytes = stack.Bytes();
    std::printf(
        "%d steps and %d undos: %zu entries in the undo list (at most %zu), %zu bytes, %.0f bytes per "
        "entry\n",
        steps, undos, entries, deepest, listBytes,
        static_cast<double>(listBytes - listAtStart) / static_cast<double>(entries - 2));
    EXPECT_GT(undos, kSteps / 10);
    EXPECT_GT(entries, 1000u) << "the list should be deep enough to show its cost per step";

    // A restart cuts the list back to the level's start and keeps its blocks
    // for the next attempt (block_storage_test shows them filled again).
    stack.DoRestartLevel();
    session.ForgetRecorded();
    EXPECT_EQ(stack.snapshots.size(), 2u);
    EXPECT_GE(stack.Bytes(), listBytes - 4096) << "the restart gave the list's memory back";
    EXPECT_LT(HeapBesides(stack) - baseline, kSlackBytes);
}

}  // namespace
