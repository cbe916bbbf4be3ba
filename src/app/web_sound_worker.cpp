// The sound worker's module: makes the game's clips by name, off the page's
// main thread, with the very code the game would render them with there.
// Its JS side (src/engine/web/clip_worker.js) answers the page's requests.
#include <emscripten.h>

#include <cstdint>
#include <memory>

#include "audio/game_sounds.h"
#include "engine/audio/audio_clip.h"

namespace {

// The last clip made, kept until the next request so its samples can be copied out.
std::shared_ptr<const engine::AudioClip> g_last;

}  // namespace

extern "C" {

// The samples of the clip named `key` (interleaved 16-bit), `*count` of them;
// null for a name the game has no clip of.
EMSCRIPTEN_KEEPALIVE const std::int16_t* clip_worker_render(const char* key, int* count) {
    g_last = halfway::GameSounds::Synthesize().Named(key);
    if (!g_last) {
        *count = 0;
        return nullptr;
    }
    const std::vector<std::int16_t>& samples = g_last->Samples();
    *count = static_cast<int>(samples.size());
    return samples.data();
}

}  // extern "C"
