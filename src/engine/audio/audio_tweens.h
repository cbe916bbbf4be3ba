#pragma once

#include "engine/tween/tween.h"

namespace engine {

class AudioSource;

// Fades a source's volume from what it is when the tween starts. The tween
// targets the source: it dies with it, and KillByTarget reaches it.
Tween& TweenVolume(AudioSource& source, float endVolume, float duration);

}  // namespace engine
