#pragma once

#include "engine/math/vec.h"

namespace engine {

// Touches report as Left, so handlers need no separate touch path.
enum class PointerButton { Left, Right, Middle };

// One pointer happening, in screen pixels (origin bottom-left, y up).
struct PointerEventData {
    Vec2 position;
    Vec2 delta;  // since this pointer's previous event
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    // Where the pointer went down; lets a click handler ignore a press that
    // travelled too far to be a tap.
    Vec2 pressPosition;
};

// Components take part in pointer input by also deriving from these; the
// event system finds them on whatever is under the pointer.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

class IPointerMoveHandler {
public:
    virtual ~IPointerMoveHandler() = default;
    virtual void OnPointerMove(const PointerEventData& event) = 0;
};

// Down and up on the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

}  // namespace engine
