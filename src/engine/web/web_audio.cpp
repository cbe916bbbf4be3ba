#include "engine/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"

// The JS side keeps, per context handle, the AudioContext, one AudioBuffer per
// clip id and the nodes of every voice still to be heard. Clip ids go through
// as doubles: exact far beyond the number of clips a game makes.

// The macros below hold JS, which clang-format would mangle.
// clang-format off
// Returns 0 when the browser has no WebAudio.
EM_JS(int, halfway_audio_open, (), {
    var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    var ctx;
    try {
        ctx = new Context();
    } catch (e) {
        return 0;
    }
    // Nothing is heard before Resume(), even where the page may autoplay.
    if (ctx.state === "running") ctx.suspend();
    var all = Module.halfwayAudio || (Module.halfwayAudio = {next: 1});
    var handle = all.next++;
    all[handle] = {ctx: ctx, resumed: false, resuming: false, buffers: new Map(), voices: new Map()};
    return handle;
});

EM_JS(void, halfway_audio_close, (int handle), {
    var a = Module.halfwayAudio[handle];
    a.voices.forEach(function(v) {
        v.source.onended = null;
        v.source.disconnect();
        v.gain.disconnect();
    });
    a.ctx.close();
    delete Module.halfwayAudio[handle];
});

EM_JS(void, halfway_audio_resume, (int handle), {
    var a = Module.halfwayAudio[handle];
    if (a.ctx.state === "closed") return;
    // Even a context that reads "running" may have the suspend from opening
    // still to come: resume queues behind it.
    a.resumed = true;
    a.resuming = true;
    var settled = function() { a.resuming = false; };
    a.ctx.resume().then(settled, settled);
});

// A hidden page goes quiet: nothing plays in the background, and the music
// takes up where it was when the page is shown again.
EM_JS(void, halfway_audio_hidden, (int handle, int hidden), {
    var a = Module.halfwayAudio[handle];
    if (a.ctx.state === "closed") return;
    a.hidden = hidden !== 0;
    if (a.hidden) {
        a.ctx.suspend();
    } else if (a.resumed) {
        a.resuming = true;
        var settled = function() { a.resuming = false; };
        a.ctx.resume().then(settled, settled);
    }
});

// A new, silent AudioBuffer for the clip; 0 when the browser would not make one.
EM_JS(int, halfway_audio_make_buffer, (int handle, double clip, int frames, int channels, int rate), {
    var a = Module.halfwayAudio[handle];
    try {
        a.buffers.set(clip, a.ctx.createBuffer(channels, frames, rate));
    } catch (e) {
        return 0;
    }
    return 1;
});

// Copies `count` frames of 16-bit interleaved samples, starting at frame
// `from`, into the clip's buffer.
EM_JS(void, halfway_audio_fill, (int handle, double clip, const std::int16_t* samples, int from, int count), {
    var buffer = Module.halfwayAudio[handle].buffers.get(clip);
    var channels = buffer.numberOfChannels;
    var first = (samples >> 1) + from * channels;
    var source = HEAP16.subarray(first, first + count * channels);
    for (var c = 0; c < channels; ++c) {
        var out = buffer.getChannelData(c);
        for (var i = 0, j = c; i < count; ++i, j += channels) out[from + i] = source[j] / 32768;
    }
});

EM_JS(void, halfway_audio_release, (int handle, double clip), {
    Module.halfwayAudio[handle].buffers.delete(clip);
});

EM_JS(void, halfway_audio_start, (int handle, int voice, double clip, float gain, int loop), {
    var a = Module.halfwayAudio[handle];
    // A one-shot asked for before the player's first gesture, or while the
    // browser holds audio back, would only be heard late, together with every
    // other one: drop it.
    if (!loop && (a.hidden || !(a.resumed && (a.ctx.state === "running" || a.resuming)))) return;
    var source = a.ctx.createBufferSource();
    source.buffer = a.buffers.get(clip);
    source.loop = loop !== 0;
    var gainNode = a.ctx.createGain();
    gainNode.gain.value = gain;
    source.connect(gainNode);
    gainNode.connect(a.ctx.destination);
    var v = {source: source, gain: gainNode};
    source.onended = function() {
        if (a.voices.get(voice) === v) a.voices.delete(voice);
        source.disconnect();
        gainNode.disconnect();
    };
    a.voices.set(voice, v);
    source.start();
});

EM_JS(void, halfway_audio_stop, (int handle, int voice), {
    var a = Module.halfwayAudio[handle];
    var v = a.voices.get(voice);
    if (!v) return;
    a.voices.delete(voice);
    v.source.onended = null;
    v.source.stop();
    v.source.disconnect();
    v.gain.disconnect();
});

EM_JS(void, halfway_audio_set_gain, (int handle, int voice, float gain), {
    var a = Module.halfwayAudio[handle];
    var v = a.voices.get(voice);
    if (v) v.gain.gain.setValueAtTime(gain, a.ctx.currentTime);
});

EM_JS(int, halfway_audio_playing, (int handle, int voice), {
    return Module.halfwayAudio[handle].voices.has(voice) ? 1 : 0;
});

