#pragma once

#include <vector>

#include "engine/event/game_event.h"
#include "engine/math/vec.h"
#include "engine/scene/trackable.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Scene;
class SceneObject;

// Turns raw pointer happenings (mouse, fingers) into pointer events on the UI
// element under them. Backends queue what arrives; the scene dispatches once
// per frame, right after the input update, so handlers see events in order
// and at a known point of the frame.
//
// Positions are screen pixels, origin bottom-left, y up (as Rect). Each
// pointer keeps the element it went down on: moves and the up go there even
// after the pointer leaves it, as a finger on a stick expects.
class EventSystem : public Trackable {
public:
    explicit EventSystem(Scene& scene);

    void QueuePointerDown(int pointerId, Vec2 position, PointerButton button = PointerButton::Left);
    void QueuePointerMove(int pointerId, Vec2 position);
    void QueuePointerUp(int pointerId, Vec2 position, PointerButton button = PointerButton::Left);
    // A pointer that vanished (window lost focus, device gone): its element
    // gets an up where it last was, and no click.
    void CancelPointer(int pointerId);
    void CancelAllPointers();

    void Dispatch();

    // A pointer went down (its id: kMousePointerId for the mouse, 0 and up
    // for fingers), whatever it landed on; tells touch play from mouse play.
    GameEvent<int> PointerWentDown;

    // The frontmost active UI element under the point that has a component
    // answering pointer events, or null. Later siblings are in front.
    SceneObject* Raycast(Vec2 position) const;
    // True while some pointer is down on a UI element; lets a "tap anywhere"
    // ignore taps that a button took.
    bool PointerOverUi(Vec2 position) const { return Raycast(position) != nullptr; }

    // The control that has the input focus (menus move it with the keys).
    SceneObject* Selected() const;
    void SetSelected(SceneObject* object);

private:
    struct Pending {
        enum class Kind { Down, Move, Up } kind;
        int pointerId;
        Vec2 position;
        PointerButton button;
        bool cancelled;  // an up for a pointer that was lost: no click
    };
    struct Active {
        int pointerId;
        Vec2 position;
        Vec2 pressPosition;
        PointerButton button;
        Ref<SceneObject> pressed;  // may die while held
    };

    Active* Find(int pointerId);
    void Down(const Pending& e);
    void Move(const Pending& e);
    void Up(const Pending& e);

    Scene& scene_;
    std::vector<Pending> queue_;
    std::vector<Active> active_;
    Ref<SceneObject> selected_;
};

}  // namespace engine
