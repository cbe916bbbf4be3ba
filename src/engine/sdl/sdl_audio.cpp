/*
 * Plays sounds on a fixed set of SDL_mixer channels, with a layer of voices on top. Decoded chunks
 * sit in `clips_`, and a clip id is an index into it. StartVoice either begins a voice at once,
 * through Upload and Play, or queues it in `waiting_` until Pump finds its samples ready.
 * `channelVoice_` links a channel to its voice, so voice calls look the channel up first and then
 * use the channel calls.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_encoding.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr int kFrequency = 48000;
constexpr int kStereo = 2;
constexpr int kBufferFrames = 1024;  // about 21 ms: short enough for button clicks

// Maps 0..1 to SDL_mixer's 0..128, clamping first and rounding to nearest: 0.3 gives 38.4, so 38.
int MixerVolume(float volume01) {
    return static_cast<int>(std::lround(std::clamp(volume01, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Closes `rw` itself: SDL_mixer 2.6 leaks it on some failures when asked to.
Mix_Chunk* Decode(SDL_RWops* rw) {
    if (!rw) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    return chunk;
}

// ALSA prints its own errors to stderr, a dozen lines when there is no
// sound card; SDL's error says the same, in the one line logged below.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

SdlAudio::SdlAudio() {
    // -1 marks a channel without a voice; 0 would not do, as it is the first voice id handed out.
    channelVoice_.fill(-1);
    snd_lib_error_set_handler(&QuietAlsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("No audio device ({0}); the game runs silent.", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kStereo, kBufferFrames) != 0) {
        Log::Info("No audio device ({0}); the game runs silent.", SDL_GetError());
        // Undoes the init above, because the destructor does nothing while `available_` is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    available_ = true;
}

SdlAudio::~SdlAudio() {
    if (!available_) return;
    // Chunks may only be freed once no channel plays them.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : clips_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::LoadClip(const std::filesystem::path& path) {
    if (!available_) return -1;
    // The insert runs only after a failed decode, and succeeds once per path, so later failures of
    // the same file stay quiet though each call tries the load again.
    Mix_Chunk* chunk = Decode(SDL_RWFromFile(path.string().c_str(), "rb"));
    if (!chunk && reportedFiles_.insert(path.string()).second) {
        Log::Error("Sound {0} could not be loaded ({1}); check that the file exists and is a WAV or OGG file.",
                   path.string(), SDL_GetError());
    }
    return Keep(chunk);
}

int SdlAudio::LoadClipFromMemory(const std::vector<std::uint8_t>& wav) {
    if (!available_) return -1;
    if (wav.empty()) {
        Log::Error("Sound data in memory is empty; pass the bytes of a whole WAV file.");
        return -1;
    }
    // Decoding copies the samples into the chunk, so `wav` may be a temporary, as it is in Upload.
    Mix_Chunk* chunk = Decode(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())));
    if (!chunk) {
        Log::Error("Sound data in memory could not be decoded ({0}); pass the bytes of a whole WAV file.",
                   SDL_GetError());
    }
    return Keep(chunk);
}

// Clips are appended and not removed before the destructor, so an id stays valid: the third clip
// kept gets 2.
int SdlAudio::Keep(Mix_Chunk* chunk) {
    if (!chunk) return -1;
    clips_.push_back(chunk);
    return static_cast<int>(clips_.size()) - 1;
}

// Takes the lowest idle channel and never cuts off a sound that is playing. The channel is left
// without a voice; Begin fills that in afterwards.
int SdlAudio::Play(int clip, float volume01, bool loop) {
    if (!available_ || clip < 0 || clip >= static_cast<int>(clips_.size())) return -1;
    // The volume is set before the channel starts, so no sample plays at the
    // channel's previous volume.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_Playing(channel)) continue;
        // Whatever voice had the channel is over.
        channelVoice_[static_cast<std::size_t>(channel)] = -1;
        Mix_Volume(channel, MixerVolume(volume01));
        // SDL_mixer counts repeats: -1 loops without end, 0 plays once.
        return Mix_PlayChannel(channel, clips_[static_cast<std::size_t>(clip)], loop ? -1 : 0);
    }
    return -1;
}

void SdlAudio::Stop(int channel) {
    if (available_ && ValidChannel(channel)) Mix_HaltChannel(channel);
}

void SdlAudio::SetChannelVolume(int channel, float volume01) {
    if (available_ && ValidChannel(channel)) Mix_Volume(channel, MixerVolume(volume01));
}

bool SdlAudio::IsPlaying(int channel) const { return available_ && ValidChannel(channel) && Mix_Playing(channel) != 0; }

// A failed decode is stored as -1 too, so a bad clip is tried and logged once, and Play then
// refuses it.
int SdlAudio::Upload(const AudioClip& clip) {
    const auto known = uploaded_.find(clip.Id());
    if (known != uploaded_.end()) return known->second;
    const int index = LoadClipFromMemory(EncodeWav(clip));
    uploaded_[clip.Id()] = index;
    return index;
}

// A finished voice still owns its channel here until Play reuses it, so IsVoicePlaying must also
// ask the mixer.
int SdlAudio::ChannelOf(int voice) const {
    if (voice < 0) return -1;
    for (int channel = 0; channel < kChannels; ++channel) {
        if (channelVoice_[static_cast<std::size_t>(channel)] == voice) return channel;
    }
    return -1;
}

bool SdlAudio::Begin(int voice, const AudioClip& clip, float gain, bool loop) {
    const int channel = Play(Upload(clip), gain, loop);
    if (channel < 0) return false;
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    return true;
}

SdlAudio::WaitingVoice* SdlAudio::Waiting(int voice) {
    for (WaitingVoice& w : waiting_) {
        if (w.voice == voice) return &w;
    }
    return nullptr;
}

int SdlAudio::StartVoice(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop) {
    if (!available_ || !clip) return -1;
    const bool uploaded = uploaded_.contains(clip->Id());
    // Only a clip that is neither uploaded nor rendered, and has at least 48000 frames, waits; one
    // of 47999 frames begins right here.
    if (!uploaded && !clip->SamplesReady() && clip->Frames() >= kBackgroundRenderFrames) {
        clip->RenderInBackground();
        const int voice = nextVoice_++;
        waiting_.push_back({voice, clip, gain, loop});
        return voice;
    }
    // The id is used up only if the voice begins, so a failed start leaves it for the next one.
    const int voice = nextVoice_;
    if (!Begin(voice, *clip, gain, loop)) return -1;
    ++nextVoice_;
    return voice;
}

void SdlAudio::Pump() {
    // `i` moves on only past clips still rendering; after an erase the next voice slides into the
    // same slot.
    for (std::size_t i = 0; i < waiting_.size();) {
        const WaitingVoice& w = waiting_[i];
        if (!w.clip->SamplesReady()) {
            ++i;
            continue;
        }
        // The voice leaves the queue whether or not a channel was free, so with every channel busy
        // it ends unheard.
        Begin(w.voice, *w.clip, w.gain, w.loop);
        waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void SdlAudio::StopVoice(int voice) {
    // A voice may be queued or on a channel, so both are handled. ChannelOf gives -1 for a queued
    // voice, which Stop ignores.
    std::erase_if(waiting_, [voice](const WaitingVoice& w) { return w.voice == voice; });
    Stop(ChannelOf(voice));
}

void SdlAudio::SetVoiceGain(int voice, float gain) {
    // A queued voice keeps the new gain for the moment Pump starts it.
    if (WaitingVoice* w = Waiting(voice)) w->gain = gain;
    SetChannelVolume(ChannelOf(voice), gain);
}

bool SdlAudio::IsVoicePlaying(int voice) const {
    // A queued voice counts as playing, so callers do not take a clip still rendering for one that
    // has ended.
    for (const WaitingVoice& w : waiting_) {
        if (w.voice == voice) return true;
    }
    return IsPlaying(ChannelOf(voice));
}

}  // namespace engine
