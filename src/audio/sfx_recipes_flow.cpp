#include <array>
#include <cmath>

#include "audio/recipe_parts.h"
#include "audio/sfx_recipes.h"
#include "engine/audio/synth/envelope.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/oscillator.h"

namespace halfway {
namespace recipe {

using engine::synth::Biquad;
using engine::synth::SampleCount;
using Kind = engine::synth::Biquad::Kind;

namespace {

// Notes struck one after another, `step` seconds apart.
Signal Arpeggio(std::initializer_list<float> notes, float step, float tau, float ring) {
    Signal s;
    float at = 0.0f;
    for (float note : notes) {
        MixAt(s, Mallet(note, tau, ring), SampleCount(at));
        at += step;
    }
    return s;
}

Signal Chord(std::initializer_list<float> notes, float tau, float ring) {
    Signal s;
    for (float note : notes) MixAt(s, Mallet(note, tau, ring), 0, 0.5f);
    return s;
}

}  // namespace

// One clap: a few fast slaps of skin and a short room behind them.
Signal EndingClap() {
    Signal s;
    std::uint32_t seed = 61;
    for (float at : {0.0f, 0.009f, 0.02f, 0.028f}) {
        MixAt(s, NoiseHit(seed++, Biquad(Kind::BandPass, 1100.0f, 0.9f), 0.004f, 0.03f), SampleCount(at), 0.8f);
    }
    MixAt(s, NoiseHit(seed, Biquad(Kind::BandPass, 1100.0f, 0.7f), 0.06f, 0.3f, 0.002f), SampleCount(0.028f), 0.5f);
    return s;
}

// Up the C major chord and a soft chord under the last note.
Signal EndingJingle() {
    Signal s = Arpeggio({72, 76, 79}, 0.11f, 0.18f, 0.5f);
    MixAt(s, Mallet(84, 0.45f, 1.1f), SampleCount(0.33f));
    MixAt(s, Chord({60, 64, 67}, 0.4f, 1.0f), SampleCount(0.33f), 0.6f);
    return s;
}

// A longer fanfare: two rising phrases, a full chord and a sparkle above it.
Signal GameCompleteJingle() {
    Signal s = Arpeggio({67, 72, 76, 79}, 0.1f, 0.16f, 0.5f);
    MixAt(s, Arpeggio({76, 79, 84}, 0.1f, 0.16f, 0.5f), SampleCount(0.55f));
    MixAt(s, Chord({72, 76, 79, 84}, 0.7f, 1.6f), SampleCount(1.0f));
    MixAt(s, Chord({48, 55, 60}, 0.8f, 1.6f), SampleCount(1.0f), 0.7f);
    float at = 1.1f;
    for (float note : {96.0f, 91.0f, 100.0f, 96.0f}) {
        MixAt(s, Mallet(note, 0.12f, 0.4f), SampleCount(at), 0.25f);
        at += 0.12f;
    }
    return s;
}

// A tape spun back: a warbling fall, then a soft landing.
Signal Restart() {
    constexpr float kFall = 0.3f;
    engine::synth::Oscillator voice(engine::synth::Waveform::Triangle);
    engine::synth::Oscillator warble;
    engine::synth::OnePoleLowPass soften(2500.0f);
    Signal s = Render(kFall, [&](float t) {
        const float hz = 880.0f * std::pow(0.25f, t / kFall) * (1.0f + 0.03f * warble.Next(28.0f));
        return soften.Process(voice.Next(hz)) * std::min(1.0f, t / 0.005f) * std::min(1.0f, (kFall - t) / 0.04f);
    });
    MixAt(s, Thump(140.0f, 90.0f, 0.02f, 0.05f, 0.2f), SampleCount(kFall - 0.03f), 0.7f);
    return s;
}

// Two quick notes stepping back down.
Signal Undo() {
    Signal s = Mallet(79, 0.07f, 0.16f);
    MixAt(s, Mallet(74, 0.09f, 0.2f), SampleCount(0.07f), 0.9f);
    return s;
}

// Air rushing past: noise swept up and back down under a swell.
Signal Woosh() {
    constexpr float kLength = 0.55f;
    engine::synth::Noise air(121);
    Biquad band(Kind::BandPass, 400.0f, 1.5f);
    return Render(kLength, [&](float t) {
        const float swell = engine::synth::Swell(t, kLength);
        band.Set(400.0f + 1800.0f * swell, 1.5f);
        return band.Process(air.Next()) * swell * swell;
    });
}

}  // namespace recipe

namespace {

struct Recipe {
    std::string_view name;
    float seconds;
    engine::synth::Signal (*make)();
};

// In the order of SFX.
constexpr std::array<Recipe, kSfxCount> kRecipes{{
    {"armCut", 0.2f, recipe::ArmCut},
    {"armDisappear", 0.18f, recipe::ArmDisappear},
    {"blockPush", 0.35f, recipe::BlockPush},
    {"buttomPress", 0.1f, recipe::ButtomPress},
    {"doorOpen", 0.65f, recipe::DoorOpen},
    {"endingClap", 0.33f, recipe::EndingClap},
    {"endingJingle", 1.43f, recipe::EndingJingle},
    {"gameCompleteJingle", 2.6f, recipe::GameCompleteJingle},
    {"handMove", 0.1f, recipe::HandMove},
    {"handNotMove", 0.25f, recipe::HandNotMove},
    {"restart", 0.47f, recipe::Restart},
    {"undo", 0.27f, recipe::Undo},
    {"woosh", 0.55f, recipe::Woosh},
}};

bool Known(SFX value) { return static_cast<int>(value) >= 0 && static_cast<int>(value) < kSfxCount; }

}  // namespace

engine::synth::Signal SynthesizeSfx(SFX value) {
    if (!Known(value)) return {};
    return kRecipes[static_cast<std::size_t>(value)].make();
}

float SfxSeconds(SFX value) { return Known(value) ? kRecipes[static_cast<std::size_t>(value)].seconds : 0.0f; }

std::string_view SfxClipName(SFX value) {
    return Known(value) ? kRecipes[static_cast<std::size_t>(value)].name : std::string_view("unknown");
}

}  // namespace halfway
