/*
 * Tests the path from the load hook to an ability being switched on and off by activators. The
 * fixture starts the system before each test, and units are stepped once so that their abilities
 * are initialized. The cases cover repeated activators, availability, reuse through the pool and
 * calls made after the system is disposed.
 */
#include "frameworks/units/active_ability_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/units/active_component_extensions.h"
#include "frameworks/units/units_test_types.h"

namespace units_test {
namespace {

using Strings = std::vector<std::string>;
using Tovarin::LifetimeManagement::LifetimePool;

class ActiveAbilitySystemTest : public ::testing::Test {
  protected:
    // The body runs after the members are constructed, so the player the load hook needs already
    // exists. The sink is local and captures only what the hook logs.
    ActiveAbilitySystemTest() {
        engine::CapturingLogSink sink;
        ActiveAbilitySystem::InitializeOnLoad();
        loadLog = sink.Texts();
    }

    TestUnit* MakeStarted(std::vector<ChildAbility> children) {
        TestUnit* unit = UnitTemplate(std::move(children)).Instantiate()->GetComponent<TestUnit>();
        // Initialization has not been reached straight after instantiation; this step lets the
        // unit and its abilities start.
        player.Step(kFrame);
        return unit;
    }

    TestTypes types;
    engine::Player player;
    Strings loadLog;
};

TEST_F(ActiveAbilitySystemTest, TheLoadHookStartsTheSystemOnce) {
    EXPECT_EQ(loadLog, (Strings{"Active ability system initialized"}));
    // The fixture has already run the hook, so this second call must find the existing system and
    // return before creating or logging anything.
    ActiveAbilitySystem::InitializeOnLoad();
    EXPECT_EQ(engine::FindObjectsOfType<ActiveAbilitySystem>().size(), 1u);
    EXPECT_EQ(ActiveAbilitySystem::Instance()->gameObject().name(), "ActiveAbilitySystem");
}

struct ActivatorStep {
    enum { Add, Remove } op;
    // Read only for Remove steps, since AddActivator returns nothing.
    bool result;  // of a removal
    bool active;
    int count;
};

TEST_F(ActiveAbilitySystemTest, AnActiveAbilityIsHeldOffUntilSomethingActivatesIt) {
    TestUnit* unit = MakeStarted({Child<ActiveProbe>("move")});
    ActiveProbe* move = AbilityOn<ActiveProbe>(unit, "move");
    EXPECT_TRUE(move->IsLifetimeInitialized());
    EXPECT_FALSE(move->IsActive());
    ActiveComponent* component = move->GetComponent<ActiveComponent>();
    ASSERT_NE(component, nullptr);
    int added = 0, removed = 0;
    // Counts events so the test can show that the repeated add and the repeated removal raise
    // none: four steps give one event of each kind.
    component->ActivatorAdded.Add([&](ActiveComponent*, engine::Object*) { ++added; });
    component->ActivatorRemoved.Add([&](ActiveComponent*, engine::Object*) { ++removed; });

    engine::GameObject* game = engine::GameObject::Create("game");
    const std::vector<ActivatorStep> steps = {
        {ActivatorStep::Add, true, true, 1},
        {ActivatorStep::Add, true, true, 1},  // the same object counts once
        {ActivatorStep::Remove, true, false, 0},
        {ActivatorStep::Remove, false, false, 0},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const ActivatorStep& step = steps[i];
        if (step.op == ActivatorStep::Add) {
            AddActivator(move, game);
        } else {
            EXPECT_EQ(RemoveActivator(move, game), step.result);
        }
        EXPECT_EQ(move->IsActive(), step.active);
        EXPECT_EQ(component->ActivatorsCount(), step.count);
    }
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 1);
    // Repeated calls must reuse the component made at initialization instead of adding more to the
    // object.
    EXPECT_EQ(move->GetComponents<ActiveComponent>().size(), 1u);
}

TEST_F(ActiveAbilitySystemTest, IsAvailableIgnoresOnlyTheActivatorComponent) {
    TestUnit* unit = MakeStarted({Child<ActiveProbe>("aura")});
    ActiveProbe* aura = AbilityOn<ActiveProbe>(unit, "aura");
    engine::GameObject* effect = engine::GameObject::Create("stun");

    // The deactivator list holds just the activator component here. Adding the effect makes two
    // entries, so the ability is unavailable; removing it and then activating leaves the list
    // empty, which is available again.
    EXPECT_TRUE(IsAvailable(aura));  // held off by its activator component only
    aura->AddDeactivator(effect);
    EXPECT_FALSE(IsAvailable(aura));
    aura->RemoveDeactivator(effect);
    AddActivator(aura, effect);
    EXPECT_TRUE(aura->IsActive());
    EXPECT_TRUE(IsAvailable(aura));
}

TEST_F(ActiveAbilitySystemTest, APooledUnitPickedAgainStartsHeldOffWithoutActivators) {
    engine::Template soldier = UnitTemplate({Child<ActiveProbe>("move")}, "soldier");
    engine::GameObject* copy = LifetimePool::GetInstance(soldier, nullptr);
    player.Step(kFrame);
    ActiveProbe* move = AbilityOn<ActiveProbe>(copy->GetComponent<TestUnit>(), "move");
    ASSERT_TRUE(move->IsLifetimeInitialized());
    AddActivator(move, engine::GameObject::Create("battle"));
    ASSERT_TRUE(move->IsActive());

    // Returning the unit disposes its ability, and the component answers that notice by dropping
    // its activators. Without this, the "battle" activator would leave the ability active at the
    // next pick.
    LifetimePool::RestoreInstance(copy);
    EXPECT_FALSE(move->IsLifetimeInitialized());
    // Getting the same copy back proves that the checks below look at a reused ability and not a
    // fresh one.
    ASSERT_EQ(LifetimePool::GetInstance(soldier, nullptr), copy);
    // The picked copy needs a step to be initialized again; with no activators left, that
    // initialization holds the ability off.
    player.Step(kFrame);
    EXPECT_TRUE(move->IsLifetimeInitialized());
    EXPECT_FALSE(move->IsActive());
    EXPECT_EQ(move->GetComponent<ActiveComponent>()->ActivatorsCount(), 0);
}

TEST_F(ActiveAbilitySystemTest, AfterDisposalActivatorChangesAreIgnored) {
    TestUnit* unit = MakeStarted({Child<ActiveProbe>("move")});
    ActiveProbe* move = AbilityOn<ActiveProbe>(unit, "move");
    {
        engine::CapturingLogSink sink;
        ActiveAbilitySystem::Instance()->Release();
        EXPECT_EQ(sink.Texts(), (Strings{"Destroyed ActiveAbilitySystem"}));
    }
    EXPECT_FALSE(ActiveAbilitySystem::IsRunning());
    EXPECT_EQ(ActiveAbilitySystem::Instance(), nullptr);
    engine::GameObject* game = engine::GameObject::Create("game");
    AddActivator(move, game);
    // The component outlives the system and still holds the ability off; only the static route to
    // it is closed.
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(RemoveActivator(move, game));
}

}  // namespace
}  // namespace units_test
