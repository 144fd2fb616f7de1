/*
 * Checks the controller through its effect on the engine's time scale in a test game: the product
 * of the owners' factors, how it combines with other TimeManager modifiers, and how the controller
 * is created, kept single and destroyed. Each test gets a fresh player and log sink from the
 * fixture. Within a test the steps build on one another, so an expected value depends on the calls
 * before it and reordering them changes the results.
 */
#include "shell/clock/game_time_controller.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "frameworks/testing/time_factor.h"
#include "frameworks/time/time_manager.h"

namespace Tovarin {
namespace {

using TimeManagement::TimeFactor;
using TimeManagement::TimeManager;

class GameTimeControllerTest : public ::testing::Test {
  protected:
    engine::GameObject* Owner(const char* name) { return engine::GameObject::Create(name); }

    // Declared before the player, so it exists before the game starts and outlives it.
    engine::CapturingLogSink sink;
    engine::Player player;
};

TEST_F(GameTimeControllerTest, TheSpeedIsTheProductOfTheOwnersFactors) {
    engine::GameObject* speedUp = Owner("SpeedUp");
    engine::GameObject* pause = Owner("Pause");
    engine::GameObject* stranger = Owner("Stranger");
    // The lambdas below capture nothing, which lets them convert to this plain function pointer;
    // the owners come in as arguments instead.
    struct Step {
        const char* what;
        void (*run)(engine::GameObject*, engine::GameObject*, engine::GameObject*);
        float expected;
    };
    // The factors after each step: {2} gives 2, {2, 0} gives 0 and stays so when a stranger is
    // removed, {2} gives 2, {0.5} gives 0.5, {0.5, 1} gives 0.5, and no factors give 1.
    const Step steps[] = {
        {"speed-up", [](auto* s, auto*, auto*) { GameTimeController::AddModifier(s, 2); }, 2},
        {"pause on top", [](auto*, auto* p, auto*) { GameTimeController::AddModifier(p, 0); }, 0},
        {"unknown owner only recomputes",
         [](auto*, auto*, auto* x) { GameTimeController::RemoveModifier(x); }, 0},
        {"pause lifted", [](auto*, auto* p, auto*) { GameTimeController::RemoveModifier(p); }, 2},
        {"factor replaced", [](auto* s, auto*, auto*) { GameTimeController::AddModifier(s, 0.5f); }, 0.5f},
        {"pause back at 1", [](auto*, auto* p, auto*) { GameTimeController::AddModifier(p, 1); }, 0.5f},
        {"nothing left",
         [](auto* s, auto* p, auto*) {
             GameTimeController::RemoveModifier(s);
             GameTimeController::RemoveModifier(p);
         },
         1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(speedUp, pause, stranger);
        // First the value the driver wrote, then the controller's own product; they agree because
        // no other modifier is registered here.
        EXPECT_EQ(engine::Time::timeScale(), step.expected);
        EXPECT_EQ(GameTimeController::Instance()->TimeScale(), step.expected);
    }
}

TEST_F(GameTimeControllerTest, NeitherWriterOfTheTimeScaleUndoesTheOthersPause) {
    engine::GameObject* owner = Owner("SpeedUp");
    TimeFactor half(0.5f);
    TimeFactor stop(0.0f);

    TimeManager::AddTimeScaleModifier(&half);
    // The driver's 0.5 times the controller's 2 gives 1.
    GameTimeController::AddModifier(owner, 2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // The driver's pause holds through a later speed change.
    TimeManager::AddTimeScaleModifier(&stop);
    // The factor stays 2, but the controller is still taken out of the driver's list and put back.
    // The product is 0.5 * 2 * 0 = 0, so the stop holds.
    GameTimeController::AddModifier(owner, 2);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    TimeManager::RemoveTimeScaleModifier(&stop);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // And the controller's pause holds through a later change of the driver's list.
    GameTimeController::AddModifier(owner, 0);
    // Only the controller is left in the list now, and its factor of 0 keeps the game paused.
    TimeManager::RemoveTimeScaleModifier(&half);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    GameTimeController::RemoveModifier(owner);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameTimeControllerTest, CreateInstanceMakesOnePersistentController) {
    GameTimeController::CreateInstance();
    EXPECT_EQ(sink.Texts(engine::LogLevel::Info), std::vector<std::string>{"GameTimeController initialized"});
    GameTimeController* controller = GameTimeController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->gameObject().name(), "GameTimeController");
    EXPECT_EQ(&controller->gameObject().scene(), &player.scenes().persistentScene());

    // The first controller is alive and registered, so the second one's Awake requests the
    // destruction of its own object.
    auto* second = engine::GameObject::Create("Another")->AddComponent<GameTimeController>();
    // The reference turns false once the object is gone, which a raw pointer could not show.
    engine::Ref<engine::GameObject> secondObject = &second->gameObject();
    player.Step(0.02f);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(GameTimeController::Instance(), controller);

    // A destroyed controller takes its factors out of the time scale.
    GameTimeController::AddModifier(Owner("Pause"), 0);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Destroy(&controller->gameObject());
    player.Step(0.02f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace Tovarin
