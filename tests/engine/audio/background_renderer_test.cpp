/*
 * Follows an audio clip whose samples are made by a registered renderer instead of the clip's own
 * recipe. The clip hands over a job; the test then finishes or fails that job by hand, which makes
 * every interleaving repeatable. Whoever supplies the samples first wins, and a job reports itself
 * unwanted once its clip has samples or is gone. When the renderer fails or declines, the clip
 * falls back to its recipe.
 */
#include "engine/audio/background_renderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

using engine::AudioClip;
using engine::ClipRenderJob;

namespace {

// Keeps every job it is handed, to be finished or failed by the test.
class FakeRenderer final : public engine::BackgroundRenderer {
public:
    // Registration is shared by all clips, so a renderer registers itself for its own lifetime and
    // the destructor clears the pointer before it can dangle. Each test therefore builds the
    // renderer before its clips, which are destroyed first.
    explicit FakeRenderer(bool takes = true) : takes_(takes) { AudioClip::SetBackgroundRenderer(this); }
    ~FakeRenderer() override { AudioClip::SetBackgroundRenderer(nullptr); }

    bool Take(const std::shared_ptr<ClipRenderJob>& job) override {
        // Declined requests are counted as well, which lets a test prove that a clip asks no
        // second time.
        ++asked;
        if (takes_) jobs.push_back(job);
        return takes_;
    }

    int asked = 0;
    std::vector<std::shared_ptr<ClipRenderJob>> jobs;

private:
    bool takes_;
};

// A recipe that counts its renders and gives `samples` samples of 3.
AudioClip::Render Counted(std::atomic<int>& renders, std::size_t samples = 8) {
    // The counter is captured by reference and must outlive the clip. It is atomic because the
    // recipe may run on another thread.
    return [&renders, samples] {
        ++renders;
        return std::vector<std::int16_t>(samples, 3);
    };
}

}  // namespace

TEST(BackgroundRenderer, ATakenClipWaitsForTheRenderersSamplesCutToItsLength) {
    FakeRenderer renderer;
    std::atomic<int> renders = 0;
    const AudioClip clip("music", 2, 3, Counted(renders));
    clip.RenderInBackground();
    clip.RenderInBackground();
    ASSERT_EQ(renderer.jobs.size(), 1u) << "handed over once";
    const ClipRenderJob& job = *renderer.jobs[0];
    EXPECT_EQ(job.Key(), "music");
    EXPECT_EQ(job.Channels(), 2);
    EXPECT_EQ(job.Frames(), 3u);
    EXPECT_FALSE(clip.SamplesReady());
    EXPECT_FALSE(clip.Rendered());
    EXPECT_TRUE(clip.TryRenderInBackground()) << "still under way";

    // Two channels of three frames need 6 samples, so the last two of these 8 are cut off.
    renderer.jobs[0]->Finish({1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_TRUE(clip.SamplesReady());
    EXPECT_TRUE(clip.Rendered());
    EXPECT_EQ(clip.Samples(), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(renders, 0) << "the recipe never ran here";
    EXPECT_FALSE(renderer.jobs[0]->Wanted());
}

TEST(BackgroundRenderer, SamplesAskedForEarlyAreMadeHereAndTheLateResultIsDropped) {
    FakeRenderer renderer;
    std::atomic<int> renders = 0;
    const AudioClip clip("music", 1, 4, Counted(renders));
    ASSERT_TRUE(clip.TryRenderInBackground());
    // The recipe yields 8 samples and the clip keeps its 4 frames. Asking for them does not wait
    // for the job, which nobody has finished.
    EXPECT_EQ(clip.Samples(), std::vector<std::int16_t>(4, 3));
    EXPECT_EQ(renders, 1);
    EXPECT_FALSE(renderer.jobs[0]->Wanted());

    renderer.jobs[0]->Finish({9, 9, 9, 9});
    EXPECT_EQ(clip.Samples(), std::vector<std::int16_t>(4, 3));
    EXPECT_TRUE(clip.SamplesReady());
}

// After the renderer fails a clip, or declines it, the clip goes the way it
// would with no renderer: a thread here, where there are threads.
TEST(BackgroundRenderer, AFailedOrDeclinedClipRendersOnAThreadAndTheRendererIsNotAskedAgain) {
    for (const bool takes : {true, false}) {
        SCOPED_TRACE(takes ? "failed" : "declined");
        FakeRenderer renderer(takes);
        std::atomic<int> renders = 0;
        const AudioClip clip("music", 1, 4, Counted(renders));
        // This holds in both rounds: either the renderer took the job, or it declined and the clip
        // went straight on to its own recipe.
        ASSERT_EQ(clip.TryRenderInBackground(), true);
        if (takes) {
            EXPECT_EQ(renders, 0);
            renderer.jobs[0]->Fail();
            renderer.jobs[0]->Finish({1, 1, 1, 1});  // too late: failed is final
            EXPECT_FALSE(clip.SamplesReady());
            EXPECT_TRUE(clip.TryRenderInBackground()) << "now on a thread";
        }
        // Samples may be called while the thread is still at work, yet the recipe must have run
        // just once.
        EXPECT_EQ(clip.Samples(), std::vector<std::int16_t>(4, 3));
        EXPECT_EQ(renders, 1);
        EXPECT_EQ(renderer.asked, 1);
    }
}

TEST(BackgroundRenderer, AClipThatGoesLetsItsJobGo) {
    FakeRenderer renderer;
    std::atomic<int> renders = 0;
    auto clip = std::make_unique<AudioClip>("music", 1, 4, Counted(renders));
    clip->RenderInBackground();
    ASSERT_TRUE(renderer.jobs[0]->Wanted());
    clip.reset();
    EXPECT_FALSE(renderer.jobs[0]->Wanted());
    renderer.jobs[0]->Finish({1, 2, 3, 4});  // harmless
    EXPECT_EQ(renderer.jobs[0]->TakeSamples(), std::vector<std::int16_t>{}) << "nothing kept for no one";
}

TEST(BackgroundRenderer, ClipsMadeFromSamplesOrAlreadyRenderedAreNeverHandedOver) {
    FakeRenderer renderer;
    const AudioClip made("tick", 1, {1, 2});
    std::atomic<int> renders = 0;
    const AudioClip rendered("tock", 1, 2, Counted(renders));
    // Asking for the samples first renders the clip here, so nothing is left to hand over.
    rendered.Samples();
    for (const AudioClip* clip : {&made, &rendered}) {
        // True here means that the samples are made or on their way, not that a job was started.
        EXPECT_TRUE(clip->TryRenderInBackground()) << clip->Name();
        clip->RenderInBackground();
    }
    EXPECT_EQ(renderer.asked, 0);
}
