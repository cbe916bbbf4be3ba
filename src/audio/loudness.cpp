/*
 * Measures signals in decibels and brings effects to a common loudness. The measures work on
 * linear samples and convert at the end through ToDb, whose floor of -120 stands for silence
 * throughout.
 */
#include "audio/loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace halfway {

// The floor keeps log10 away from zero; a gain of 0.5 reads about -6 dB.
float ToDb(float gain) { return gain > 1e-6f ? 20.0f * std::log10(gain) : -120.0f; }
float FromDb(float db) { return std::pow(10.0f, db / 20.0f); }

float RmsDbfs(const engine::synth::Signal& signal) {
    if (signal.empty()) return -120.0f;
    double sum = 0.0;
    for (float s : signal) sum += static_cast<double>(s) * s;
    return ToDb(static_cast<float>(std::sqrt(sum / static_cast<double>(signal.size()))));
}

float PeakDbfs(const engine::synth::Signal& signal) { return ToDb(engine::synth::Peak(signal)); }

float ActiveLoudnessDbfs(const engine::synth::Signal& signal) {
    const std::size_t window = engine::synth::SampleCount(0.02f);
    std::vector<double> energies;  // mean square of each window
    for (std::size_t at = 0; at < signal.size(); at += window) {
        const std::size_t end = std::min(signal.size(), at + window);
        double sum = 0.0;
        for (std::size_t i = at; i < end; ++i) sum += static_cast<double>(signal[i]) * signal[i];
        // The last window may be short, so it is divided by its own length.
        energies.push_back(sum / static_cast<double>(end - at));
    }
    if (energies.empty()) return -120.0f;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    if (loudest <= 0.0) return -120.0f;
    // These are squared amplitudes, so a hundredth is 20 dB rather than 40. The loudest window
    // always passes, which keeps count above zero.
    const double gate = loudest * 0.01;  // 20 dB down
    double sum = 0.0;
    int count = 0;
    for (double e : energies)
        if (e >= gate) {
            sum += e;
            ++count;
        }
    return ToDb(static_cast<float>(std::sqrt(sum / count)));
}

void NormalizeLoudness(engine::synth::Signal& signal, float targetDbfs, float ceilingDbfs) {
    const float now = ActiveLoudnessDbfs(signal);
    // Silence has no loudness to scale from and stays as it is.
    if (now <= -119.0f) return;
    const float gain = FromDb(targetDbfs - now);
    const float ceiling = FromDb(ceilingDbfs);
    const float knee = ceiling * 0.5f;
    for (float& s : signal) {
        const float x = s * gain;
        const float a = std::fabs(x);
        // With a ceiling of 0.891 the knee is 0.446, and a sample scaled to 1.0 comes out near
        // 0.823. The curve leaves the knee at slope 1, so the join is smooth.
        s = a <= knee ? x : std::copysign(knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee)), x);
    }
}

}  // namespace halfway
