/*
 * Tests that an act holds its ability off until the cooldown has passed in game time, and that the
 * component reports a failure when its object has no acting ability.
 */
#include "frameworks/units/cooldown_component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "frameworks/units/units_test_types.h"

namespace units_test {
namespace {

class CooldownComponentTest : public ::testing::Test {
  protected:
    TestTypes types;
    engine::Player player;
};

TEST_F(CooldownComponentTest, AnActHoldsTheAbilityOffForTheCooldown) {
    ChildAbility entry{"skill",
                       [](engine::GameObject& g) {
                           g.AddComponent<ActProbe>();
                           // Lies between two and three steps of 0.1 s: after two steps 0.2 s have
                           // passed and the ability is still held, and the third passes 0.25 s and
                           // releases it.
                           g.AddComponent<CooldownComponent>()->cooldown = 0.25f;
                       },
                       true, ""};
    TestUnit* unit = UnitTemplate({entry}).Instantiate()->GetComponent<TestUnit>();
    player.Step(0.1f);
    ActProbe* skill = AbilityOn<ActProbe>(unit, "skill");
    ASSERT_TRUE(skill->IsActive());

    skill->Act();
    EXPECT_FALSE(skill->IsActive());
    player.Step(0.1f);
    player.Step(0.1f);
    EXPECT_FALSE(skill->IsActive());
    player.Step(0.1f);  // 0.3 s of game time after the act
    EXPECT_TRUE(skill->IsActive());
}

TEST_F(CooldownComponentTest, WithoutAnActingAbilityItFailsWhenItWakes) {
    engine::CapturingLogSink sink;
    // The exception from Awake is expected in the log, so this call itself returns normally.
    engine::GameObject::Create("bare")->AddComponent<CooldownComponent>();
    EXPECT_EQ(sink.Texts(engine::LogLevel::Exception), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace units_test
