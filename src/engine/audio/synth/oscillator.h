#pragma once

namespace engine::synth {

inline constexpr float kSampleRate = 48000.0f;
inline constexpr float kTwoPi = 6.28318530717958647692f;

enum class Waveform { Sine, Triangle, Saw, Square };

// A phase-accumulating oscillator; the frequency may change every sample for
// sweeps and vibrato. Saw and square are band-limited (PolyBLEP), so high
// notes do not alias into harsh whistles.
class Oscillator {
public:
    explicit Oscillator(Waveform waveform = Waveform::Sine, float phase = 0.0f) : waveform_(waveform), phase_(phase) {}

    float Next(float frequencyHz);
    // In [0, 1): where in its cycle it is.
    float Phase() const { return phase_; }

private:
    Waveform waveform_;
    float phase_;
};

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(float midiNote);

}  // namespace engine::synth
