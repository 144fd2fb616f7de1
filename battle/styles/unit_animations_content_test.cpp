/*
 * Loads the default animation, army and style content and verifies that the models units are drawn
 * with have usable atlas slices. One test walks the troop and hero types with their own models,
 * the other the replacement models in the army sides of each style. Both hand each model to one
 * shared checker, with a label that names the unit in the failure text. The army content is loaded
 * against the animations, and the styles against both, so the loads follow that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/army/army_content.h"
#include "battle/styles/game_styles_content.h"

namespace Tovarin {
namespace {

// The kinds every unit's model is asked for in a battle, and a hero's ultimate on top.
const std::vector<std::string> kUnitKinds = {"Idle", "Run", "Attack", "Death", "Victory"};
const std::vector<std::string> kHeroKinds = {"Ultimate"};

// Every kind is played from the atlas: a texture slice of its own rows, inside the atlas.
void ExpectAtlasEntries(const AnimationContent& animations, const std::string& modelName, bool hero,
                        const std::string& who) {
    // A failed ASSERT leaves this helper but not the calling test, so one broken model does not
    // stop the remaining ones from being checked.
    const AnimationContent::Model* model = animations.FindModel(modelName);
    ASSERT_NE(model, nullptr) << who << ": no model " << modelName;
    ASSERT_EQ(model->animatorType, AnimatorAbility::AnimatorType::TextureSlice) << who << ": " << modelName;
    ASSERT_FALSE(model->animations.empty()) << who;
    EXPECT_EQ(model->animations.front()->type, animations.Type("Idle")) << who << ": the base animation";
    std::vector<std::string> kinds = kUnitKinds;
    if (hero) kinds.insert(kinds.end(), kHeroKinds.begin(), kHeroKinds.end());
    for (const std::string& kind : kinds) {
        const CharacterAnimation* found = nullptr;
        // There is no break, so with several animations of one kind the last is the one examined.
        for (const auto& animation : model->animations)
            if (animation->type == animations.Type(kind)) found = animation.get();
        ASSERT_NE(found, nullptr) << who << " (" << modelName << ") has no " << kind << " animation";
        const CharacterAnimation::AnimationTextureSlice& slice = found->slice;
        // Start and end are fractions of the atlas: a slice from 0.25 to 0.5 passes, one from 0.5
        // to 0.5 is empty and fails, and an end of exactly 1.0 is still accepted.
        EXPECT_LT(slice.atlasStartFrame, slice.atlasEndFrame) << who << ": " << found->name();
        EXPECT_LE(slice.atlasEndFrame, 1.0f) << who << ": " << found->name();
        EXPECT_LT(slice.atlasVertexOffset, 1.0f) << who << ": " << found->name();
        EXPECT_GT(slice.duration, 0.0f) << who << ": " << found->name();
    }
}

TEST(UnitAnimationsContentTest, EveryTroopAndHeroTypeHasItsAtlasEntries) {
    AnimationContent animations = AnimationContent::LoadDefault();
    ASSERT_NE(animations.atlas(), nullptr);
    ASSERT_NE(animations.atlas()->atlasBin, nullptr) << "the atlas image";
    ASSERT_FALSE(animations.atlas()->materials.empty()) << "the material units draw with";
    ArmyContent army = ArmyContent::LoadDefault(animations);
    ASSERT_FALSE(army.troops().empty());
    ASSERT_FALSE(army.heroes().empty());
    for (const ArmyContent::UnitType& type : army.troops())
        ExpectAtlasEntries(animations, type.model, false, type.info->name());
    for (const ArmyContent::UnitType& type : army.heroes())
        ExpectAtlasEntries(animations, type.model, true, type.info->name());
}

// A style swaps a type's model for its own; that model is drawn from the atlas too.
TEST(UnitAnimationsContentTest, EveryStyleModelOfATypeHasItsAtlasEntries) {
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = ArmyContent::LoadDefault(animations);
    GameStylesContent styles = GameStylesContent::LoadDefault(animations, army);
    ASSERT_FALSE(styles.styles().empty());
    int models = 0;
    for (const GameStylePtr& style : styles.styles()) {
        for (const ArmyStylePtr& side :
             {style->playerArmyStyle, style->botArmyStyle, style->neutralArmyStyle}) {
            if (!side) continue;
            for (const ArmyStyle::ArmySetup& entry : side->setup) {
                ASSERT_NE(entry.unitType, nullptr) << style->name();
                std::string who = style->name() + " " + side->name() + " " + entry.unitType->name();
                ExpectAtlasEntries(animations, entry.animatorTemplate.name(), entry.unitType->IsHero(), who);
                ++models;
            }
        }
    }
    // Guards against a vacuous pass: with empty setups or no sides the loops would check nothing
    // and still succeed.
    EXPECT_GT(models, 0);
}

}  // namespace
}  // namespace Tovarin
