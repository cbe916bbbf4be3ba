/*
 * Composes the background loop in code. Four layers (pads, bass, melody and shaker) are each added
 * into one stereo buffer of the loop's full length, following the shared chord table and beat
 * grid. Notes are mixed wrapped around the buffer, so what rings past the end sounds at the start
 * and the loop has no seam. The only chance involved comes from fixed seeds, so every render gives
 * the same tune. The sum is not levelled here; the caller does that.
 */
#include "audio/music_loop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "audio/recipe_parts.h"
#include "engine/audio/synth/envelope.h"
#include "engine/audio/synth/noise.h"
#include "engine/audio/synth/oscillator.h"

namespace halfway {
namespace {

using engine::synth::Adsr;
using engine::synth::MixAt;
using engine::synth::MixWrapped;
using engine::synth::NoteFrequency;
using engine::synth::Oscillator;
using engine::synth::SampleCount;
using engine::synth::Signal;
using engine::synth::Waveform;

// 80 beats a minute: a beat lasts 0.75 s, an eighth 0.375 s, a bar 3 s and the eight bars 24 s.
constexpr float kBeat = 60.0f / 80.0f;
constexpr int kBeatsPerBar = 4;
constexpr float kBar = kBeat * kBeatsPerBar;
constexpr float kEighth = kBeat / 2.0f;
constexpr int kBars = 8;
// These lengths are exact in binary, so comparing floats with == is sound here. A new tempo or bar
// count needs kMusicLoopSeconds changed with it.
static_assert(kBars * kBar == kMusicLoopSeconds);

struct Bar {
    std::array<float, 4> pad;  // MIDI notes
    // A MIDI note too, used by the bass alone.
    float root;
};

// Cmaj7 Am7 Fmaj7 G6 | Cmaj7 Am7 Dm7 G7sus4, voiced close around middle C.
constexpr std::array<Bar, kBars> kChords{{
    {{55, 59, 60, 64}, 36},
    {{55, 57, 60, 64}, 45},
    {{53, 57, 60, 64}, 41},
    {{55, 59, 62, 64}, 43},
    {{55, 59, 60, 64}, 36},
    {{55, 57, 60, 64}, 45},
    {{53, 57, 60, 62}, 38},
    {{53, 55, 60, 62}, 43},
}};

// Equal-power pan: -1 is hard left, 1 hard right.
void MixPanned(StereoSignal& into, const Signal& what, float at, float pan, float gain) {
    // Maps pan to an angle from 0 to a quarter turn. The centre gives an eighth of a turn, so both
    // sides get about 0.707 and the total power stays the same wherever a note sits.
    const float angle = (pan + 1.0f) * 0.25f * engine::synth::kTwoPi / 2.0f;
    const std::size_t offset = SampleCount(at);
    MixWrapped(into.left, what, offset, gain * std::cos(angle));
    MixWrapped(into.right, what, offset, gain * std::sin(angle));
}

// Notes come back again and again; each pitch is rendered once.
class NoteCache {
public:
    // The pitch is the whole key: a second call with another length or maker would get the first
    // one's samples back, so each cache must serve one kind of note. The returned reference stays
    // valid as more notes are added, since map entries do not move.
    template <class Make>
    const Signal& Get(float note, Make&& make) {
        auto it = notes_.find(note);
        if (it == notes_.end()) it = notes_.emplace(note, make(note)).first;
        return it->second;
    }

private:
    std::map<float, Signal> notes_;
};

Signal PadNote(float note, float length) {
    const Adsr env{0.8f, 0.6f, 0.75f, 1.5f};
    const float hz = NoteFrequency(note);
    Oscillator a(Waveform::Triangle), b(Waveform::Triangle, 0.37f);
    engine::synth::OnePoleLowPass soften(900.0f);
    return recipe::Render(env.Length(length), [&](float t) {
        // The two voices sit 0.4% below and above the pitch and beat slowly against each other: at
        // 220 Hz they run at 219.12 and 220.88, about 1.8 beats a second.
        const float detuned = 0.5f * (a.Next(hz * 0.996f) + b.Next(hz * 1.004f));
        return soften.Process(detuned) * env.At(t, length);
    });
}

Signal BassNote(float note, float length) {
    const Adsr env{0.02f, 0.4f, 0.6f, 0.35f};
    const float hz = NoteFrequency(note);
    Oscillator fundamental, second;
    return recipe::Render(env.Length(length), [&](float t) {
        return (fundamental.Next(hz) + 0.25f * second.Next(hz * 2.0f)) * env.At(t, length);
    });
}

// The chord tone of `bar` closest to `near`, or one a step or two away.
float PickTone(const Bar& bar, float near, engine::synth::Noise& rng) {
    // For the first chord the candidates are 71, 72, 76, 79, 83 and 84. With `near` at 76 the
    // closest three are 76, 79 and 72, and one of those is drawn, so a note may repeat.
    std::vector<float> tones;
    for (float n : bar.pad) {
        for (float up : {12.0f, 24.0f}) {
            if (n + up >= 69.0f && n + up <= 86.0f) tones.push_back(n + up);
        }
    }
    std::sort(tones.begin(), tones.end(),
              [near](float x, float y) { return std::fabs(x - near) < std::fabs(y - near); });
    const std::size_t choices = std::min<std::size_t>(3, tones.size());
    // Unit must stay below 1 for the index to stay inside the choices.
    return tones[static_cast<std::size_t>(rng.Unit() * static_cast<float>(choices))];
}

void AddPads(StereoSignal& out) {
    NoteCache pads;
    for (int bar = 0; bar < kBars; ++bar) {
        const Bar& chord = kChords[static_cast<std::size_t>(bar)];
        for (std::size_t i = 0; i < chord.pad.size(); ++i) {
            // Spreads the four voices from left to right at -0.45, -0.15, 0.15 and 0.45.
            const float pan = -0.45f + 0.3f * static_cast<float>(i);
            const Signal& note = pads.Get(chord.pad[i], [](float n) { return PadNote(n, kBar); });
            MixPanned(out, note, static_cast<float>(bar) * kBar, pan, 0.16f);
        }
    }
}

void AddBass(StereoSignal& out) {
    // Two caches because the notes differ in length, which the cache's key does not hold.
    NoteCache longNotes, shortNotes;
    for (int bar = 0; bar < kBars; ++bar) {
        const float root = kChords[static_cast<std::size_t>(bar)].root;
        const float start = static_cast<float>(bar) * kBar;
        MixPanned(out, longNotes.Get(root, [](float n) { return BassNote(n, kBeat * 1.8f); }), start, 0.0f, 0.35f);
        // The fifth on the odd bars walks the line along.
        const float second = bar % 2 ? root + 7.0f : root;
        MixPanned(out, shortNotes.Get(second, [](float n) { return BassNote(n, kBeat * 1.5f); }), start + 2.0f * kBeat,
                  0.0f, 0.28f);
    }
}

// A tune on the eighth-note grid: the first four bars set a rhythm that the
// last four repeat over their own chords; the last bar thins out to breathe.
void AddMelody(StereoSignal& out) {
    // The draws are used in order: 32 for the rhythm, then one per note played. An extra draw
    // anywhere changes every choice after it.
    engine::synth::Noise rng(2024);
    constexpr int kEighths = 2 * kBeatsPerBar;
    std::array<std::array<bool, kEighths>, 4> rhythm{};
    for (auto& bar : rhythm) {
        // Eighths on the beat are likelier to sound than those between; the first of each bar is
        // then forced on.
        for (int k = 0; k < kEighths; ++k) bar[static_cast<std::size_t>(k)] = rng.Unit() < (k % 2 ? 0.22f : 0.55f);
        bar[0] = true;
    }
    // The tune is built apart from `out` so that the echoes repeat it alone, not the pads and bass
    // already mixed there.
    StereoSignal dry{Signal(out.left.size()), Signal(out.right.size())};
    NoteCache mallets;
    float previous = 76.0f;
    for (int bar = 0; bar < kBars; ++bar) {
        for (int k = 0; k < kEighths; ++k) {
            bool play = rhythm[static_cast<std::size_t>(bar % 4)][static_cast<std::size_t>(k)];
            if (bar == kBars - 1) play = k == 0 || k == 4;
            if (!play) continue;
            // Each pick becomes the centre for the next one, which keeps the line moving in small
            // steps across chord changes.
            previous = PickTone(kChords[static_cast<std::size_t>(bar)], previous, rng);
            const float at = static_cast<float>(bar) * kBar + static_cast<float>(k) * kEighth;
            const Signal& note = mallets.Get(previous, [](float n) { return recipe::Mallet(n, 0.35f, 1.2f); });
            MixPanned(dry, note, at, -0.2f, 0.3f);
        }
    }
    // A dotted-eighth echo, bouncing across, gives the room some air.
    const std::size_t echo = SampleCount(kEighth * 1.5f);
    MixAt(out.left, dry.left, 0);
    MixAt(out.right, dry.right, 0);
    // The first echo, 0.5625 s late, swaps sides; the second, after twice that, is back on its own
    // side and quieter.
    MixWrapped(out.right, dry.left, echo, 0.3f);
    MixWrapped(out.left, dry.right, echo, 0.3f);
    MixWrapped(out.left, dry.left, 2 * echo, 0.12f);
    MixWrapped(out.right, dry.right, 2 * echo, 0.12f);
}

// A soft shaker on the off-beats.
void AddShaker(StereoSignal& out) {
    std::uint32_t seed = 300;
    for (int eighth = 1; eighth < kBars * 2 * kBeatsPerBar; eighth += 2) {
        // A new seed for each of the 32 hits keeps them from being identical copies.
        const Signal hit = recipe::NoiseHit(
            seed++, engine::synth::Biquad(engine::synth::Biquad::Kind::HighPass, 7000.0f), 0.015f, 0.06f, 0.003f);
        MixPanned(out, hit, static_cast<float>(eighth) * kEighth, 0.35f, 0.05f);
    }
}

}  // namespace

StereoSignal SynthesizeMusicLoop() {
    const std::size_t frames = SampleCount(kMusicLoopSeconds);
    // The buffers need their full length before any layer runs, as AddMelody sizes its own from
    // them.
    StereoSignal out{Signal(frames), Signal(frames)};
    AddPads(out);
    AddBass(out);
    AddMelody(out);
    AddShaker(out);
    return out;
}

}  // namespace halfway
