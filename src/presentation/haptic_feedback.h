#pragma once

#include <string>
#include <string_view>

#include "board/game_types.h"
#include "board/sfx.h"
#include "common/pref_keys.h"
#include "engine/event/connection.h"

namespace halfway {

// A short buzz in the player's hand for the moments of play that deserve
// one: a refused move, an arm cut, a base trapped by a door (the level
// restarts) and the meeting. Only where the device can vibrate, and not
// while the store holds the switch's key.
class HapticFeedback : public Component {
public:
    static constexpr std::string_view kTypeName = "HapticFeedback";

    std::string playerPrefKey = std::string(prefkeys::kVibrationDisabled);

    // Milliseconds on, off, on: short enough never to blur into the next move.
    static constexpr int kRefused[] = {12};
    static constexpr int kCut[] = {40};
    static constexpr int kTrapped[] = {30, 60, 30};
    static constexpr int kMeeting[] = {20, 70, 50};

    bool Available() const;
    bool Disabled() const;
    // The pause menu's switch: stores or deletes the key.
    void ToggleVibration();

    void OnPlaySFX(SFX value);
    void OnForceRestart();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection playSFX_;
    engine::Connection forceRestart_;
};

}  // namespace halfway
