/*
 * Checks the order in which an event runs its handlers and what happens when handlers change the
 * event, raise another one or throw. Handlers write their names into one global list, which the
 * tests compare with the expected sequence. The event holds plain pointers to its listeners, so
 * the tests with static events clear them before their local listeners go out of scope.
 */
#include "engine/event/game_event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/vec.h"

using engine::CellPos;
using engine::GameEvent;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> g_heard;

struct Listener {
    std::string name;
    void OnEvent() { g_heard.push_back(name); }
    void OnCell(CellPos p) { g_heard.push_back(name + ":" + std::to_string(p.x) + "," + std::to_string(p.y)); }
    void OnTwo(bool a, bool b) { g_heard.push_back(name + ":" + (a ? "1" : "0") + (b ? "1" : "0")); }
};

class GameEventTest : public ::testing::Test {
protected:
    // The list outlives each test, so it has to be emptied before the next one.
    void SetUp() override { g_heard.clear(); }
};

}  // namespace

TEST_F(GameEventTest, RunsHandlersInSubscriptionOrderWithPayloads) {
    GameEvent<CellPos> cut;
    GameEvent<bool, bool> levelSelect;
    Listener left{"left"}, right{"right"};
    cut.Subscribe<&Listener::OnCell>(&left);
    cut.Subscribe<&Listener::OnCell>(&right);
    levelSelect.Subscribe<&Listener::OnTwo>(&right);
    cut.Raise({2, -1});
    levelSelect.Raise(false, true);
    EXPECT_THAT(g_heard, ElementsAre("left:2,-1", "right:2,-1", "right:01"));
}

TEST_F(GameEventTest, DuplicateSubscriptionRunsTwiceAndUnsubscribeRemovesTheLatest) {
    GameEvent<> e;
    Listener a{"a"}, b{"b"};
    e.Subscribe<&Listener::OnEvent>(&a);
    e.Subscribe<&Listener::OnEvent>(&b);
    e.Subscribe<&Listener::OnEvent>(&a);
    e.Raise();
    EXPECT_THAT(g_heard, ElementsAre("a", "b", "a"));

    g_heard.clear();
    e.Unsubscribe<&Listener::OnEvent>(&a);
    e.Raise();
    EXPECT_THAT(g_heard, ElementsAre("a", "b")) << "the later occurrence went, the first stays first";

    Listener stranger{"stranger"};
    // A listener that was never subscribed matches nothing, even though its handler is the same
    // method, and both subscriptions stay.
    e.Unsubscribe<&Listener::OnEvent>(&stranger);
    EXPECT_EQ(e.ListenerCount(), 2);
}

TEST_F(GameEventTest, NestedRaiseRunsBeforeTheOuterHandlerGoesOn) {
    // A local struct's methods cannot use the function's automatic variables, so the events they
    // touch are static.
    static GameEvent<> outer;
    static GameEvent<> inner;
    struct Raiser {
        void OnOuter() {
            g_heard.push_back("outer-begin");
            inner.Raise();
            g_heard.push_back("outer-end");
        }
    } raiser;
    Listener late{"after-outer"}, innerListener{"inner"};
    outer.Subscribe<&Raiser::OnOuter>(&raiser);
    outer.Subscribe<&Listener::OnEvent>(&late);
    inner.Subscribe<&Listener::OnEvent>(&innerListener);
    outer.Raise();
    EXPECT_THAT(g_heard, ElementsAre("outer-begin", "inner", "outer-end", "after-outer"));
    // Static events live on after the test, and their handlers would be left pointing at the
    // locals above.
    outer.Clear();
    inner.Clear();
}

TEST_F(GameEventTest, ChangesDuringARaise) {
    static GameEvent<> e;
    static Listener victim{"victim"};
    static Listener newcomer{"newcomer"};
    struct Changer {
        void OnEvent() {
            g_heard.push_back("changer");
            e.Unsubscribe<&Listener::OnEvent>(&victim);  // e.g. a hand disabled mid-check
            e.Subscribe<&Listener::OnEvent>(&newcomer);
        }
    } changer;
    e.Subscribe<&Changer::OnEvent>(&changer);
    e.Subscribe<&Listener::OnEvent>(&victim);
    e.Raise();
    // The victim was still ahead in the running raise when it was removed, so it must not be
    // called. The newcomer joined during that raise and first hears the next one.
    EXPECT_THAT(g_heard, ElementsAre("changer")) << "removed handler skipped, new one waits";
    g_heard.clear();
    // Without this the second raise would run the changer again and subscribe the newcomer a
    // second time.
    e.Unsubscribe<&Changer::OnEvent>(&changer);
    e.Raise();
    EXPECT_THAT(g_heard, ElementsAre("newcomer"));
    e.Clear();
}

TEST_F(GameEventTest, RaisingWithoutListenersDoesNothing) {
    GameEvent<int> e;
    EXPECT_FALSE(e.HasListeners());
    e.Raise(3);
    EXPECT_TRUE(g_heard.empty());
}

// A throwing handler must not leave the event believing a raise is still
// under way: the next raise and later unsubscribes must work as usual.
TEST_F(GameEventTest, AHandlerThatThrowsLeavesTheEventUsable) {
    struct Thrower {
        bool armed = true;
        void OnEvent() {
            if (armed) throw std::runtime_error("handler failed");
        }
    };
    GameEvent<> e;
    Listener before{"before"}, after{"after"};
    Thrower thrower;
    e.Subscribe<&Listener::OnEvent>(&before);
    e.Subscribe<&Thrower::OnEvent>(&thrower);
    e.Subscribe<&Listener::OnEvent>(&after);
    // The exception passes through Raise to the caller, so the handler after the thrower is not
    // reached.
    EXPECT_THROW(e.Raise(), std::runtime_error);
    EXPECT_THAT(g_heard, ElementsAre("before")) << "the throw ends that raise";

    g_heard.clear();
    thrower.armed = false;
    e.Unsubscribe<&Listener::OnEvent>(&before);
    e.Raise();
    EXPECT_THAT(g_heard, ElementsAre("after"));
    // The disarmed thrower and the last listener remain; the first was removed after the throw,
    // and that removal took effect.
    EXPECT_EQ(e.ListenerCount(), 2);
}
