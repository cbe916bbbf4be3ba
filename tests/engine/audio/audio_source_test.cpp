/*
 * Runs an audio source inside a headless scene and reads the voices it starts from a recording
 * output. Play, PlayOneShot and Stop act on the output at once, while later changes to mute,
 * volume or the mixer reach a running voice when the next frame ends, so such tests call Step
 * before they look. Voices keeps ended voices in the list and Playing holds those still sounding,
 * which is why tests compare both counts. The final test drives the recording output directly with
 * a clock of its own.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_tweens.h"
#include "engine/headless/headless_backend.h"
#include "engine/scene/scene_object.h"

using engine::AudioSource;
using Voice = engine::RecordingAudioOutput::Voice;

namespace {

// The samples are value-initialised to zero, since the tests need a clip's name and length but not
// its sound. With one channel, the sample count is simply seconds times the sample rate.
std::shared_ptr<const engine::AudioClip> Clip(const char* name, double seconds) {
    return std::make_shared<const engine::AudioClip>(
        name, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * engine::AudioClip::kSampleRate)));
}

// A source in a headless scene, with a 10 fps clock so times are round.
struct SourceScene {
    engine::HeadlessBackend app{0.1f};
    engine::RecordingAudioOutput& out = app.Audio();
    std::shared_ptr<engine::AudioMixer> mixer = std::make_shared<engine::AudioMixer>();
    AudioSource* source = nullptr;

    explicit SourceScene(bool playOnAwake = false) {
        mixer->AddGroup("SFX");
        // The fields are set inside the Build callback so that they are in place when the source
        // wakes; with playOnAwake the clip is already playing once this constructor returns.
        app.GetScene().Build([&] {
            source = &app.GetScene().CreateObject("Source").AddComponent<AudioSource>();
            source->clip = Clip("thud", 0.5);
            source->playOnAwake = playOnAwake;
        });
    }
    // Ended voices count too, so this fits only before a second voice has been started.
    const Voice& Only() {
        EXPECT_EQ(out.Voices().size(), 1u);
        return out.Voices().front();
    }
};

}  // namespace

TEST(AudioSource, PlayStartsItsClipAtItsVolumeThroughItsGroupAndRestarts) {
    SourceScene s;
    s.source->volume = 0.5f;
    s.mixer->SetGroupVolume(s.mixer->FindGroup("SFX"), -6.0206f);
    s.source->outputAudioMixerGroup = engine::MixerGroup(s.mixer, "SFX");
    s.source->loop = true;
    s.source->Play();
    const Voice& v = s.Only();
    EXPECT_EQ(v.clip, "thud");
    // Source volume 0.5 times group gain 0.5 (-6.0206 dB) makes 0.25.
    EXPECT_NEAR(v.startGain, 0.25f, 1e-5f);
    EXPECT_TRUE(v.loop);
    EXPECT_TRUE(s.source->IsPlaying());

    s.app.Step(3);
    s.source->Play();
    ASSERT_EQ(s.out.Voices().size(), 2u);
    // Three steps of 0.1 s put the restart at 0.3 s, where the old voice stops and the new one
    // starts.
    EXPECT_NEAR(*s.out.Voices()[0].stopped, 0.3, 1e-6) << "a playing source restarts from the beginning";
    EXPECT_NEAR(s.out.Voices()[1].start, 0.3, 1e-6);
    EXPECT_EQ(s.out.Playing().size(), 1u);
}

TEST(AudioSource, OneShotsOverlapNeverLoopAndStopOnlyWithStop) {
    SourceScene s;
    s.source->volume = 0.8f;
    s.source->loop = true;
    s.source->Play();
    s.source->PlayOneShot(Clip("pop", 0.2), 0.5f);
    s.source->PlayOneShot(Clip("pop", 0.2), 1.0f);
    ASSERT_EQ(s.out.Voices().size(), 3u);
    EXPECT_FALSE(s.out.Voices()[1].loop) << "one-shots never loop";
    EXPECT_NEAR(s.out.Voices()[1].startGain, 0.4f, 1e-6f);
    EXPECT_NEAR(s.out.Voices()[2].startGain, 0.8f, 1e-6f);

    s.source->Play();
    // The first looping voice was replaced, so four voices have been started and three sound: the
    // new one and two one-shots.
    EXPECT_EQ(s.out.Playing().size(), 3u) << "a restart leaves one-shots be";
    s.source->Stop();
    EXPECT_TRUE(s.out.Playing().empty());
    EXPECT_FALSE(s.source->IsPlaying());
    s.source->PlayOneShot(nullptr);
    EXPECT_EQ(s.out.Voices().size(), 4u) << "no clip, no voice";
}

TEST(AudioSource, MuteVolumeAndMixerChangesReachPlayingVoicesAtTheEndOfTheFrame) {
    SourceScene s;
    s.source->outputAudioMixerGroup = engine::MixerGroup(s.mixer, "SFX");
    s.source->loop = true;
    s.source->Play();
    // The voice is looked up again by id for each reading, so that the lambda sees its current
    // gain.
    const int id = s.out.Voices().front().id;
    auto gain = [&] { return s.out.Find(id)->gain; };

    s.source->mute = true;
    s.app.Step();
    EXPECT_EQ(gain(), 0.0f);
    EXPECT_TRUE(s.source->IsPlaying()) << "muted sources play on unheard";
    s.source->mute = false;
    s.source->volume = 0.5f;
    s.app.Step();
    EXPECT_FLOAT_EQ(gain(), 0.5f);
    s.mixer->SetGroupVolume(s.mixer->FindGroup("SFX"), -20.0f);
    s.app.Step();
    // The volume is still 0.5 and the group now gives 0.1, hence 0.05.
    EXPECT_NEAR(gain(), 0.05f, 1e-6f);
    s.source->volume = 3.0f;
    s.app.Step();
    // A volume of 3 counts as 1, which leaves just the group's 0.1.
    EXPECT_NEAR(gain(), 0.1f, 1e-6f) << "volume is 0..1";
    s.source->mute = true;
    // No Step comes before the check: mute already applies to the gain a voice starts with.
    s.source->PlayOneShot(Clip("pop", 0.2));
    EXPECT_EQ(s.out.Voices().back().startGain, 0.0f) << "a muted source starts voices silent";
}

TEST(AudioSource, AClipRunsOutAfterItsLengthUnlessItLoops) {
    SourceScene s;
    s.source->Play();
    // Four steps reach 0.4 s of a 0.5 s clip. The fifth lands on its end, and a voice at its end
    // no longer counts as playing.
    s.app.Step(4);
    EXPECT_TRUE(s.source->IsPlaying());
    s.app.Step(1);
    EXPECT_FALSE(s.source->IsPlaying()) << "0.5 s clip, 0.5 s on";

    s.source->loop = true;
    s.source->Play();
    s.app.Step(20);
    EXPECT_TRUE(s.source->IsPlaying());
}

TEST(AudioSource, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    SourceScene s(true);
    EXPECT_TRUE(s.source->IsPlaying());
    EXPECT_EQ(s.Only().clip, "thud");
    s.source->SetEnabled(false);
    EXPECT_FALSE(s.source->IsPlaying());
    s.source->Play();
    EXPECT_EQ(s.out.Voices().size(), 1u) << "a disabled source plays nothing";
    s.source->SetEnabled(true);
    EXPECT_EQ(s.out.Voices().size(), 2u);
    s.app.GetScene().DestroyImmediate(s.source->Owner());
    EXPECT_TRUE(s.out.Playing().empty()) << "a destroyed source falls silent";
}

TEST(AudioSource, VolumeTweensFadeFromWhereTheVolumeIs) {
    SourceScene s;
    s.source->loop = true;
    s.source->volume = 0.8f;
    s.source->Play();
    engine::TweenVolume(*s.source, 0.2f, 1.0f);
    // Half way through the second the volume must lie strictly between its ends, whatever the
    // easing. Six more steps make 1.1 s, past the end, so rounding in the summed steps cannot
    // leave the fade unfinished.
    s.app.Step(5);
    EXPECT_GT(s.source->volume, 0.2f);
    EXPECT_LT(s.source->volume, 0.8f);
    s.app.Step(6);
    EXPECT_FLOAT_EQ(s.source->volume, 0.2f);
    EXPECT_FLOAT_EQ(s.out.Voices().front().gain, 0.2f);
}

// This scene is built without the headless backend, so there is no output to start a voice on.
// Playing must then do nothing, and the same goes for a source that belongs to no object.
TEST(AudioSource, WithoutABackendOutputTheSceneIsSilent) {
    engine::Scene scene;
    AudioSource& source = scene.CreateObject("Source").AddComponent<AudioSource>();
    source.clip = Clip("thud", 0.5);
    source.Play();
    source.PlayOneShot(source.clip);
    scene.Frame(0.1f);
    EXPECT_FALSE(source.IsPlaying());

    AudioSource loose;  // on no object at all
    loose.clip = source.clip;
    loose.Play();
    loose.Stop();
    EXPECT_FALSE(loose.IsPlaying());
}

TEST(RecordingAudioOutput, KeepsEveryVoiceWithItsTimesAndIgnoresStaleIds) {
    // The output asks this clock for the time. Voice a starts at 1.0 and lasts a second, so it is
    // still running at 1.5, when its gain is changed, and over by 2.5.
    double now = 1.0;
    engine::RecordingAudioOutput out([&] { return now; });
    const int a = out.StartVoice(Clip("a", 1.0), 0.5f, false);
    const int b = out.StartVoice(Clip("b", 1.0), 1.0f, true);
    EXPECT_NE(a, b);
    now = 1.5;
    out.SetVoiceGain(a, 0.25f);
    out.StopVoice(b);
    now = 2.5;
    EXPECT_FALSE(out.IsVoicePlaying(a));
    out.SetVoiceGain(a, 0.9f);  // ran out at 2.0
    out.StopVoice(a);
    out.StopVoice(42);
    EXPECT_EQ(out.StartVoice(nullptr, 1.0f, false), -1);

    const Voice& va = *out.Find(a);
    EXPECT_EQ(va.clip, "a");
    EXPECT_FLOAT_EQ(va.startGain, 0.5f);
    EXPECT_FLOAT_EQ(va.gain, 0.25f) << "a finished voice keeps its last gain";
    EXPECT_FALSE(va.stopped.has_value()) << "it ran out rather than being stopped";
    // The end follows from start plus length, 1.0 + 1.0 = 2.0, and not from the 2.5 at which it is
    // asked.
    EXPECT_DOUBLE_EQ(*va.EndBy(now), 2.0);
    EXPECT_DOUBLE_EQ(*out.Find(b)->stopped, 1.5);
    EXPECT_EQ(out.StartCount("a"), 1);
    EXPECT_EQ(out.Last("b")->id, b);
    EXPECT_EQ(out.Last("c"), nullptr);
}
