/*
 * Exercises Event with method subscribers, lambdas and owned callbacks, checking which of them are
 * called after a removal, an addition during Invoke, a disconnect or the destruction of their
 * object.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/time/player.h"

namespace engine {
namespace {

struct Listener {
    std::vector<int> heard;
    void On(int v) { heard.push_back(v); }
    void Other(int v) { heard.push_back(-v); }
};

TEST(Event, RemovesByIdentityTakingTheLatestMatch) {
    Event<int> e;
    Listener a, b;
    e.Add<&Listener::On>(&a);
    e.Add<&Listener::Other>(&a);
    e.Add<&Listener::On>(&b);
    e.Add<&Listener::On>(&a);
    // Removes the entry added last and leaves the first, so a still hears On before Other: 1, then
    // -1.
    e.Remove<&Listener::On>(&a);
    e.Invoke(1);
    EXPECT_EQ(a.heard, (std::vector<int>{1, -1}));
    EXPECT_EQ(b.heard, (std::vector<int>{1}));
    e.Remove<&Listener::On>(&b);
    e.Remove<&Listener::On>(&b);  // not there: nothing happens
    EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, InvokesASnapshot) {
    Event<> e;
    int late = 0, first = 0;
    Connection second;
    e.Add([&] {
        ++first;
        // Each run adds another subscriber. The second Invoke calls the one from the first run and
        // adds one more that it does not call, so late is 1.
        e.Add([&] { ++late; });
    });
    e.Invoke();
    EXPECT_EQ(late, 0) << "added during the invocation";
    e.Invoke();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(first, 2);
}

TEST(Event, ConnectionsDisconnect) {
    Event<int> e;
    int n = 0;
    Connection c = e.Add([&](int v) { n += v; });
    e.Invoke(2);
    c.Disconnect();
    e.Invoke(2);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(e.Empty());
}

TEST(Event, SkipsSubscribersWhoseObjectIsGone) {
    Player player;
    struct Hearer : Behaviour {
        int heard = 0;
        void On() { ++heard; }
    };
    Event<> e;
    auto* go = GameObject::Create("h");
    auto* h = go->AddComponent<Hearer>();
    e.Add<&Hearer::On>(h);
    int owned = 0;
    e.Add([&] { ++owned; }, go);
    e.Invoke();
    EXPECT_EQ(h->heard, 1);
    Destroy(go);
    // Destroy only queues the object; the step carries it out, taking h along with it. From here h
    // must not be read, so only owned is checked.
    player.Step(0.02f);
    e.Invoke();  // would be a use-after-free if not skipped (ASan)
    EXPECT_EQ(owned, 1);
}

}  // namespace
}  // namespace engine
