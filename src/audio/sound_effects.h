#pragma once

#include <string_view>

#include "audio/sfx.h"
#include "board/game_types.h"

namespace halfway {

// Plays the sound of each event of play.
class SoundEffects : public Component {
public:
    static constexpr std::string_view kTypeName = "SoundEffects";

    static inline GameEvent<SFX> PlaySFX;
};

}  // namespace halfway
