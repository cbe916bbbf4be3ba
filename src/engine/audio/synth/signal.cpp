/*
 * Mixes, scales and fades float signals, then converts them to 16-bit PCM as the last step. Levels
 * may pass 1 while mixing, since only the conversion clamps them; normalizing before it avoids
 * that clipping.
 */
#include "engine/audio/synth/signal.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth/oscillator.h"

namespace engine::synth {
namespace {

std::int16_t PcmSample(float x) {
    // Clamping first keeps the rounded value within 16 bits: 1 gives 32767 and -1 gives -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

std::size_t SampleCount(float seconds) {
    return seconds <= 0.0f ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

float SecondsAt(std::size_t sample) { return static_cast<float>(sample) / kSampleRate; }

void MixAt(Signal& into, const Signal& what, std::size_t offset, float gain) {
    if (into.size() < offset + what.size()) into.resize(offset + what.size(), 0.0f);
    for (std::size_t i = 0; i < what.size(); ++i) into[offset + i] += what[i] * gain;
}

void MixWrapped(Signal& into, const Signal& what, std::size_t offset, float gain) {
    const std::size_t n = into.size();
    if (n == 0) return;
    // In runs up to the end of `into`, then round again from its start.
    std::size_t done = 0;
    // With 10 samples in `into`, offset 23 starts at 3; 15 samples then go in as a run of 7 and a
    // run of 8 from the start.
    std::size_t at = offset % n;
    while (done < what.size()) {
        const std::size_t run = std::min(what.size() - done, n - at);
        float* out = into.data() + at;
        const float* in = what.data() + done;
        for (std::size_t i = 0; i < run; ++i) out[i] += in[i] * gain;
        done += run;
        at = 0;
    }
}

float Peak(const Signal& signal) {
    float peak = 0.0f;
    for (float s : signal) peak = std::max(peak, std::fabs(s));
    return peak;
}

void NormalizePeak(std::vector<Signal*> channels, float peakDbfs) {
    float peak = 0.0f;
    for (const Signal* c : channels) peak = std::max(peak, Peak(*c));
    // Silence has no peak to scale by, and going on would divide by zero.
    if (peak <= 0.0f) return;
    // A peak of 0.5 and a target of -3 dB give 0.708 / 0.5, a scale of about 1.416.
    const float scale = std::pow(10.0f, peakDbfs / 20.0f) / peak;
    for (Signal* c : channels) {
        for (float& s : *c) s *= scale;
    }
}

void FadeEdges(Signal& signal, float seconds) {
    // Capped at half the signal so the two fades do not overlap. When n is 0 the loop, and its
    // division by n, is skipped.
    const std::size_t n = std::min(SampleCount(seconds), signal.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        signal[i] *= g;
        signal[signal.size() - 1 - i] *= g;
    }
}

std::vector<std::int16_t> ToPcm(const Signal& mono) {
    std::vector<std::int16_t> pcm(mono.size());
    std::transform(mono.begin(), mono.end(), pcm.begin(), PcmSample);
    return pcm;
}

std::vector<std::int16_t> ToPcm(const Signal& left, const Signal& right) {
    assert(left.size() == right.size() && "stereo channels differ in length");
    // Where asserts are compiled out, the extra samples of a longer channel are left out.
    const std::size_t frames = std::min(left.size(), right.size());
    std::vector<std::int16_t> pcm(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        pcm[2 * i] = PcmSample(left[i]);
        pcm[2 * i + 1] = PcmSample(right[i]);
    }
    return pcm;
}

std::shared_ptr<const AudioClip> ToClip(std::string name, const Signal& mono) {
    return std::make_shared<const AudioClip>(std::move(name), 1, ToPcm(mono));
}

}  // namespace engine::synth
