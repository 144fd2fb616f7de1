/*
 * Checks that a tint takes the colour set before activation, shares the property block with the
 * animator without disturbing it, and does no harm on a unit without a model.
 */
#include "battle/effects/color_effect_ability.h"

#include <gtest/gtest.h>

#include "battle/effects/effects_test_fixture.h"

namespace Tovarin::effects_test {
namespace {

using ColorEffectTest = EffectsTest;

TEST_F(ColorEffectTest, TheTintIsTheColourSetBeforeActivationAndIsClearedWhenRemoved) {
    Character* unit = Spawn(SoldierTemplate());
    engine::Vector4 frames = ShaderVector(unit, "_AnimationFrames");
    engine::Vector4 times = ShaderVector(unit, "_DT");
    // If the animator's values were still zero here, comparing them later would prove nothing.
    ASSERT_NE(frames, engine::Vector4());

    ColorEffectAbility::SetColorToSet(blue);
    auto* tint = unit->AddAbility<ColorEffectAbility>();
    ColorEffectAbility::SetColorToSet(red);  // read once, when it activated
    EXPECT_EQ(tint->MeshRenderer(), RendererOf(unit));
    EXPECT_EQ(Tint(unit), Vec(blue));
    // The animator's values in the same block stay as they were.
    EXPECT_EQ(ShaderVector(unit, "_AnimationFrames"), frames);
    EXPECT_EQ(ShaderVector(unit, "_DT"), times);

    Step();
    // The tint must outlast a stepped frame too, not just the moment it was written.
    EXPECT_EQ(Tint(unit), Vec(blue));
    unit->RemoveAbility(tint);
    EXPECT_EQ(Tint(unit), noTint);
    EXPECT_EQ(ShaderVector(unit, "_AnimationFrames"), frames);
}

TEST_F(ColorEffectTest, AUnitWithoutAModelTakesNoTint) {
    // Passing false leaves out the model, so there is no animator to ask: the ability activates
    // with a null renderer and skips both colour writes.
    Character* unit = Spawn(SoldierTemplate(false));
    ColorEffectAbility::SetColorToSet(red);
    auto* tint = unit->AddAbility<ColorEffectAbility>();
    EXPECT_TRUE(tint->IsActive());
    EXPECT_EQ(tint->MeshRenderer(), nullptr);
    unit->RemoveAbility(tint);
    EXPECT_EQ(unit->GetAbility<ColorEffectAbility>(), nullptr);
}

}  // namespace
}  // namespace Tovarin::effects_test
