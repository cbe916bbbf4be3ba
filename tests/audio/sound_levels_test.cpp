// The effects are balanced by how loud they sound, measured on the very
// samples the clips hold: none sits more than 6 dB from the median but the
// soft cues heard on every step, and the whole stays comfortable on a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "audio/game_sounds.h"
#include "audio/loudness.h"
#include "audio/sfx_recipes.h"
#include "setup/game_audio.h"

namespace {

using halfway::SFX;

// Heard on every step, or after every refused one: meant to sit under the rest.
bool SoftCue(SFX v) { return v == SFX::handMove || v == SFX::handNotMove; }

TEST(SoundLevels, EffectsAreBalancedByMeasuredLoudness) {
    std::vector<float> loud(halfway::kSfxCount);
    for (int i = 0; i < halfway::kSfxCount; ++i) {
        const auto v = static_cast<SFX>(i);
        const auto samples = halfway::GameSounds::RenderedSfx(v);
        loud[i] = halfway::ActiveLoudnessDbfs(samples) + halfway::ToDb(halfway::EffectVolume(v));
        std::printf("%-20s active %6.1f dBFS  peak %6.1f dBFS  source %5.1f dB  heard %6.1f dB\n",
                    std::string(halfway::SfxClipName(v)).c_str(), halfway::ActiveLoudnessDbfs(samples),
                    halfway::PeakDbfs(samples), halfway::ToDb(halfway::EffectVolume(v)), loud[i]);
    }
    std::vector<float> sorted = loud;
    std::sort(sorted.begin(), sorted.end());
    const float median = sorted[sorted.size() / 2];
    std::printf("median %.1f dB\n", median);
    const auto music = halfway::GameSounds::RenderedMusicLeft();
    std::printf("music rms %.1f dBFS peak %.1f bed %.1f\n", halfway::RmsDbfs(music), halfway::PeakDbfs(music),
                halfway::MusicBedDb());
    // At the default sliders (effects 0.7, music and master 0.8) on a phone:
    // effects near -19 dBFS, the music a few dB under them, nothing clipping.
    const float master = halfway::ToDb(0.8f), effects = halfway::ToDb(0.7f), musicSlider = halfway::ToDb(0.8f);
    const float heardEffects = median + effects + master;
    const float heardMusic = halfway::RmsDbfs(music) + halfway::MusicBedDb() + musicSlider + master;
    std::printf("at the default sliders: effects %.1f dBFS, music %.1f dBFS\n", heardEffects, heardMusic);
    EXPECT_GT(heardEffects, -22.0f);
    EXPECT_LT(heardEffects, -16.0f);
    EXPECT_GT(heardEffects - heardMusic, 3.0f);
    EXPECT_LT(heardEffects - heardMusic, 10.0f);
    for (int i = 0; i < halfway::kSfxCount; ++i) {
        const auto v = static_cast<SFX>(i);
        if (SoftCue(v)) {
            EXPECT_LT(loud[i], median) << halfway::SfxClipName(v);
            continue;
        }
        EXPECT_NEAR(loud[i], median, 6.0f) << halfway::SfxClipName(v);
    }
}

}  // namespace
