/*
 * Tests how options of an ability find their ability and how the ability picks the active one. The
 * fixture supplies a player, and a unit is built from a template whose child object carries a
 * probe ability and two options. One player step comes before the options are used. The second
 * test covers an option that has no ability on its object or above it.
 */
#include "frameworks/units/ability_option.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "frameworks/units/units_test_types.h"

namespace units_test {

class FastOption : public AbilityOption<Probe> {
  public:
    std::vector<std::any> OptionInvoke(const std::vector<std::any>& parameters) override {
        // Neither test here invokes an option, so this body only has to satisfy the interface.
        return parameters;
    }
};
class SlowOption : public AbilityOption<Probe> {
  public:
    std::vector<std::any> OptionInvoke(const std::vector<std::any>&) override { return {}; }
};

namespace {

class AbilityOptionTest : public ::testing::Test {
  protected:
    // Declared before the player, so it is constructed first and destroyed last.
    TestTypes types;
    engine::Player player;
};

TEST_F(AbilityOptionTest, OptionsAreChosenByPriority) {
    ChildAbility entry{"probe",
                       [](engine::GameObject& g) {
                           g.AddComponent<Probe>();
                           g.AddComponent<SlowOption>();
                           // Placed one object below the probe, so this option must find its
                           // ability by searching upwards, while SlowOption finds it on its own
                           // object.
                           engine::GameObject::Create("fast", &g)->AddComponent<FastOption>();
                       },
                       true, ""};
    TestUnit* unit = UnitTemplate({entry}).Instantiate()->GetComponent<TestUnit>();
    player.Step(kFrame);
    Probe* probe = AbilityOn<Probe>(unit, "probe");
    auto* slow = probe->GetComponent<SlowOption>();
    auto* fast = unit->gameObject().GetComponentInChildren<FastOption>();
    ASSERT_EQ(fast->Ability(), probe);

    probe->EnableOption<FastOption>(5);
    EXPECT_EQ(probe->ActiveOption(), fast);
    EXPECT_EQ(fast->EnablerPriority(), 5);
    probe->EnableOption<SlowOption>(3);  // outranked
    EXPECT_EQ(probe->ActiveOption(), fast);
    // An equal priority is enough to take over: 5 against 5 makes slow active and resets fast to
    // 0, whereas 3 against 5 changed nothing.
    probe->EnableOption<SlowOption>(5);
    EXPECT_EQ(probe->ActiveOption(), slow);
    EXPECT_EQ(fast->EnablerPriority(), 0);

    probe->DisableOptions(4);  // below the active option's priority
    EXPECT_EQ(probe->ActiveOption(), slow);
    // Drops only the priority, from 5 to 0, and leaves the option active. That is why
    // DisableOptions(0) can clear it next, although DisableOptions(4) could not while it stood at
    // 5.
    probe->DisablePrioritOption();
    EXPECT_EQ(probe->ActiveOption(), slow);
    EXPECT_EQ(slow->EnablerPriority(), 0);
    probe->DisableOptions(0);
    EXPECT_EQ(probe->ActiveOption(), nullptr);
}

TEST_F(AbilityOptionTest, AnOptionWithoutItsAbilityAboveItFails) {
    engine::CapturingLogSink sink;
    // The failure thrown in Awake is expected as an exception entry in the log, not as one that
    // reaches this caller.
    engine::GameObject::Create("stray")->AddComponent<FastOption>();
    EXPECT_EQ(sink.Texts(engine::LogLevel::Exception),
              (std::vector<std::string>{
                  "Ability option units_test::FastOption need be a children from units_test::Probe"}));
}

}  // namespace
}  // namespace units_test
