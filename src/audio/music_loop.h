#pragma once

#include "engine/audio/synth/signal.h"

namespace halfway {

struct StereoSignal {
    engine::synth::Signal left;
    engine::synth::Signal right;
};

// The game's calm music: eight bars of soft pads, a walking bass and a mallet
// tune, 24 s at 80 beats a minute. Every note that rings past the end is
// folded back onto the start, so the loop repeats with no seam to hear.
StereoSignal SynthesizeMusicLoop();

inline constexpr float kMusicLoopSeconds = 24.0f;

}  // namespace halfway
