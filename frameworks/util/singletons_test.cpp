/*
 * Checks three ways to reach one instance per game: a component created on first request, a
 * component that registers itself when it wakes, and a plain manager. The local engine::Player
 * stands for the running game, so it has to exist before a lookup that should succeed. Destruction
 * is checked after a player step.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/time/player.h"
#include "frameworks/util/base_manager.h"
#include "frameworks/util/singleton_auto_behaviour.h"
#include "frameworks/util/singleton_behaviour.h"

namespace Tovarin {

// Outside the anonymous namespace so the object names below are plain.
struct AutoService : SingletonAutoBehaviour<AutoService> {
    int awakeCount = 0;
    AutoService* seenInAwake = nullptr;

  protected:
    void Awake() override {
        ++awakeCount;
        // Recorded during Awake to show that the lookup already finds this object instead of
        // creating a second one.
        seenInAwake = GetInstance();
    }
};

// The declared TypeName takes the place of the qualified C++ name as the name of the created
// object.
struct NamedService : SingletonAutoBehaviour<NamedService> {
    static constexpr const char* TypeName = "Named";
};

struct SceneService : SingletonBehaviour<SceneService> {};

struct Counter : BaseManager<Counter> {
    int value = 0;
};

namespace {

TEST(SingletonAutoBehaviourTest, CreatedOnFirstUseAsPersistentObject) {
    engine::Player player;
    AutoService* service = AutoService::GetInstance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(AutoService::GetInstance(), service);
    EXPECT_EQ(service->gameObject().name(), "Tovarin::AutoService");
    EXPECT_EQ(&service->gameObject().scene(), &player.scenes().persistentScene());
    EXPECT_TRUE(service->gameObject().activeSelf());
    EXPECT_EQ(service->awakeCount, 1);
    EXPECT_EQ(service->seenInAwake, service) << "registered before it wakes";

    EXPECT_EQ(NamedService::GetInstance()->gameObject().name(), "Named");

    engine::Destroy(&service->gameObject());
    player.Step(0.02f);
    // The destroyed service is no longer returned, so this call builds a new one, whose own count
    // goes from 0 to 1.
    AutoService* second = AutoService::GetInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->awakeCount, 1);
    EXPECT_EQ(AutoService::GetInstance(), second);
}

TEST(SingletonBehaviourTest, LatestAwakenedComponentIsTheInstance) {
    engine::Player player;
    EXPECT_EQ(SceneService::GetInstance(), nullptr);
    auto* first = engine::GameObject::Create("first")->AddComponent<SceneService>();
    EXPECT_EQ(SceneService::GetInstance(), first);
    auto* second = engine::GameObject::Create("second")->AddComponent<SceneService>();
    EXPECT_EQ(SceneService::GetInstance(), second);
    engine::Destroy(&second->gameObject());
    player.Step(0.02f);
    // The first component is still alive but does not take over again: it registered only in its
    // Awake, and the second replaced it.
    EXPECT_EQ(SceneService::GetInstance(), nullptr);
}

TEST(BaseManagerTest, MadeOnceOnFirstUseWhileAGameRuns) {
    EXPECT_EQ(Counter::GetInstance(), nullptr);
    engine::Player player;
    Counter* counter = Counter::GetInstance();
    ASSERT_NE(counter, nullptr);
    counter->value = 5;
    // A newly made Counter would read 0 here, so the 5 shows that the same object came back.
    EXPECT_EQ(Counter::GetInstance()->value, 5);
}

}  // namespace
}  // namespace Tovarin
