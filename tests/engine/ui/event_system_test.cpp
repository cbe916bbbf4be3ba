/*
 * Tests which element a pointer event reaches and what its handlers hear. Probe components write
 * the events they receive into one journal owned by the fixture, which also lays out named boxes
 * on the canvas. Tests queue events, call Frame to step the backend once, and compare the whole
 * journal, so order, positions and missing events are all checked together. Raycast is also asked
 * directly, without any event being queued.
 */
#include "engine/ui/event_system.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/headless/headless_backend.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Answers every pointer event by writing it down: "name:down@x,y",
// "name:move@x,y+dx,dy", "name:up@x,y", "name:click@x,y".
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerMoveHandler,
              public IPointerClickHandler {
public:
    // The journal is held by reference, so the probes of a test write into one list and the order
    // between different elements is kept.
    Probe(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

    // Hooks run after the event is noted, so one that destroys the probe's object still leaves its
    // entry in the journal.
    std::function<void(Probe&)> onDown;
    std::function<void(Probe&)> onUp;

    void OnPointerDown(const PointerEventData& e) override {
        Note("down", e);
        // Has to stay the last statement: the hook may destroy this probe, and no member may be
        // touched after that.
        if (onDown) onDown(*this);
    }
    void OnPointerMove(const PointerEventData& e) override {
        // Going from (50, 50) to (60, 45) reads "a:move@60,45+10,-5". The plus is a fixed
        // separator, so a negative x delta shows as "+-10".
        journal_.push_back(fmt::format("{}:move@{},{}+{},{}", name_, e.position.x, e.position.y, e.delta.x, e.delta.y));
    }
    void OnPointerUp(const PointerEventData& e) override {
        Note("up", e);
        if (onUp) onUp(*this);
    }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        journal_.push_back(fmt::format("{}:{}@{},{}", name_, what, e.position.x, e.position.y));
    }

    Journal& journal_;
    std::string name_;
};

// A 1000x1000 canvas. Boxes are given by their bottom-left corner and size.
class Pointers : public testing::Test {
protected:
    // The canvas gets its rect and the screen size before any box exists, because Box reads its
    // parent's ScreenRect straight away.
    Pointers() : scene(backend.GetScene()), canvas(scene.CreateObject("Canvas")) {
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>().Stretch();
        PrepareScreen(scene, {1000.0f, 1000.0f});
    }

    // Takes the corner in screen coordinates, whatever the parent. With anchors and pivot at the
    // low corner, anchoredPosition is the offset from the parent's corner, so a box at (310, 320)
    // in a parent at (300, 300) gets (10, 20). Some object from the parent upwards must have a
    // rect, as the search goes up past those without one until it finds it.
    SceneObject& Box(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        RectTransform& rect = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        // The parent's own corner is added by the layout.
        const SceneObject* above = &parent;
        while (!above->GetComponent<RectTransform>()) above = above->Parent();
        const Rect parentRect = above->GetComponent<RectTransform>()->ScreenRect();
        rect.anchoredPosition = at - Vec2{parentRect.x, parentRect.y};
        rect.sizeDelta = size;
        return rect.Owner();
    }

    Probe& Listen(SceneObject& object) { return object.AddComponent<Probe>(journal, object.Name()); }
    // The probe is named after its object, so the journal and HitName report the same name for it.
    SceneObject& Target(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        SceneObject& o = Box(parent, name, at, size);
        Listen(o);
        return o;
    }

    // An empty string stands for a point that hits nothing.
    std::string HitName(Vec2 p) const {
        SceneObject* hit = scene.Events().Raycast(p);
        return hit ? hit->Name() : "";
    }

    EventSystem& Events() { return scene.Events(); }
    // Pointer events wait for the next frame's dispatch.
    Journal Frame() {
        // Cleared first, so the result holds this frame's events and none from an earlier one.
        journal.clear();
        backend.Step(1);
        return journal;
    }

    // Declared ahead of scene and canvas, since members are initialised in declaration order and
    // both references come out of the backend.
    HeadlessBackend backend;
    Scene& scene;
    SceneObject& canvas;
    Journal journal;
};

