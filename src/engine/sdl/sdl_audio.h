#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

struct Mix_Chunk;

namespace engine {

// Sound output through SDL_mixer: 48 kHz stereo, 32 channels. Without an
// audio device the game runs silent: one log line says so, and every call
// after that does nothing (loads return -1, plays return -1).
//
// As the scene's AudioOutput each voice is one channel, its gain the
// channel's volume; a clip is uploaded the first time it plays and kept
// until the output closes. A long clip not rendered yet (the music) is
// rendered on a worker thread: its voice counts as playing at once and is
// heard from the first Pump after the samples are done.
class SdlAudio final : public AudioOutput {
public:
    static constexpr int kChannels = 32;

    SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() override;

    bool Available() const { return available_; }

    // A clip id, or -1 when the sound cannot be had (logged once per file).
    int LoadClip(const std::filesystem::path& path);
    int LoadClipFromMemory(const std::vector<std::uint8_t>& wav);

    // The channel it plays on, or -1 (no such clip, every channel busy).
    int Play(int clip, float volume01, bool loop);
    // Channels outside 0..kChannels-1 are ignored, never taken as "all".
    void Stop(int channel);
    void SetChannelVolume(int channel, float volume01);
    bool IsPlaying(int channel) const;

    int StartVoice(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop) override;
    void StopVoice(int voice) override;
    void SetVoiceGain(int voice, float gain) override;
    bool IsVoicePlaying(int voice) const override;
    // How many clips have been uploaded for voices.
    int UploadedClipCount() const { return static_cast<int>(uploaded_.size()); }
    // Starts the voices whose clips have finished rendering; once a frame.
    void Pump();
    // Clips this long or longer are rendered off the calling thread.
    static constexpr std::size_t kBackgroundRenderFrames = 48000;

private:
    struct WaitingVoice {
        int voice;
        std::shared_ptr<const AudioClip> clip;
        float gain;
        bool loop;
    };
    int Keep(Mix_Chunk* chunk);
    // Plays an uploaded clip as `voice`; false when no channel is free.
    bool Begin(int voice, const AudioClip& clip, float gain, bool loop);
    WaitingVoice* Waiting(int voice);
    int Upload(const AudioClip& clip);
    // The channel the voice still owns, or -1.
    int ChannelOf(int voice) const;
    static bool ValidChannel(int channel) { return channel >= 0 && channel < kChannels; }

    bool available_ = false;
    std::vector<Mix_Chunk*> clips_;
    std::set<std::string> reportedFiles_;
    std::map<std::uint64_t, int> uploaded_;  // clip id -> clip index, -1 when it would not decode
    std::array<int, kChannels> channelVoice_{};
    int nextVoice_ = 0;
    std::vector<WaitingVoice> waiting_;
};

}  // namespace engine
