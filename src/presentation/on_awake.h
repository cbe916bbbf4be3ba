#pragma once

#include <string_view>

#include "board/game_types.h"

namespace halfway {

// Moves its object to a fixed world position when created.
class MoveOnAwake : public Component {
public:
    static constexpr std::string_view kTypeName = "MoveOnAwake";
    Vec3 moveTo{};

protected:
    void Awake() override;
};

// Stops its object's sprite from drawing when created; the object stays active.
class HideSpriteOnAwake : public Component {
public:
    static constexpr std::string_view kTypeName = "HideSpriteOnAwake";

protected:
    void Awake() override;
};

// Deactivates its object when created.
class DisableOnAwake : public Component {
public:
    static constexpr std::string_view kTypeName = "DisableOnAwake";

protected:
    void Awake() override;
};

}  // namespace halfway
