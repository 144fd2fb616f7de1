/*
 * Checks the order in which a Player calls behaviours, which ones it skips, and how long per-game
 * state lives. The small behaviour classes append their object's name and callback to a shared
 * log, and the tests compare that log after a Step. The last test runs two Players in turn to show
 * that services and registered instances end with the Player that held them.
 */
#include "engine/time/player.h"
#include "engine/time/player_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Outlives each test, so a test clears it before relying on its contents.
std::vector<std::string> g_calls;

// Each class overrides a different part of the per-frame callbacks, some only through a base.
class Updating : public Behaviour {
  protected:
    void Update() override { g_calls.push_back(name() + ".Update"); }
};
// Declares nothing itself, so it is called only if the override is recognised through its base.
class InheritsUpdate : public Updating {};
class LateOnly : public Behaviour {
  protected:
    void LateUpdate() override { g_calls.push_back(name() + ".LateUpdate"); }
};
// Belongs to two callback lists, one through its own override and one through its base.
class FixedAndLate : public LateOnly {
  protected:
    void FixedUpdate() override { g_calls.push_back(name() + ".FixedUpdate"); }
};
class Quiet : public Behaviour {};

class Spawner : public Behaviour {
  protected:
    void Update() override {
        g_calls.push_back(name() + ".Update");
        if (!spawned_) {
            // Set so that a single object is made, however many frames run.
            spawned_ = true;
            GameObject::Create("late")->AddComponent<InheritsUpdate>();
        }
    }

  private:
    bool spawned_ = false;
};

TEST(PlayerTest, EveryOverriddenCallbackRunsInRegistrationOrder) {
    g_calls.clear();
    {
        // The fixed step equals the frame delta, so each Step runs exactly one FixedUpdate with
        // nothing left over.
        Player player(PlayerOptions{.fixedDeltaTime = 0.1f});
        GameObject::Create("a")->AddComponent<FixedAndLate>();
        GameObject::Create("b")->AddComponent<InheritsUpdate>();
        GameObject::Create("c")->AddComponent<Quiet>();
        GameObject::Create("d")->AddComponent<Spawner>();
        GameObject::Create("e")->AddComponent<Updating>();
        GameObject::Create("f")->AddComponent<LateOnly>();
        player.Step(0.1f);
        // Calls are grouped by phase and follow creation order within each. Object c overrides
        // nothing and leaves no entry.
        EXPECT_EQ(g_calls, (std::vector<std::string>{"a.FixedUpdate", "b.Update", "d.Update", "e.Update",
                                                     "a.LateUpdate", "f.LateUpdate"}));
        // The object made during Update starts next frame and runs after those made before it.
        g_calls.clear();
        player.Step(0.1f);
        EXPECT_EQ(g_calls, (std::vector<std::string>{"a.FixedUpdate", "b.Update", "d.Update", "e.Update",
                                                     "late.Update", "a.LateUpdate", "f.LateUpdate"}));
    }
}

TEST(PlayerTest, DisabledDeactivatedAndDestroyedBehavioursAreSkipped) {
    g_calls.clear();
    Player player;
    GameObject* parent = GameObject::Create("parent");
    GameObject::Create("a", parent)->AddComponent<Updating>();
    auto* b = GameObject::Create("b")->AddComponent<InheritsUpdate>();
    auto* c = GameObject::Create("c")->AddComponent<Updating>();
    GameObject::Create("d")->AddComponent<Updating>();
    player.Step(0.02f);
    ASSERT_EQ(g_calls.size(), 4u);

    g_calls.clear();
    parent->SetActive(false);
    b->set_enabled(false);
    // Frees the behaviour at once and nulls its slot, which the next walk skips.
    DestroyImmediate(&c->gameObject());
    player.Step(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d.Update"}));

    g_calls.clear();
    parent->SetActive(true);
    b->set_enabled(true);
    player.Step(0.02f);
    // Switching a and b off did not unregister them, so they return to their old places ahead of
    // d.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update", "d.Update"}));
}

// Per-game state: each Player starts with its own, and it is gone with the Player.
struct Counter {
    int value = 0;
};
// Accepts a Player, so Service passes itself in; Counter does not and is default-constructed.
struct Built {
    explicit Built(Player& p) : owner(&p) {}
    Player* owner;
};
class Manager : public Behaviour {};

TEST(PlayerTest, ServicesAndRegisteredInstancesBelongToOnePlayer) {
    EXPECT_EQ(PerPlayer<Counter>(), nullptr);
    EXPECT_EQ(PlayerRegistry<Manager>::Get(), nullptr);
    {
        Player first;
        PerPlayer<Counter>()->value = 5;
        EXPECT_EQ(first.Service<Built>().owner, &first);
        auto* manager = GameObject::Create("m")->AddComponent<Manager>();
        PlayerRegistry<Manager>::Set(manager);
        EXPECT_EQ(PlayerRegistry<Manager>::Get(), manager);
        PlayerRegistry<Manager>::Forget(nullptr);  // not the registered one: kept
        EXPECT_EQ(PlayerRegistry<Manager>::Get(), manager);
    }
    Player second;
    // Asked through FindService, which makes nothing; PerPlayer on the next line creates a fresh
    // Counter starting at 0.
    EXPECT_EQ(second.FindService<Counter>(), nullptr);
    EXPECT_EQ(PerPlayer<Counter>()->value, 0);
    EXPECT_EQ(PlayerRegistry<Manager>::Get(), nullptr);
    auto* manager = GameObject::Create("m")->AddComponent<Manager>();
    PlayerRegistry<Manager>::Set(manager);
    DestroyImmediate(&manager->gameObject());
    // The registry's slot still exists here, but its reference reads as null once the object is
    // destroyed.
    EXPECT_EQ(PlayerRegistry<Manager>::Get(), nullptr);
}

}  // namespace
}  // namespace engine
