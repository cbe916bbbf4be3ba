/*
 * Queues pointer events as they arrive and plays them in Dispatch, where a down picks its target
 * by raycast and opens an entry in active_. Moves and the up look that entry up by pointer id and
 * go to the element it holds, wherever the pointer is by then. An up closes the entry, and adds a
 * click only if the press was not cancelled and the same element is still frontmost under the
 * pointer.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// An element with no enabled pointer handler is transparent: the pointer goes to whatever lies
// behind it.
bool AnswersPointers(const SceneObject& object) {
    for (Component* c : object.GetComponents<Component>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (dynamic_cast<IPointerDownHandler*>(c) || dynamic_cast<IPointerUpHandler*>(c) ||
            dynamic_cast<IPointerMoveHandler*>(c) || dynamic_cast<IPointerClickHandler*>(c))
            return true;
    }
    return false;
}

// Depth-first, later siblings after earlier ones, so the last hit is the
// frontmost.
void Hit(const SceneObject& object, Vec2 p, SceneObject*& found) {
    // An inactive object hides its whole subtree from pointers.
    if (!object.ActiveInHierarchy()) return;
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        if (rect->HitRect().Contains(p) && AnswersPointers(object)) found = const_cast<SceneObject*>(&object);
    }
    // Children are tried even when the point misses the parent's rect, so a child sticking out of
    // its parent can still be hit.
    for (const auto& child : object.Children()) Hit(*child, p, found);
}

template <typename Handler, typename Call>
void Send(SceneObject* target, Call call) {
    if (!target) return;
    // Handlers may destroy or disable things; take the list first.
    for (Component* c : target->GetComponents<Component>()) {
        Ref<Component> alive(c);
        if (!alive || !c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) call(*h);
    }
}

}  // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene) {}

// Held through a Ref, so a selected object that is destroyed leaves no selection.
SceneObject* EventSystem::Selected() const { return selected_.Get(); }
void EventSystem::SetSelected(SceneObject* object) { selected_ = object; }

void EventSystem::QueuePointerDown(int pointerId, Vec2 position, PointerButton button) {
    queue_.push_back({Pending::Kind::Down, pointerId, position, button, false});
}

void EventSystem::QueuePointerMove(int pointerId, Vec2 position) {
    // The button is only a filler here; Move reports the one stored with the press.
    queue_.push_back({Pending::Kind::Move, pointerId, position, PointerButton::Left, false});
}

void EventSystem::QueuePointerUp(int pointerId, Vec2 position, PointerButton button) {
    queue_.push_back({Pending::Kind::Up, pointerId, position, button, false});
}

void EventSystem::CancelPointer(int pointerId) {
    // Finds only presses already dispatched; a down still in the queue is not cancelled. If a real
    // up is queued ahead of this one, the press is gone by then and Up ignores it.
    if (Active* a = Find(pointerId)) queue_.push_back({Pending::Kind::Up, pointerId, a->position, a->button, true});
}

void EventSystem::CancelAllPointers() {
    for (const Active& a : active_) queue_.push_back({Pending::Kind::Up, a.pointerId, a.position, a.button, true});
}

SceneObject* EventSystem::Raycast(Vec2 position) const {
    // Roots in drawing order: canvases by sorting order (others count as 0),
    // so the element drawn on top takes the pointer.
    std::vector<SceneObject*> roots = scene_.AllRoots();
    auto order = [](const SceneObject* o) {
        const Canvas* c = o->GetComponent<Canvas>();
        return c ? c->sortingOrder : 0;
    };
    // Stable, so roots with equal order keep their scene order. Orders 0, 5, 0 become 0, 0, 5, and
    // a hit under the last root replaces earlier ones.
    std::stable_sort(roots.begin(), roots.end(),
                     [&](const SceneObject* a, const SceneObject* b) { return order(a) < order(b); });
    SceneObject* found = nullptr;
    for (SceneObject* root : roots) Hit(*root, position, found);
    return found;
}

EventSystem::Active* EventSystem::Find(int pointerId) {
    auto it = std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.pointerId == pointerId; });
    // Points into active_, so it is invalid after a push_back or an erase.
    return it == active_.end() ? nullptr : &*it;
}

void EventSystem::Dispatch() {
    // Handlers may queue more (a cancel from a button); those wait a frame.
    std::vector<Pending> events;
    events.swap(queue_);
    for (const Pending& e : events) {
        switch (e.kind) {
            case Pending::Kind::Down:
                Down(e);
                break;
            case Pending::Kind::Move:
                Move(e);
                break;
            case Pending::Kind::Up:
                Up(e);
                break;
        }
    }
}

void EventSystem::Down(const Pending& e) {
    // A second down without an up (a lost event) ends the first press.
    if (Find(e.pointerId)) Up({Pending::Kind::Up, e.pointerId, e.position, e.button, true});
    SceneObject* target = Raycast(e.position);
    // Recorded even when nothing was hit, so the pointer's moves and up still find their entry. It
    // comes before the handlers so that one calling CancelPointer finds this press.
    active_.push_back({e.pointerId, e.position, e.position, e.button, Ref<SceneObject>(target)});
    PointerEventData data{e.position, {}, e.pointerId, e.button, e.position};
    Send<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    PointerWentDown.Raise(e.pointerId);
}

void EventSystem::Move(const Pending& e) {
    Active* a = Find(e.pointerId);
    if (!a) return;  // hovering: nothing answers it yet
    // The delta needs the old position, so it is taken before the next line overwrites it.
    PointerEventData data{e.position, e.position - a->position, e.pointerId, a->button, a->pressPosition};
    a->position = e.position;
    Send<IPointerMoveHandler>(a->pressed.Get(), [&](IPointerMoveHandler& h) { h.OnPointerMove(data); });
}

void EventSystem::Up(const Pending& e) {
    Active* a = Find(e.pointerId);
    if (!a) return;
    // Copied because the erase ends the entry. Erasing before the handlers run means a
    // CancelPointer from one of them finds no press and queues nothing.
    const Active ended = *a;
    active_.erase(active_.begin() + (a - active_.data()));
    PointerEventData data{e.position, e.position - ended.position, e.pointerId, ended.button, ended.pressPosition};
    // The Ref is read again after the up handlers, as they may destroy the object. Sliding off a
    // button before lifting gives it an up but no click, since the raycast then finds something
    // else or null.
    SceneObject* pressed = ended.pressed.Get();
    Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A pointer that was lost rather than lifted ends its press without a click.
    if (!e.cancelled && pressed && ended.pressed.Get() && Raycast(e.position) == pressed)
        Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

}  // namespace engine
