#pragma once

#include <string_view>

#include "board/game_types.h"

namespace halfway {

// The music source, its fades and the player's mute toggle.
class AudioManager : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioManager";

    // Bring the music back to full volume.
    static inline GameEvent<> Unmute;
    // The same, half a second after a level's ending jingle starts.
    static inline GameEvent<> EndJingleCompleteUnmute;
};

}  // namespace halfway
