/*
 * Builds a float tween that reads and writes the volume through a captured raw pointer, so the
 * target's life token ties the tween to the source.
 */
#include "engine/audio/audio_tweens.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"

namespace engine {

Tween& TweenVolume(AudioSource& source, float endVolume, float duration) {
    AudioSource* s = &source;
    return source.GetScene()
        .Tweens()
        .To<float>([s] { return s->volume; }, [s](float v) { s->volume = v; }, endVolume, duration)
        .SetTarget(s, source.LifeToken());
}

}  // namespace engine
