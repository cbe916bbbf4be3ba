#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

// Sound output through SDL_mixer: 48 kHz stereo, 32 channels. Without an
// audio device the game runs silent: one log line says so, and every call
// after that does nothing (loads return -1, plays return -1).
class SdlAudio {
public:
    static constexpr int kChannels = 32;

    SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio();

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

private:
    int Keep(Mix_Chunk* chunk);
    static bool ValidChannel(int channel) { return channel >= 0 && channel < kChannels; }

    bool available_ = false;
    std::vector<Mix_Chunk*> clips_;
    std::set<std::string> reportedFiles_;
};

}  // namespace engine
