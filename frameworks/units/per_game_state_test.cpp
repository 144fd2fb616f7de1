/*
 * Plays two games one after the other in one process and checks that state held by the frameworks
 * does not pass from the first to the second. Every row has two halves: one leaves state in a
 * subsystem during the first game, the other looks for it in the second. The rows share the
 * objects and ids declared at the top of the test, so a second half can compare its instance with
 * the one noted earlier.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/time/updatable_extensions.h"
#include "frameworks/units/units_test_types.h"
#include "frameworks/util/base_manager.h"
#include "frameworks/util/singleton_auto_behaviour.h"
#include "frameworks/util/singleton_behaviour.h"

namespace units_test {
namespace {

using Tovarin::LifetimeManagement::LifetimePool;
using Tovarin::LifetimeManagement::LifetimeTypes;
using Tovarin::TimeManagement::TimeManager;

struct AutoSingleton : Tovarin::SingletonAutoBehaviour<AutoSingleton> {};
struct SceneSingleton : Tovarin::SingletonBehaviour<SceneSingleton> {};
struct Tally : Tovarin::BaseManager<Tally> {
    int value = 0;
};

// A plain participant: no engine object tells the driver when it is gone.
struct Ticker : Tovarin::TimeManagement::IUpdatable {
    int ticks = 0;
    int GetInstanceID() const override { return -1; }
    void OnUpdate() override { ++ticks; }
};

struct Half : Tovarin::TimeManagement::ITimeScaleModifier {
    float TimeScale() const override { return 0.5f; }
};

// Offered while the first game's tables are built, and refused there.
class RefusedProbe : public Probe {};
// Registered in the second game, before its tables are built.
class LateProbe : public Probe {};

// Picks the lines that start with "announced" out of a trace that acts are written to as well.
std::vector<std::string> Announcements() {
    std::vector<std::string> out;
    for (const std::string& line : Trace())
        if (line.starts_with("announced")) out.push_back(line);
    return out;
}

// Each row leaves its mark on a first game that ends without a single frame (so nothing is initialized
// and disposed again), and shows that a second game starts without it.
TEST(PerGameStateTest, ASecondGameStartsWithNoneOfTheFirstGamesState) {
    // Called once, outside both games: the second game must work with the same registrations.
    RegisterTestTypes();
    AbilityTracer tracer;
    Ticker ticker;
    Half half;
    engine::Template bullet = AbilityTemplate<Probe>("bullet");
    engine::Template soldier = UnitTemplate({Child<PassiveProbe>("passive")}, "soldier");
    int registryId = 0, poolId = 0, driverId = 0, autoSingletonId = 0;

    struct Row {
        const char* name;
        std::function<void()> first;
        std::function<void()> second;
    };
    // The registry row has to stay first: its second half expects that no tables are built yet,
    // and then builds them by asking for the instance.
    const std::vector<Row> rows = {
        {"lifetime registry, its tables and listeners",
         [&] {
             registryId = Lifetime::Instance()->GetInstanceID();
             EXPECT_TRUE(LifetimeTypes::Built());
             EXPECT_THROW((Lifetime::RegisterType<RefusedProbe, Probe>()), std::logic_error);
             Lifetime::AddPerceiver<IAbilityBase>(&tracer);
         },
         [&] {
             EXPECT_TRUE(Lifetime::IsRunning());
             EXPECT_FALSE(LifetimeTypes::Built());
             // Comes before Instance() is called, since registering is refused once the tables are
             // built, as the first half shows.
             EXPECT_NO_THROW((Lifetime::RegisterType<LateProbe, Probe>()));
             ASSERT_NE(Lifetime::Instance(), nullptr);
             EXPECT_NE(Lifetime::Instance()->GetInstanceID(), registryId);
             EXPECT_NE(Lifetime::GetTree<LateProbe>(), nullptr);
             // The tracer was added as a perceiver in the first game, so a listener carried over
             // would announce the passive ability of the soldier started here.
             Trace().clear();
             soldier.Instantiate();
             engine::Player::Current()->Step(kFrame);
             EXPECT_TRUE(Announcements().empty()) << "the first game's perceiver heard of this one";
             EXPECT_NE(Lifetime::GetCached<TestUnit>(), nullptr);
         }},
        {"object pool",
         [&] {
             // The pool asked for here is left in place; the second game must count 0 copies of
             // the same template.
             LifetimePool::AddPool(bullet, 3);
             poolId = LifetimePool::Instance()->GetInstanceID();
         },
         [&] {
             EXPECT_TRUE(LifetimePool::IsRunning());
             EXPECT_EQ(LifetimePool::CopyCount(bullet), 0);
             ASSERT_NE(LifetimePool::Instance(), nullptr);
             EXPECT_NE(LifetimePool::Instance()->GetInstanceID(), poolId);
             EXPECT_NE(LifetimePool::GetInstance(bullet, nullptr), nullptr);
         }},
        {"frame driver and time scale",
         [&] {
             // Not disabled before the game ends, so a driver that kept its participants would
             // tick it in the second game's frame.
             Tovarin::TimeManagement::EnableUpdates(&ticker);
             TimeManager::AddTimeScaleModifier(&half);
             driverId = TimeManager::Instance()->GetInstanceID();
         },
         [&] {
             EXPECT_TRUE(TimeManager::IsRunning());
             ASSERT_NE(TimeManager::Instance(), nullptr);
             EXPECT_NE(TimeManager::Instance()->GetInstanceID(), driverId);
             engine::Player::Current()->Step(kFrame);
             EXPECT_EQ(ticker.ticks, 0);
             TimeManager::AddTimeScaleModifier(&half);
             EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
         }},
        {"passive system", [&] { PassiveSystem::InitializeOnLoad(); },
         [&] { EXPECT_EQ(PassiveSystem::Instance(), nullptr); }},
        {"active ability system", [&] { ActiveAbilitySystem::InitializeOnLoad(); },
         [&] {
             EXPECT_FALSE(ActiveAbilitySystem::IsRunning());
             EXPECT_EQ(ActiveAbilitySystem::Instance(), nullptr);
         }},
        {"singleton bases",
         [&] {
             autoSingletonId = AutoSingleton::GetInstance()->GetInstanceID();
             engine::GameObject::Create("scene singleton")->AddComponent<SceneSingleton>();
             Tally::GetInstance()->value = 5;
         },
         [&] {
             // The scene singleton is null until an object brings one, while the auto singleton
             // makes its own on demand, so there the check is for a new id.
             EXPECT_EQ(SceneSingleton::GetInstance(), nullptr);
             ASSERT_NE(AutoSingleton::GetInstance(), nullptr);
             EXPECT_NE(AutoSingleton::GetInstance()->GetInstanceID(), autoSingletonId);
             // The first game stored 5; reading 0 shows that the second starts with its own value.
             EXPECT_EQ(Tally::GetInstance()->value, 0);
         }},
    };

    {
        // This block ends the first player before the second is made. All first halves run in this
        // one game without a step, and only then do the second halves run.
        engine::Player first;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            row.first();
        }
    }
    engine::Player second;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.second();
    }
}

}  // namespace
}  // namespace units_test
