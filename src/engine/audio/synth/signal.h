#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace engine::synth {

// One channel of float samples at 48 kHz, nominally in [-1, 1].
using Signal = std::vector<float>;

std::size_t SampleCount(float seconds);
float SecondsAt(std::size_t sample);

// Adds `what` into `into` from sample `offset` on, growing `into` as needed.
void MixAt(Signal& into, const Signal& what, std::size_t offset, float gain = 1.0f);
// The same, but what runs past the end comes round to the start: the tail of
// a note at the end of a loop rings on into its beginning, as it would when
// the loop repeats.
void MixWrapped(Signal& into, const Signal& what, std::size_t offset, float gain = 1.0f);

float Peak(const Signal& signal);
// Scales every channel by one factor so the loudest sample of any of them
// sits at `peakDbfs` (e.g. -3). Silence stays silent.
void NormalizePeak(std::vector<Signal*> channels, float peakDbfs);
// Short linear fades at both ends so a sound starts and stops without a click.
void FadeEdges(Signal& signal, float seconds);

// To 16-bit PCM, rounded and clamped; stereo interleaved (left and right
// must be the same length).
std::vector<std::int16_t> ToPcm(const Signal& mono);
std::vector<std::int16_t> ToPcm(const Signal& left, const Signal& right);
std::shared_ptr<const AudioClip> ToClip(std::string name, const Signal& mono);

}  // namespace engine::synth
