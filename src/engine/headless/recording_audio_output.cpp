/*
 * Logs voices instead of playing them. StartVoice appends an entry, and whether it still sounds is
 * worked out on each query by comparing the clock with its start and length, so no per-frame
 * update is needed. Ended voices stay in the log, for Last and StartCount to find, until
 * ForgetEnded drops them.
 */
#include "engine/headless/recording_audio_output.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"

namespace engine {

std::optional<double> RecordingAudioOutput::Voice::EndBy(double now) const {
    if (stopped) return stopped;
    // The end counts as over: a voice started at 2.0 with length 0.5 has ended at exactly 2.5. A
    // looping one ends only by being stopped.
    if (!loop && now >= start + length) return start + length;
    return std::nullopt;
}

RecordingAudioOutput::RecordingAudioOutput(std::function<double()> now) : now_(std::move(now)) {}

const RecordingAudioOutput::Voice* RecordingAudioOutput::Find(int voice) const {
    // Binary search works because ids are handed out in rising order, voices are appended, and
    // erasing keeps their order.
    const auto it =
        std::lower_bound(voices_.begin(), voices_.end(), voice, [](const Voice& v, int id) { return v.id < id; });
    return it != voices_.end() && it->id == voice ? &*it : nullptr;
}

// Null for ended voices too, so a late stop or gain change leaves the log as it was.
RecordingAudioOutput::Voice* RecordingAudioOutput::Live(int voice) {
    const Voice* v = Find(voice);
    if (!v || v->EndBy(Now())) return nullptr;
    return const_cast<Voice*>(v);
}

std::vector<const RecordingAudioOutput::Voice*> RecordingAudioOutput::Playing() const {
    std::vector<const Voice*> playing;
    for (const Voice& v : voices_) {
        if (!v.EndBy(Now())) playing.push_back(&v);
    }
    return playing;
}

const RecordingAudioOutput::Voice* RecordingAudioOutput::Last(std::string_view clip) const {
    const auto it = std::find_if(voices_.rbegin(), voices_.rend(), [&](const Voice& v) { return v.clip == clip; });
    return it == voices_.rend() ? nullptr : &*it;
}

int RecordingAudioOutput::StartCount(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip == clip; }));
}

int RecordingAudioOutput::StartVoice(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop) {
    // Without a clip nothing is logged and no id is used up.
    if (!clip) return -1;
    Voice v;
    v.id = nextId_++;
    v.clip = clip->Name();
    v.startGain = gain;
    v.gain = gain;
    v.loop = loop;
    v.start = Now();
    v.length = clip->Length();
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void RecordingAudioOutput::ForgetEnded() {
    const double now = Now();
    std::erase_if(voices_, [now](const Voice& v) { return v.EndBy(now).has_value(); });
}

void RecordingAudioOutput::StopVoice(int voice) {
    if (Voice* v = Live(voice)) v->stopped = Now();
}

void RecordingAudioOutput::SetVoiceGain(int voice, float gain) {
    if (Voice* v = Live(voice)) v->gain = gain;
}

bool RecordingAudioOutput::IsVoicePlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && !v->EndBy(Now());
}

}  // namespace engine