TEST_F(Pointers, DownGoesToTheFrontmostElementThatAnswers) {
    SceneObject& back = Target(canvas, "back", {0, 0}, {500, 500});
    Target(back, "child", {100, 100}, {100, 100});
    Target(back, "coveredChild", {300, 300}, {100, 100});
    Target(canvas, "front", {250, 250}, {500, 500});                  // a later sibling: over back and back's children
    Box(canvas, "deaf", {0, 0}, {1000, 1000}).AddComponent<Image>();  // frontmost, but answers nothing
    // Hidden and muted both cover the full canvas in front of the rest, so if either could be hit,
    // the rows below would report it.
    SceneObject& hidden = Target(canvas, "hidden", {0, 0}, {1000, 1000});
    hidden.SetActive(false);
    SceneObject& muted = Target(canvas, "muted", {0, 0}, {1000, 1000});
    muted.GetComponent<Probe>()->SetEnabled(false);
    SceneObject& plain = scene.CreateObject("plain", &back);  // no rect of its own: looked through
    Target(plain, "grandchild", {10, 10}, {20, 20});

    // Front spans (250, 250) to (750, 750). It wins at (350, 350) over coveredChild, which belongs
    // to an earlier sibling. Low edges belong to a box and high edges do not: (250, 250) is front,
    // while x 500 is already off back. At (760, 100) the point is past both boxes.
    const struct {
        Vec2 at;
        const char* hit;
    } cases[] = {
        {{300, 300}, "front"},    {{350, 350}, "front"}, {{150, 150}, "child"},      {{50, 50}, "back"},
        {{20, 20}, "grandchild"}, {{900, 900}, ""},      {{760, 100}, ""},           {{499.9f, 100}, "back"},
        {{500, 100}, ""},         {{250, 250}, "front"}, {{249.9f, 249.9f}, "back"},
    };
    for (const auto& c : cases) EXPECT_EQ(HitName(c.at), c.hit) << c.at.x << "," << c.at.y;

    // The point lies inside child and its parent back, so a second entry would mean that the press
    // had been passed up the tree.
    Events().QueuePointerDown(0, {150, 150});
    EXPECT_EQ(Frame(), Journal{"child:down@150,150"}) << "only the element hit hears the press";
}

// Canvases draw by sorting order, so the one drawn on top takes the press.
TEST_F(Pointers, TheCanvasDrawnOnTopTakesThePress) {
    Target(canvas, "onTop", {0, 0}, {100, 100});
    SceneObject& backdrop = scene.CreateObject("Backdrop");  // made later, but drawn first
    backdrop.AddComponent<Canvas>().sortingOrder = -10;
    backdrop.AddComponent<RectTransform>().Stretch();
    Target(backdrop, "underneath", {0, 0}, {100, 100});
    // The constructor's call came before this canvas existed, so the screen is prepared again to
    // include it.
    PrepareScreen(scene, {1000.0f, 1000.0f});
    EXPECT_EQ(HitName({50, 50}), "onTop");
}

TEST_F(Pointers, ThePressedElementKeepsThePointer) {
    Target(canvas, "a", {0, 0}, {100, 100});
    Target(canvas, "b", {200, 0}, {100, 100});
    // All five events go into one frame, and the moves are still reported one by one. From (60,
    // 45) to (250, 50) the delta is 190,5.
    Events().QueuePointerDown(0, {50, 50});
    Events().QueuePointerMove(0, {60, 45});
    Events().QueuePointerMove(0, {250, 50});   // over b now
    Events().QueuePointerMove(0, {900, 900});  // over nothing
    Events().QueuePointerUp(0, {250, 50});
    EXPECT_EQ(Frame(), (Journal{"a:down@50,50", "a:move@60,45+10,-5", "a:move@250,50+190,5", "a:move@900,900+650,850",
                                "a:up@250,50"}))
        << "moves and the up go to where the press began, deltas from the previous event, no click off it";
}

TEST_F(Pointers, ClickOnlyWhenReleasedOverThePressedElement) {
    Target(canvas, "a", {0, 0}, {100, 100});
    Target(canvas, "b", {200, 0}, {100, 100});
    // The third path leaves the element and comes back before the release. It still clicks, so
    // what counts is where the pointer goes up, not where it has been.
    const struct {
        std::vector<Vec2> path;  // down, moves..., up
        Journal heard;
    } cases[] = {
        {{{10, 10}, {20, 20}}, {"a:down@10,10", "a:up@20,20", "a:click@20,20"}},
        {{{10, 10}, {250, 50}}, {"a:down@10,10", "a:up@250,50"}},
        {{{10, 10}, {250, 50}, {50, 50}}, {"a:down@10,10", "a:move@250,50+240,40", "a:up@50,50", "a:click@50,50"}},
        {{{150, 50}, {50, 50}}, {}},  // went down on nothing
    };
    for (const auto& c : cases) {
        Events().QueuePointerDown(0, c.path.front());
        // Walks the points between the first and the last, so a path of two queues no move.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) Events().QueuePointerMove(0, c.path[i]);
        Events().QueuePointerUp(0, c.path.back());
        EXPECT_EQ(Frame(), c.heard) << c.heard.size();
    }
}

TEST_F(Pointers, MovesWithoutAPressAreDropped) {
    Target(canvas, "a", {0, 0}, {100, 100});
    Events().QueuePointerMove(0, {50, 50});
    Events().QueuePointerUp(0, {50, 50});
    EXPECT_EQ(Frame(), Journal{}) << "hovering and a stray up";

    Events().QueuePointerDown(0, {50, 50});
    Events().QueuePointerUp(0, {50, 50});
    // This point is over a, but the up queued before it has already let the element go, so the
    // move is not heard.
    Events().QueuePointerMove(0, {60, 60});
    EXPECT_EQ(Frame(), (Journal{"a:down@50,50", "a:up@50,50", "a:click@50,50"}));
}

