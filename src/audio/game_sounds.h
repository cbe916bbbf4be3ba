#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "board/sfx.h"
#include "engine/audio/synth/signal.h"

namespace engine {
class AudioClip;
}

namespace halfway {

// Every sound the game plays, made in code: one clip per effect, named after
// its SFX value, and the music loop ("music"). Effects are set to one
// loudness (measured over their active part, see loudness.h) with peaks kept
// under -1 dBFS; the music peaks at -3 dBFS. Each
// clip renders itself when first heard (a few milliseconds for an effect,
// tens for the music), so a headless run that never plays one costs nothing.
struct GameSounds {
    static constexpr float kPeakDbfs = -3.0f;  // the music
    static constexpr float kEffectLoudnessDbfs = -14.0f;
    static constexpr float kEffectCeilingDbfs = -1.0f;
    // Effects start and end this softly, so none clicks on or off.
    static constexpr float kEdgeFadeSeconds = 0.002f;

    std::array<std::shared_ptr<const engine::AudioClip>, kSfxCount> sfx;
    std::shared_ptr<const engine::AudioClip> music;

    const std::shared_ptr<const engine::AudioClip>& Sfx(SFX value) const {
        return sfx[static_cast<std::size_t>(value)];
    }

    // The clip of that name, or null.
    std::shared_ptr<const engine::AudioClip> Named(std::string_view name) const;

    // The samples an effect's clip holds, and the music loop's left channel.
    static engine::synth::Signal RenderedSfx(SFX value);
    static engine::synth::Signal RenderedMusicLeft();

    // New clips, none rendered yet.
    static GameSounds Synthesize();
    // Made on first use and kept for the process, so a scene reload plays
    // the very same clips and an output uploads each once.
    static const GameSounds& Shared();
};

}  // namespace halfway
