#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_output.h"

namespace engine {

// Sound output through the browser's WebAudio: one AudioContext; each clip is
// copied once into an AudioBuffer, each voice is a buffer source feeding its
// own gain node. The JS nodes of a voice are let go when it ends.
//
// A clip not rendered yet is rendered when it first plays, here and now, but
// for a looping one (the music: long, seconds of work on a phone): its voice
// waits, the clip is handed to the background renderer (a Web Worker, see
// WebClipWorker), and Pump() starts the voice once the samples are in. Where
// no one renders it elsewhere, Pump() renders it when told it may. Such a
// clip's buffer is filled two seconds of sound a frame: the music's 24 s at once
// would hold up a frame for tens of milliseconds.
//
// Browsers keep audio suspended until the player touches the page. Until
// Resume() nothing is heard: a looping voice (the music) waits and starts from
// its beginning once resumed; a one-shot is dropped (also while the browser
// holds audio back later on), so the first tap does not set off a burst of
// stale effects. Without WebAudio the game runs silent: one
// log line says so, and every call after that does nothing.
class WebAudio final : public AudioOutput {
public:
    WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;
    ~WebAudio() override;

    int StartVoice(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop) override;
    void StopVoice(int voice) override;
    void SetVoiceGain(int voice, float gain) override;
    // A voice waiting for its samples counts as playing.
    bool IsVoicePlaying(int voice) const override;

    // Starts the waiting voices whose samples are in; call every frame. A
    // clip no one is making elsewhere is rendered here when
    // `mayRenderHere`, which may take long.
    void Pump(bool mayRenderHere);
    // How many voices wait for their samples.
    int WaitingVoiceCount() const { return static_cast<int>(waiting_.size()); }
    // Copies `clip` into its buffer before it first plays, in Pump() once its
    // samples are in (one clip a frame, in frames Pump may do long work in),
    // rather than in the frame that first plays it: a level's start plays
    // several effects for the first time at once.
    void PrepareClip(const std::shared_ptr<const AudioClip>& clip);
    // How many clips wait to be prepared.
    int PreparingClipCount() const { return static_cast<int>(preparing_.size()); }

    // Browsers keep audio suspended until a user gesture: call from the gesture's handler
    // (every gesture's, if need be: it is cheap once running).
    void Resume();
    // A hidden page is silent (the context is suspended, one-shots dropped);
    // shown again, it sounds on where it stopped, if sound had started.
    void SetPageHidden(bool hidden);
    // False when the browser has no WebAudio.
    bool Available() const { return context_ != 0; }
    // How many clips the output keeps a buffer for; those nobody holds any
    // more are let go at the next StartVoice.
    int UploadedClipCount() const { return static_cast<int>(uploaded_.size()); }

private:
    enum class Upload { Done, Partly, Refused };
    // Makes sure the clip has a buffer, filling at most `frames` more of it;
    // Refused when it cannot have one.
    Upload UploadClip(const std::shared_ptr<const AudioClip>& clip, std::size_t frames = SIZE_MAX);
    // Lets go of the buffers of clips nobody holds any more.
    void ReleaseExpiredClips();
    // Fills a piece of the first clip asked to be prepared whose samples are in.
    void PrepareOne();

    int context_ = 0;  // handle of the JS side's context, 0 when there is none
    int nextVoice_ = 0;
    struct Uploaded {
        std::weak_ptr<const AudioClip> clip;
        bool playable = false;   // false: the browser would not hold it, and that was logged
        std::size_t filled = 0;  // frames copied so far
    };
    std::map<std::uint64_t, Uploaded> uploaded_;  // by clip id
    struct WaitingVoice {
        int voice;
        std::shared_ptr<const AudioClip> clip;
        float gain;
    };
    std::vector<WaitingVoice> waiting_;                      // all looping
    std::vector<std::weak_ptr<const AudioClip>> preparing_;  // in the order asked
};

}  // namespace engine
