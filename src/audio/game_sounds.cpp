/*
 * Wraps the synthesized effects and music in named clips. Synthesize gives each clip its name,
 * channel count and length at once, plus a function that makes the samples later, so the length
 * declared there and the one rendered must agree. Effects are levelled by loudness, the music by
 * its peak.
 */
#include "audio/game_sounds.h"

#include <string>

#include "audio/loudness.h"
#include "audio/music_loop.h"
#include "audio/sfx_recipes.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/synth/signal.h"

namespace halfway {
namespace {

std::vector<std::int16_t> RenderSfx(SFX value) { return engine::synth::ToPcm(GameSounds::RenderedSfx(value)); }

StereoSignal Music() {
    // Both channels go in together; levelling each on its own would shift the stereo balance.
    StereoSignal music = SynthesizeMusicLoop();
    engine::synth::NormalizePeak({&music.left, &music.right}, GameSounds::kPeakDbfs);
    return music;
}

std::vector<std::int16_t> RenderMusic() {
    const StereoSignal music = Music();
    return engine::synth::ToPcm(music.left, music.right);
}

}  // namespace

engine::synth::Signal GameSounds::RenderedSfx(SFX value) {
    engine::synth::Signal signal = SynthesizeSfx(value);
    // Cuts or pads to the length Synthesize declares for this clip, before loudness is measured.
    signal.resize(engine::synth::SampleCount(SfxSeconds(value)), 0.0f);
    engine::synth::FadeEdges(signal, GameSounds::kEdgeFadeSeconds);
    NormalizeLoudness(signal, kEffectLoudnessDbfs, kEffectCeilingDbfs);
    // The soft ceiling lifts quiet samples relative to loud ones, which steepens the first fade,
    // so the edges are faded again.
    engine::synth::FadeEdges(signal, GameSounds::kEdgeFadeSeconds);
    return signal;
}

// Renders the whole loop anew on each call.
engine::synth::Signal GameSounds::RenderedMusicLeft() { return Music().left; }

GameSounds GameSounds::Synthesize() {
    GameSounds sounds;
    for (int i = 0; i < kSfxCount; ++i) {
        const auto value = static_cast<SFX>(i);
        // The slot is the SFX value itself, which Sfx() relies on. The lambda copies the value
        // because it runs after the loop has moved on.
        sounds.sfx[static_cast<std::size_t>(i)] = std::make_shared<const engine::AudioClip>(
            std::string(SfxClipName(value)), 1, engine::synth::SampleCount(SfxSeconds(value)),
            [value] { return RenderSfx(value); });
    }
    sounds.music = std::make_shared<const engine::AudioClip>("music", 2, engine::synth::SampleCount(kMusicLoopSeconds),
                                                             RenderMusic);
    return sounds;
}

std::shared_ptr<const engine::AudioClip> GameSounds::Named(std::string_view name) const {
    if (music && music->Name() == name) return music;
    for (const auto& clip : sfx) {
        // Slots may be empty in a GameSounds that Synthesize did not fill.
        if (clip && clip->Name() == name) return clip;
    }
    return nullptr;
}

const GameSounds& GameSounds::Shared() {
    static const GameSounds sounds = Synthesize();
    return sounds;
}

}  // namespace halfway
