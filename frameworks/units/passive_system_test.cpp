/*
 * Runs the passive system frame by frame under an engine Player and compares the lines the probe
 * abilities leave in the shared trace. Each test calls the load hook itself, before or after its
 * units exist, and steps the player to let acts happen. Expected traces depend on clearing:
 * MakeStarted steps one frame and then empties the trace, so what follows counts only later
 * frames.
 */
#include "frameworks/units/passive_system.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "frameworks/units/units_test_types.h"

namespace units_test {
namespace {

using Strings = std::vector<std::string>;

// Leaves only the lines of acts, for tests whose trace may also hold lines from release, pick or
// start-up.
Strings Acts() {
    Strings acts;
    for (const std::string& line : Trace())
        if (line.ends_with(" acts")) acts.push_back(line);
    return acts;
}

class PassiveSystemTest : public ::testing::Test {
  protected:
    TestUnit* MakeStarted(std::vector<ChildAbility> children) {
        TestUnit* unit = UnitTemplate(std::move(children)).Instantiate()->GetComponent<TestUnit>();
        player.Step(kFrame);
        Trace().clear();
        return unit;
    }

    TestTypes types;
    engine::Player player;
};

TEST_F(PassiveSystemTest, TheLoadHookMakesOnePersistentSystem) {
    PassiveSystem::InitializeOnLoad();
    PassiveSystem::InitializeOnLoad();
    ASSERT_NE(PassiveSystem::Instance(), nullptr);
    EXPECT_EQ(PassiveSystem::Instance()->gameObject().name(), "PassiveSystem");
    EXPECT_EQ(engine::FindObjectsOfType<PassiveSystem>().size(), 1u);
}

TEST_F(PassiveSystemTest, ActiveAbilitiesActOncePerFrameFromTheSystemsFirstFrame) {
    TestUnit* unit = MakeStarted({Child<PassiveProbe>("a"), Child<PassiveProbe>("b")});
    PassiveSystem::InitializeOnLoad();  // starts after the abilities: it hears of those already live
    AbilityOn<PassiveProbe>(unit, "b")->AddDeactivator(&unit->gameObject());

    player.Step(kFrame);
    player.Step(kFrame);
    // Two frames give two lines from a; b was held off before the system's first frame and leaves
    // none, though it still counts as perceived.
    EXPECT_EQ(Trace(), (Strings{"a acts", "a acts"}));
    EXPECT_EQ(PassiveSystem::Instance()->PassiveAbilitiesCount(), 2);
    EXPECT_EQ(PassiveSystem::Instance()->ActiveAbilitiesCount(), 1);
}

TEST_F(PassiveSystemTest, AnAbilityHeldOffDuringTheFrameStopsActingInThatFrame) {
    PassiveSystem::InitializeOnLoad();
    TestUnit* unit = MakeStarted({Child<PassiveProbe>("a"), Child<PassiveProbe>("b")});
    PassiveProbe* a = AbilityOn<PassiveProbe>(unit, "a");
    PassiveProbe* b = AbilityOn<PassiveProbe>(unit, "b");
    engine::GameObject* stun = engine::GameObject::Create("stun");
    // Whichever acts first holds the other off.
    a->act = [b, stun](PassiveProbe&) { b->AddDeactivator(stun); };
    b->act = [a, stun](PassiveProbe&) { a->AddDeactivator(stun); };

    player.Step(kFrame);
    // One line proves that the ability held off was already in the frame's copy and was still
    // skipped.
    ASSERT_EQ(Trace().size(), 1u);
    player.Step(kFrame);
    // The order within a frame is left open, so the first line tells which ability won, and the
    // same one must act again.
    EXPECT_EQ(Trace(), (Strings{Trace()[0], Trace()[0]}));
}

TEST_F(PassiveSystemTest, AThrowingAbilityIsLoggedAndTheOthersStillAct) {
    engine::CapturingLogSink sink;
    PassiveSystem::InitializeOnLoad();
    TestUnit* unit =
        MakeStarted({Child<PassiveProbe>("a"), Child<PassiveProbe>("b"), Child<PassiveProbe>("c")});
    AbilityOn<PassiveProbe>(unit, "b")->act = [](PassiveProbe&) { throw std::runtime_error("b broke"); };

    player.Step(kFrame);
    EXPECT_EQ(Trace().size(), 3u);
    EXPECT_EQ(sink.Texts(engine::LogLevel::Exception), (Strings{"b broke"}));
}

TEST_F(PassiveSystemTest, AnAbilityDisposedWhileActiveIsNoLongerActedOnAndNothingIsLogged) {
    PassiveSystem::InitializeOnLoad();
    TestUnit* unit = MakeStarted({Child<PassiveProbe>("a")});
    // Made after the start-up frame, so an empty sink speaks only of the release and the frame
    // after it.
    engine::CapturingLogSink sink;

    unit->Release();
    player.Step(kFrame);
    EXPECT_TRUE(Acts().empty());
    EXPECT_EQ(PassiveSystem::Instance()->PassiveAbilitiesCount(), 0);
    EXPECT_EQ(sink.entries().size(), 0u);

    unit->Pick();  // back from the pool: acts again, once per frame
    player.Step(kFrame);
    // The trace was not cleared since the release, so one line covers both frames: none while
    // released, one after the pick.
    EXPECT_EQ(Acts(), (Strings{"a acts"}));
}

TEST_F(PassiveSystemTest, AnAbilityFreedWithoutItsDestructionCallLeavesAndAnotherInItsPlaceActs) {
    PassiveSystem::InitializeOnLoad();
    player.Step(kFrame);
    // A unit under an inactive object never wakes: the engine frees it and its ability without their
    // destruction calls.
    engine::GameObject* asleep = engine::GameObject::Create("asleep");
    asleep->SetActive(false);
    auto* sleeper = UnitTemplate({Child<PassiveProbe>("sleeper")}, "sleeper unit")
                        .Instantiate(&asleep->transform())
                        ->GetComponent<TestUnit>();
    sleeper->Pick();
    // The case needs an ability that is initialized and perceived though its object never woke;
    // otherwise the destruction below would prove nothing.
    ASSERT_TRUE(AbilityOn<PassiveProbe>(sleeper, "sleeper")->IsLifetimeInitialized());
    ASSERT_EQ(PassiveSystem::Instance()->PassiveAbilitiesCount(), 1);
    engine::CapturingLogSink sink;

    engine::DestroyImmediate(asleep);
    EXPECT_EQ(PassiveSystem::Instance()->PassiveAbilitiesCount(), 0);

    // Freed memory is soon handed out again, often to an object of the same kind.
    MakeStarted({Child<PassiveProbe>("next")});
    player.Step(kFrame);
    EXPECT_EQ(Acts(), (Strings{"next acts"}));
    EXPECT_EQ(PassiveSystem::Instance()->PassiveAbilitiesCount(), 1);
    // An error about being freed while initialized is accepted; any other, such as a doubled
    // activation from a stale entry, fails here.
    for (const std::string& text : sink.Texts(engine::LogLevel::Error))
        EXPECT_NE(text.find("was freed while initialized"), std::string::npos) << text;
}

}  // namespace
}  // namespace units_test