// clang-format on

namespace engine {
namespace {

// Linear, as everywhere else; never louder than the clip as made.
float ClampGain(float gain) { return std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f); }

double JsId(const AudioClip& clip) { return static_cast<double>(clip.Id()); }

// Two seconds of sound: a few milliseconds' copying on a desktop.
constexpr std::size_t kFramesFilledPerPump = 2 * AudioClip::kSampleRate;

}  // namespace

WebAudio::WebAudio() : context_(halfway_audio_open()) {
    if (!context_) Log::Info("No WebAudio in this browser; the game runs silent.");
}

WebAudio::~WebAudio() {
    if (context_) halfway_audio_close(context_);
}

void WebAudio::Resume() {
    if (context_) halfway_audio_resume(context_);
}

void WebAudio::SetPageHidden(bool hidden) {
    if (context_) halfway_audio_hidden(context_, hidden ? 1 : 0);
}

void WebAudio::ReleaseExpiredClips() {
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        halfway_audio_release(context_, static_cast<double>(it->first));
        it = uploaded_.erase(it);
    }
}

WebAudio::Upload WebAudio::UploadClip(const std::shared_ptr<const AudioClip>& clip, std::size_t frames) {
    auto known = uploaded_.find(clip->Id());
    if (known == uploaded_.end()) {
        const bool playable = halfway_audio_make_buffer(context_, JsId(*clip), static_cast<int>(clip->Frames()),
                                                        clip->Channels(), AudioClip::kSampleRate) != 0;
        if (!playable) {
            Log::Error("Sound {0} could not be made ready to play: the browser would not hold its {1} frames.",
                       clip->Name(), clip->Frames());
        }
        known = uploaded_.emplace(clip->Id(), Uploaded{clip, playable}).first;
    }
    Uploaded& uploaded = known->second;
    if (!uploaded.playable) return Upload::Refused;
    const std::size_t count = std::min(frames, clip->Frames() - uploaded.filled);
    if (count > 0) {
        halfway_audio_fill(context_, JsId(*clip), clip->Samples().data(), static_cast<int>(uploaded.filled),
                           static_cast<int>(count));
        uploaded.filled += count;
    }
    return uploaded.filled == clip->Frames() ? Upload::Done : Upload::Partly;
}

int WebAudio::StartVoice(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop) {
    if (!context_ || !clip) return -1;
    const int voice = nextVoice_++;
    // A clip with no frames has nothing to hear: its voice is over at once.
    if (clip->Frames() == 0) return voice;
    ReleaseExpiredClips();
    if (loop && !uploaded_.contains(clip->Id()) && !clip->SamplesReady()) {
        clip->TryRenderInBackground();
        waiting_.push_back({voice, clip, gain});
        return voice;
    }
    if (UploadClip(clip) != Upload::Done) return -1;
    halfway_audio_start(context_, voice, JsId(*clip), ClampGain(gain), loop ? 1 : 0);
    return voice;
}

void WebAudio::PrepareClip(const std::shared_ptr<const AudioClip>& clip) {
    if (context_ && clip && clip->Frames() > 0) preparing_.push_back(clip);
}

void WebAudio::PrepareOne() {
    for (std::size_t i = 0; i < preparing_.size(); ++i) {
        const std::shared_ptr<const AudioClip> clip = preparing_[i].lock();
        // Not in yet: the next one that is goes first. Nobody holding it: not needed.
        if (clip && !clip->SamplesReady()) continue;
        if (!clip || UploadClip(clip, kFramesFilledPerPump) != Upload::Partly) {
            preparing_.erase(preparing_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

void WebAudio::Pump(bool mayRenderHere) {
    for (std::size_t i = 0; i < waiting_.size();) {
        const WaitingVoice& w = waiting_[i];
        // Asking again also learns whether the background renderer gave up on it.
        const bool samples = w.clip->SamplesReady() || (!w.clip->TryRenderInBackground() && mayRenderHere);
        const Upload upload = samples ? UploadClip(w.clip, kFramesFilledPerPump) : Upload::Partly;
        if (upload == Upload::Partly) {
            ++i;
            continue;
        }
        if (upload == Upload::Done) halfway_audio_start(context_, w.voice, JsId(*w.clip), ClampGain(w.gain), 1);
        waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (mayRenderHere) PrepareOne();
}

void WebAudio::StopVoice(int voice) {
    if (!context_ || voice < 0) return;
    std::erase_if(waiting_, [voice](const WaitingVoice& w) { return w.voice == voice; });
    halfway_audio_stop(context_, voice);
}

void WebAudio::SetVoiceGain(int voice, float gain) {
    if (!context_ || voice < 0) return;
    for (WaitingVoice& w : waiting_) {
        if (w.voice == voice) w.gain = gain;
    }
    halfway_audio_set_gain(context_, voice, ClampGain(gain));
}

bool WebAudio::IsVoicePlaying(int voice) const {
    if (!context_ || voice < 0) return false;
    for (const WaitingVoice& w : waiting_) {
        if (w.voice == voice) return true;
    }
    return halfway_audio_playing(context_, voice) != 0;
}

}  // namespace engine