// The two pointers are interleaved. Entries follow the order of queuing, while a delta is taken
// from the same pointer's last position: pointer 2 goes from (950, 40) to (940, 40) and reports
// -10,0, although pointer 1 was released in between.
TEST_F(Pointers, EachPointerKeepsItsOwnElement) {
    Target(canvas, "left", {0, 0}, {100, 100});
    Target(canvas, "right", {900, 0}, {100, 100});
    Events().QueuePointerDown(1, {50, 50});
    Events().QueuePointerDown(2, {950, 50});
    Events().QueuePointerMove(1, {55, 50});
    Events().QueuePointerMove(2, {950, 40});
    Events().QueuePointerUp(1, {55, 50});
    Events().QueuePointerMove(2, {940, 40});
    EXPECT_EQ(Frame(),
              (Journal{"left:down@50,50", "right:down@950,50", "left:move@55,50+5,0", "right:move@950,40+0,-10",
                       "left:up@55,50", "left:click@55,50", "right:move@940,40+-10,0"}));
}

TEST_F(Pointers, CancelSendsAnUpWhereThePointerLastWas) {
    Target(canvas, "a", {0, 0}, {100, 100});
    Target(canvas, "b", {200, 0}, {100, 100});
    Events().QueuePointerDown(1, {10, 10});
    // Pointer 1 pressed a and now sits over b, so the cancel has to send the up to the pressed
    // element while giving the last position, (250, 20).
    Events().QueuePointerMove(1, {250, 20});
    Events().QueuePointerDown(2, {210, 10});
    Frame();
    Events().CancelPointer(1);
    Events().CancelPointer(7);  // never went down
    EXPECT_EQ(Frame(), Journal{"a:up@250,20"});
    Events().QueuePointerMove(2, {500, 500});
    Frame();
    // Pointer 1 is gone by now, so b, held by pointer 2, is the one element that hears an up.
    Events().CancelAllPointers();
    EXPECT_EQ(Frame(), Journal{"b:up@500,500"});
    Events().QueuePointerMove(2, {510, 500});
    EXPECT_EQ(Frame(), Journal{}) << "a cancelled pointer is gone";

    // A second press of the same pointer without an up ends the first.
    Events().QueuePointerDown(3, {10, 10});
    // The up that ends the first press is reported at the position of the new one, (210, 10),
    // ahead of the new down.
    Events().QueuePointerDown(3, {210, 10});
    EXPECT_EQ(Frame(), (Journal{"a:down@10,10", "a:up@210,10", "b:down@210,10"}));
}

// A pointer that vanished was not released by the player: no tap.
TEST_F(Pointers, CancelledPointerDoesNotClick) {
    Target(canvas, "a", {0, 0}, {100, 100});
    Events().QueuePointerDown(1, {10, 10});
    Frame();
    // The pointer is still over a, where an ordinary release would have clicked.
    Events().CancelPointer(1);
    EXPECT_EQ(Frame(), Journal{"a:up@10,10"});
}

TEST_F(Pointers, HandlerMayDestroyItsOwnObject) {
    Target(canvas, "under", {0, 0}, {100, 100});
    SceneObject& a = Target(canvas, "a", {0, 0}, {100, 100});
    Listen(a);  // a second probe on the same object, after the first
    // The object goes away while its press is being delivered, with a second probe on it still to
    // be told. Delivery has to notice that before going on to that probe.
    a.GetComponent<Probe>()->onDown = [&](Probe& p) { scene.DestroyImmediate(p.Owner()); };
    Events().QueuePointerDown(0, {10, 10});
    Events().QueuePointerMove(0, {20, 10});
    Events().QueuePointerUp(0, {20, 10});
    // Queued in the same frame but handled after a is gone, so the hit test has to look at the
    // scene as it is then and finds under.
    Events().QueuePointerDown(1, {50, 50});
    EXPECT_EQ(Frame(), (Journal{"a:down@10,10", "under:down@50,50"}))
        << "the second probe never hears the press, the pointer's moves and up go nowhere, and the next press "
           "finds what lies below";

    SceneObject& c = Target(canvas, "c", {500, 500}, {100, 100});
    Listen(c);
    c.GetComponent<Probe>()->onDown = [&](Probe& p) { scene.DestroyImmediate(p.Owner()); };
    SceneObject& d = Target(canvas, "d", {700, 700}, {100, 100});
    // Here the object goes during the up, which is the step before the click.
    d.GetComponent<Probe>()->onUp = [&](Probe& p) { scene.DestroyImmediate(p.Owner()); };
    Events().QueuePointerDown(2, {550, 550});
    Events().QueuePointerMove(2, {560, 550});
    Events().QueuePointerUp(2, {560, 550});
    Events().QueuePointerDown(3, {750, 750});
    Events().QueuePointerUp(3, {750, 750});
    // Nothing lies beneath c at this point, so once c is destroyed this press adds no entry.
    Events().QueuePointerDown(4, {550, 550});
    EXPECT_EQ(Frame(), (Journal{"c:down@550,550", "d:down@750,750", "d:up@750,750"})) << "d's up ends without a click";
    EXPECT_EQ(HitName({550, 550}), "");
}

}  // namespace
}  // namespace engine
