#pragma once

#include <string_view>

#include "board/sfx.h"
#include "engine/audio/synth/signal.h"

namespace halfway {

// The game's own effects, made from oscillators and noise with fixed seeds so
// they come out the same every run. Raw levels; GameSounds normalises them.
engine::synth::Signal SynthesizeSfx(SFX value);
// The clip name of an effect: the value's name.
std::string_view SfxClipName(SFX value);
// How long the effect's clip is: known without making it, and never shorter
// than what its recipe renders.
float SfxSeconds(SFX value);

namespace recipe {

// Sounds of play.
engine::synth::Signal ArmCut();
engine::synth::Signal ArmDisappear();
engine::synth::Signal BlockPush();
engine::synth::Signal ButtomPress();
engine::synth::Signal DoorOpen();
engine::synth::Signal HandMove();
engine::synth::Signal HandNotMove();

// Sounds of the flow around play.
engine::synth::Signal EndingClap();
engine::synth::Signal EndingJingle();
engine::synth::Signal GameCompleteJingle();
engine::synth::Signal Restart();
engine::synth::Signal Undo();
engine::synth::Signal Woosh();

}  // namespace recipe
}  // namespace halfway
