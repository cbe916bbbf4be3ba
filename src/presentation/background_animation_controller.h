#pragma once

#include <string>
#include <string_view>

#include "board/game_types.h"
#include "common/pref_keys.h"

namespace halfway {

class BackgroundDrift;

// Runs or freezes the background animation; the frozen choice is kept in the
// store across runs.
class BackgroundAnimationController : public Component {
public:
    static constexpr std::string_view kTypeName = "BackgroundAnimationController";

    Ref<BackgroundDrift> animator;
    bool backgroundAnimsDisabled = false;
    std::string playerPrefKey = std::string(prefkeys::kBackgroundAnimDisabled);

    void ToggleBackgroundAnimation();
    void ActivateBackgroundAnimation();
    void DeactivateBackgroundAnimation();

protected:
    void Start() override;
};

}  // namespace halfway
