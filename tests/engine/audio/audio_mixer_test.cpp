/*
 * Checks how decibel settings become linear gain and how those gains multiply along a tree of
 * groups. AddGroup returns the index that later calls use; volumes are written in decibels, by
 * index or through an exposed parameter name, and read back as linear gain. The last test goes
 * through a handle made from a mixer and a group name instead of an index.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/quiet_log.h"

using engine::AudioMixer;

TEST(AudioMixer, DecibelsBecomeLinearGainWithEightyBelowAsSilence) {
    struct Case {
        float db;
        float gain;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The formula is 10^(dB/20), so -6.0206 gives 0.5. At -80 it would still give 1e-4, a hundred
    // times the tolerance, so the 0 expected there shows a real cut-off and not rounding.
    for (const Case c :
         {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{6.0206f, 2.0f}, Case{-79.9f, 1.0116e-4f},
          Case{-80.0f, 0.0f}, Case{-120.0f, 0.0f}, Case{-inf, 0.0f}, Case{std::nanf(""), 0.0f}}) {
        EXPECT_NEAR(engine::DecibelsToGain(c.db), c.gain, 1e-6f) << c.db;
    }
    EXPECT_FLOAT_EQ(engine::GainToDecibels(0.1f), -20.0f);
    EXPECT_FLOAT_EQ(engine::GainToDecibels(0.0f), AudioMixer::kSilenceDb);
    // By the formula 1e-9 would be -180 dB; the result stops at the same floor that a gain of zero
    // gets.
    EXPECT_FLOAT_EQ(engine::GainToDecibels(1e-9f), AudioMixer::kSilenceDb);
}

TEST(AudioMixer, AGroupIsHeardAtTheProductOfItsChainUpToMaster) {
    AudioMixer mixer;
    const int music = mixer.AddGroup("Music");
    const int bed = mixer.AddGroup("Bed", music);
    const int sfx = mixer.AddGroup("SFX");
    EXPECT_EQ(mixer.FindGroup("Master"), AudioMixer::kMaster);
    EXPECT_EQ(mixer.FindGroup("Bed"), bed);
    EXPECT_EQ(mixer.FindGroup("bed"), -1) << "names match exactly";
    EXPECT_EQ(mixer.GroupParent(bed), music);
    EXPECT_EQ(mixer.GroupParent(music), AudioMixer::kMaster);
    EXPECT_EQ(mixer.GroupParent(AudioMixer::kMaster), -1);

    mixer.SetGroupVolume(AudioMixer::kMaster, -6.0206f);
    mixer.SetGroupVolume(music, -6.0206f);
    mixer.SetGroupVolume(bed, -20.0f);
    // Master alone is 0.5, Music 0.5 · 0.5 = 0.25, and Bed a further 0.1 of that, 0.025.
    EXPECT_NEAR(mixer.GroupGain(AudioMixer::kMaster), 0.5f, 1e-5f);
    EXPECT_NEAR(mixer.GroupGain(music), 0.25f, 1e-5f);
    EXPECT_NEAR(mixer.GroupGain(bed), 0.025f, 1e-5f);
    EXPECT_NEAR(mixer.GroupGain(sfx), 0.5f, 1e-5f) << "a sibling feels only Master";

    mixer.SetGroupVolume(music, -80.0f);
    // Bed still has its own -20 dB; the zero comes from its parent, and a product with zero is
    // exact, so no tolerance is needed.
    EXPECT_EQ(mixer.GroupGain(bed), 0.0f) << "silencing a group silences what is under it";
    EXPECT_NEAR(mixer.GroupGain(sfx), 0.5f, 1e-5f);
}

TEST(AudioMixer, ExposedParametersDriveTheirGroupsAndBottomOutAtSilence) {
    test::QuietLog quiet;
    AudioMixer mixer("GameMixer");
    const int sfx = mixer.AddGroup("SFX");
    mixer.ExposeVolume("sfx_vol", sfx);
    mixer.ExposeVolume("_Vol", AudioMixer::kMaster);

    const auto before = mixer.Revision();
    EXPECT_TRUE(mixer.SetFloat("sfx_vol", -3.1f));
    EXPECT_GT(mixer.Revision(), before) << "sources learn that their gains are stale";
    float db = 0.0f;
    ASSERT_TRUE(mixer.GetFloat("sfx_vol", db));
    EXPECT_FLOAT_EQ(db, -3.1f);
    EXPECT_FLOAT_EQ(mixer.GroupVolume(sfx), -3.1f);
    ASSERT_TRUE(mixer.GetFloat("_Vol", db));
    EXPECT_FLOAT_EQ(db, 0.0f) << "untouched parameters read 0 dB";

    // A slider at 0 asks for 20·log10(0) = -inf.
    EXPECT_TRUE(mixer.SetFloat("sfx_vol", -std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(mixer.GetFloat("sfx_vol", db));
    EXPECT_EQ(db, AudioMixer::kSilenceDb);
    EXPECT_EQ(mixer.GroupGain(sfx), 0.0f);
    EXPECT_TRUE(mixer.SetFloat("sfx_vol", std::nanf("")));
    EXPECT_EQ(mixer.GroupGain(sfx), 0.0f);
    // Positive infinity is clamped to +20 dB, and 10^(20/20) = 10.
    mixer.SetFloat("sfx_vol", std::numeric_limits<float>::infinity());
    EXPECT_NEAR(mixer.GroupGain(sfx), 10.0f, 1e-4f) << "never louder than +20 dB";
    EXPECT_TRUE(quiet.Texts().empty());

    EXPECT_FALSE(mixer.SetFloat("music_vol", -1.0f));
    EXPECT_FALSE(mixer.GetFloat("music_vol", db));
    // Two failed calls with the same unknown name leave a single message, which names both the
    // mixer and the parameter.
    ASSERT_EQ(quiet.Texts().size(), 1u);
    EXPECT_NE(quiet.Texts()[0].find("GameMixer"), std::string::npos) << quiet.Texts()[0];
    EXPECT_NE(quiet.Texts()[0].find("music_vol"), std::string::npos) << quiet.Texts()[0];
}

TEST(AudioMixer, AnEmptyGroupReferenceGoesStraightOutAtFullGain) {
    engine::AudioMixerGroup none;
    EXPECT_EQ(none.Gain(), 1.0f);
    auto mixer = std::make_shared<AudioMixer>();
    mixer->AddGroup("SFX");
    mixer->SetGroupVolume(mixer->FindGroup("SFX"), -20.0f);
    EXPECT_NEAR(engine::MixerGroup(mixer, "SFX").Gain(), 0.1f, 1e-6f);
}
