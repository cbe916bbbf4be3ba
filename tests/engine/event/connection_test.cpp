/*
 * Checks a connection object that owns one subscription to an event and gives it up when it is
 * destroyed, assigned over or disconnected. Connect subscribes a member function and returns the
 * owner; the tests then raise the event and compare what was heard, or count listeners, to see
 * which subscriptions remain.
 */
#include "engine/event/connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::Connect;
using engine::Connection;
using engine::GameEvent;
using ::testing::ElementsAre;

namespace {

// Both listeners write into one shared list, so the order of calls across them can be checked. The
// list must outlive them.
struct Listener {
    std::vector<std::string>& heard;
    std::string name;
    void OnEvent(int v) { heard.push_back(name + std::to_string(v)); }
};

}  // namespace

TEST(Connection, UnsubscribesWhenItGoesOrIsResetAndMovesWithoutDoubling) {
    std::vector<std::string> heard;
    GameEvent<int> e;
    Listener a{heard, "a"}, b{heard, "b"};
    Connection kept = Connect<&Listener::OnEvent>(e, &a);
    {
        const Connection scoped = Connect<&Listener::OnEvent>(e, &b);
        e.Raise(1);
    }
    e.Raise(2);
    EXPECT_THAT(heard, ElementsAre("a1", "b1", "a2")) << "b let go as its connection went";

    Connection moved = std::move(kept);
    EXPECT_FALSE(kept.Connected());  // NOLINT(bugprone-use-after-move): a moved-from one holds nothing
    EXPECT_EQ(e.ListenerCount(), 1) << "a move neither adds nor drops the handler";
    // Assigning an empty connection lets go of the subscription held until then.
    moved = {};
    EXPECT_FALSE(e.HasListeners());
    moved.Disconnect();  // twice is harmless
}

// The same handler twice, as in the event itself: each connection takes
// away one occurrence, the most recent first.
TEST(Connection, EachConnectionOfTheSameHandlerTakesOneAway) {
    std::vector<std::string> heard;
    GameEvent<int> e;
    Listener a{heard, "a"};
    Connection first = Connect<&Listener::OnEvent>(e, &a);
    Connection second = Connect<&Listener::OnEvent>(e, &a);
    EXPECT_EQ(e.ListenerCount(), 2);
    second.Disconnect();
    e.Raise(1);
    EXPECT_THAT(heard, ElementsAre("a1"));
    first.Disconnect();
    EXPECT_FALSE(e.HasListeners());
}
