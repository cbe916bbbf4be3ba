// Entry points over the browser audio and storage for check.mjs, which calls
// them as Module._check_* in headless chromium.
#include <emscripten.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"
#include "engine/prefs/atomic_file.h"
#include "engine/web/web_audio.h"
#include "engine/web/web_clip_worker.h"
#include "engine/web/web_storage.h"

namespace {

constexpr char kFolder[] = "/persist/saves/";

std::string SlotFile(int slot) { return "/persist/saves/slot" + std::to_string(slot) + ".txt"; }

std::unique_ptr<engine::WebAudio> g_audio;
std::unique_ptr<engine::WebClipWorker> g_worker;
std::vector<std::shared_ptr<const engine::AudioClip>> g_clips;

std::int16_t Tone(std::size_t i, int channels) {
    const double t = static_cast<double>(i / static_cast<std::size_t>(channels)) / engine::AudioClip::kSampleRate;
    return static_cast<std::int16_t>(2000.0 * std::sin(2.0 * M_PI * 440.0 * t));
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int check_audio_open() {
    g_audio = std::make_unique<engine::WebAudio>();
    return g_audio->Available() ? 1 : 0;
}

// A quiet 440 Hz tone; its index stays valid after check_drop_clip.
EMSCRIPTEN_KEEPALIVE int check_make_clip(int milliseconds, int channels) {
    const auto frames = static_cast<std::size_t>(milliseconds) * engine::AudioClip::kSampleRate / 1000;
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = Tone(i, channels);
    g_clips.push_back(
        std::make_shared<engine::AudioClip>("tone" + std::to_string(g_clips.size()), channels, std::move(samples)));
    return static_cast<int>(g_clips.size()) - 1;
}

// The same tone from a recipe, rendered when first needed. Its name tells
// fake_worker.js what to do with it: "long" clips it makes, "odd" ones it
// does not know, on "crash" it fails.
EMSCRIPTEN_KEEPALIVE int check_make_recipe_clip(int milliseconds, int channels, int kind) {
    const auto frames = static_cast<std::size_t>(milliseconds) * engine::AudioClip::kSampleRate / 1000;
    const char* kinds[] = {"long", "odd", "crash"};
    const std::string name = fmt::format("{0}:{1}:{2}:{3}", kinds[kind], frames, channels, g_clips.size());
    g_clips.push_back(std::make_shared<engine::AudioClip>(name, channels, frames, [frames, channels] {
        std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = Tone(i, channels);
        return samples;
    }));
    return static_cast<int>(g_clips.size()) - 1;
}

EMSCRIPTEN_KEEPALIVE int check_rendered(int clip) { return g_clips.at(static_cast<std::size_t>(clip))->Rendered(); }
EMSCRIPTEN_KEEPALIVE void check_pump(int mayRenderHere) { g_audio->Pump(mayRenderHere != 0); }
EMSCRIPTEN_KEEPALIVE int check_waiting() { return g_audio->WaitingVoiceCount(); }

// The clip worker on fake_worker.js, as the background renderer.
EMSCRIPTEN_KEEPALIVE int check_worker_open() {
    g_worker = std::make_unique<engine::WebClipWorker>("fake_worker.js");
    engine::AudioClip::SetBackgroundRenderer(g_worker.get());
    return g_worker->Running() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void check_worker_pump() { g_worker->Pump(); }
EMSCRIPTEN_KEEPALIVE int check_worker_running() { return g_worker->Running() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int check_worker_finished() { return g_worker->Finished(); }

EMSCRIPTEN_KEEPALIVE void check_drop_clip(int clip) { g_clips.at(static_cast<std::size_t>(clip)).reset(); }

EMSCRIPTEN_KEEPALIVE int check_start(int clip, float gain, int loop) {
    return g_audio->StartVoice(g_clips.at(static_cast<std::size_t>(clip)), gain, loop != 0);
}

EMSCRIPTEN_KEEPALIVE void check_stop(int voice) { g_audio->StopVoice(voice); }
EMSCRIPTEN_KEEPALIVE void check_set_gain(int voice, float gain) { g_audio->SetVoiceGain(voice, gain); }
EMSCRIPTEN_KEEPALIVE int check_playing(int voice) { return g_audio->IsVoicePlaying(voice) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void check_resume() { g_audio->Resume(); }
EMSCRIPTEN_KEEPALIVE int check_uploaded() { return g_audio->UploadedClipCount(); }

// Sets Module.storageReady once the folder is loaded (or could not be).
EMSCRIPTEN_KEEPALIVE void check_mount() {
    engine::web::MountPersistentFolder(kFolder, [] { EM_ASM(Module.storageReady = (Module.storageReady || 0) + 1); });
}

// Saves the way the preferences do (temp file, then rename) and flushes.
EMSCRIPTEN_KEEPALIVE int check_write(int slot, int value) {
    const auto error = engine::WriteFileAtomically(SlotFile(slot), std::to_string(value));
    if (error) engine::Log::Error("{0}", *error);
    engine::web::FlushPersistentFolder();
    return error ? 0 : 1;
}

// -1 when there is no file.
EMSCRIPTEN_KEEPALIVE int check_read(int slot) {
    std::ifstream in(SlotFile(slot));
    int value = -1;
    in >> value;
    return in ? value : -1;
}

EMSCRIPTEN_KEEPALIVE void check_flush() { engine::web::FlushPersistentFolder(); }

// How many log lines so far contain `text`.
EMSCRIPTEN_KEEPALIVE int check_log_count(const char* text) {
    int count = 0;
    for (const engine::LogLine& line : engine::Log::Lines()) {
        if (line.text.find(text) != std::string::npos) ++count;
    }
    return count;
}

}  // extern "C"

int main() {}
