#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class AudioClip;

// The bytes of a whole WAV file (16-bit PCM) holding the clip, for outputs
// that take sounds as files.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace engine
