/*
 * Steps a scene in frames of one fixed length. The constructors differ only in where the
 * preference store comes from; Attach then gives the scene pointers to members of this object.
 * Teardown destroys the scene first and saves the store after it.
 */
#include "engine/headless/headless_backend.h"

#include <cmath>

namespace engine {

HeadlessBackend::HeadlessBackend(float frameTime)
    : frameTime_(frameTime), prefs_(PrefsStore::InMemory()), scene_(std::make_unique<Scene>()) {
    Attach();
}

HeadlessBackend::HeadlessBackend(std::filesystem::path prefsDirectory, float frameTime)
    : frameTime_(frameTime), prefs_(PrefsStore::Open(std::move(prefsDirectory))), scene_(std::make_unique<Scene>()) {
    Attach();
}

HeadlessBackend::HeadlessBackend(PrefsStore prefs, float frameTime)
    : frameTime_(frameTime), prefs_(std::move(prefs)), scene_(std::make_unique<Scene>()) {
    Attach();
}

void HeadlessBackend::Attach() {
    scene_->SetPlatform(&platform_);
    scene_->SetPrefs(&prefs_);
    scene_->SetAudio(&audio_);
    // Scene time drives the audio clock. While scene_ is being reset the pointer is already null,
    // so the clock reads 0 then and afterwards.
    audio_.SetClock([this] { return scene_ ? scene_->Time().Now() : 0.0; });
}

PrefsStore HeadlessBackend::TakePrefs() {
    scene_.reset();
    prefs_.SaveIfDirty();
    return std::move(prefs_);
}

HeadlessBackend::~HeadlessBackend() {
    scene_.reset();  // components may still save on the way out
    prefs_.SaveIfDirty();
}

void HeadlessBackend::Step(int frames) {
    for (int i = 0; i < frames; ++i) scene_->Frame(frameTime_);
}

void HeadlessBackend::AdvanceSeconds(float seconds) {
    // Tolerance so 1 s at 1/60 is 60 frames, not 61.
    const int frames = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4f));
    Step(frames);
}

int HeadlessBackend::RunUntil(const std::function<bool()>& done, int maxFrames) {
    // Asks before each frame and once more after the last, so a zero maxFrames still tests `done`
    // once.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return i;
        scene_->Frame(frameTime_);
    }
    return done() ? maxFrames : -1;
}

}  // namespace engine
