#pragma once

// Stand-ins for the browser's sound output and persistent storage until
// their real versions land beside this backend; same names and calls.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_output.h"

namespace engine {

class WebAudio final : public AudioOutput {
public:
    WebAudio() = default;
    void Resume() {}
    bool Available() const { return false; }

    int StartVoice(const std::shared_ptr<const AudioClip>&, float, bool) override { return -1; }
    void StopVoice(int) override {}
    void SetVoiceGain(int, float) override {}
    bool IsVoicePlaying(int) const override { return false; }
};

namespace web {

// Mounts browser storage at `folder`; `ready` runs once its files are in.
void MountPersistentFolder(const std::string& folder, std::function<void()> ready);
// Writes the folder back to browser storage.
void FlushPersistentFolder();

}  // namespace web
}  // namespace engine
