#pragma once

#include <string_view>

#include "board/game_types.h"

namespace halfway {

// Shows the application's version in the text label on its own object.
class SetVersionString : public Component {
public:
    static constexpr std::string_view kTypeName = "SetVersionString";

protected:
    void Start() override;
};

}  // namespace halfway
