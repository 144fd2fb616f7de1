/*
 * Drives an animator ability through stack changes, time steps, deactivation and pool reuse, and
 * checks the request shown, the order of the stack and the values left in the renderer's property
 * block. The setters stand for the other abilities that make requests; a request is identified by
 * its setter together with its kind. Time matters: a knight is spawned at 0.25 s and a step of
 * kFrame adds a quarter second, so _BlendStart tells which call last showed an animation. One test
 * runs in clip mode and reads the clip player's weights instead.
 */
#include "battle/animation/animator_ability.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/animation/animation_test_fixture.h"
#include "engine/core/log.h"
#include "engine/render/shader.h"

namespace animation_test {
namespace {

using Strings = std::vector<std::string>;

// A null current animation reads as "none", so a failed comparison prints a name and does not
// crash on a null pointer.
std::string Shown(const AnimatorAbility* animator) {
    const AnimatorAbility::AnimationData* current = animator->CurrentAnimation();
    return current ? current->animation->name() : "none";
}

// "animation:priority:setter id" from the bottom of the stack to the top.
Strings Stack(const AnimatorAbility* animator) {
    // The cast drops a fraction of the priority, so 2 and 2.5 would read alike; the tests here use
    // whole priorities only.
    Strings out;
    for (const auto& entry : animator->AnimationDatas())
        out.push_back(entry->animation->name() + ":" + std::to_string(static_cast<int>(entry->priority)));
    return out;
}

// The block is filled and returned by value, so it is a snapshot: one taken before a switch still
// holds the old values to compare with afterwards.
engine::MaterialPropertyBlock Block(const AnimatorAbility* animator) {
    engine::MaterialPropertyBlock block;
    animator->MeshRenderer()->GetPropertyBlock(block);
    return block;
}

// Compares with exact equality. That works for the times because they are quarter seconds, which a
// float holds exactly, and for the frame rows because they are copied from the slices without
// arithmetic.
void ExpectVector(const engine::Vector4& actual, const engine::Vector4& expected, const char* what) {
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
    EXPECT_EQ(actual.w, expected.w) << what;
}

class AnimatorAbilityTest : public ::testing::Test, public AnimationFixture {
  protected:
    // Distinct setters matter because a request can be removed only by the setter that made it.
    Setter move{"Move"}, attack{"Attack"}, health{"Health"}, war{"War"};
};

TEST_F(AnimatorAbilityTest, HigherPrioritiesWinAndEqualOnesGoOnTop) {
    AnimatorAbility* animator = AnimatorOf(SpawnKnight());
    ASSERT_EQ(Shown(animator), "KnightIdle");

    struct Step {
        Setter* setter;
        const CharacterAnimationType* kind;
        float priority;  // < 0: remove the request
        const char* shown;
    };
    // The steps run on one animator, each on the stack left by the step before, so they cannot be
    // reordered.
    const Step steps[] = {
        {&move, kinds.run.get(), 1, "KnightRun"},
        {&attack, kinds.attack.get(), 2, "KnightAttack"},
        {&attack, kinds.attack.get(), -1, "KnightRun"},  // its removal shows run again
        {&health, kinds.death.get(), 10, "KnightDeath"},
        {&attack, kinds.attack.get(), 2, "KnightDeath"},  // below the top: not shown
        {&move, kinds.run.get(), 1, "KnightDeath"},
        {&war, kinds.victory.get(), 10, "KnightVictory"},  // equal priority, later: on top
    };
    for (const Step& step : steps) {
        // The negative priority is only this table's mark for a removal and is never passed to
        // SetAnimation.
        if (step.priority < 0) {
            animator->RemoveAnimation(step.setter, step.kind);
        } else {
            animator->SetAnimation(step.setter, step.kind, step.priority, -1);
        }
        EXPECT_EQ(Shown(animator), step.shown) << step.setter->name() << " " << step.kind->name();
    }
    // The requests made under death changed the stack without changing what was shown. Victory
    // stands above death because it came later at the same priority of 10.
    EXPECT_EQ(Stack(animator), (Strings{"KnightIdle:0", "KnightRun:1", "KnightAttack:2", "KnightDeath:10",
                                        "KnightVictory:10"}));
}

TEST_F(AnimatorAbilityTest, ASecondSetterOfAnEqualPriorityLowerDownGoesAboveTheFirstWithoutShowing) {
    AnimatorAbility* animator = AnimatorOf(SpawnKnight());
    animator->SetAnimation(&move, kinds.run.get(), 1, -1);
    animator->SetAnimation(&health, kinds.death.get(), 10, -1);
    // The new entry goes before the first one of strictly greater priority, here death at 10. So
    // attack lands above run, its equal at 1, but not on top, and nothing is switched.
    animator->SetAnimation(&war, kinds.attack.get(), 1, -1);
    EXPECT_EQ(Shown(animator), "KnightDeath");
    EXPECT_EQ(Stack(animator), (Strings{"KnightIdle:0", "KnightRun:1", "KnightAttack:1", "KnightDeath:10"}));

    // With death gone the new top is shown, and it is attack and not run, which confirms the order
    // among equals.
    animator->RemoveAnimation(&health, kinds.death.get());
    EXPECT_EQ(Shown(animator), "KnightAttack");
}

TEST_F(AnimatorAbilityTest, TwoSwitchesLeaveThePreviousAndCurrentValuesInThePropertyBlock) {
    // The test passes in its own material so that it can check at the end that no value was
    // written to it.
    auto material = std::make_shared<engine::Material>("VertexAnimation");
    AnimatorAbility* animator =
        AnimatorOf(SpawnKnight(AnimatorAbility::AnimatorType::TextureSlice, material));
    // Spawned at 0.25 s: the base animation was shown at initialization and again at activation.
    player.Step(kFrame);  // 0.5 s
    // Two switches are needed to fill both halves of the vectors: run is shown at 0.5 s, then the
    // attack at 0.75 s moves run's values into the previous half and the idle values drop out.
    animator->SetAnimation(&move, kinds.run.get(), 1, -1);
    player.Step(kFrame);  // 0.75 s
    animator->SetAnimation(&attack, kinds.attack.get(), 2, 2.0f);

    const CharacterAnimation::AnimationTextureSlice& run = animator->animations[1]->slice;
    const CharacterAnimation::AnimationTextureSlice& hit = animator->animations[2]->slice;
    engine::MaterialPropertyBlock block = Block(animator);
    EXPECT_EQ(block.GetFloat("_VertexOffset"), hit.atlasVertexOffset);
    ExpectVector(block.GetVector("_AnimationFrames"),
                 {run.atlasStartFrame, run.atlasEndFrame, hit.atlasStartFrame, hit.atlasEndFrame},
                 "_AnimationFrames");
    EXPECT_EQ(block.GetFloat("_BlendStart"), 0.75f);
    ExpectVector(block.GetVector("_DT"), {0.5f, 0.75f, 1.0f, -1.0f},
                 "_DT");  // run loops, the attack does not
    // Run was requested with -1 and so reports its slice's duration, while the attack reports the
    // 2 seconds it was given.
    ExpectVector(block.GetVector("_Length"), {run.duration, 2.0f, 0.0f, 0.0f}, "_Length");
    // The ids the ability looked up are the contract's.
    EXPECT_EQ(animator->AnimationOffsetPropertyID(), engine::Shader::PropertyToID("_DT"));
    EXPECT_EQ(animator->BlendPropertyID(), engine::Shader::PropertyToID("_BlendStart"));
    // Per-renderer values only: the shared material is not touched.
    EXPECT_TRUE(material->values().empty());
    EXPECT_EQ(animator->MeshRenderer()->ResolveVector(engine::Shader::PropertyToID("_DT")).y, 0.75f);
}

TEST_F(AnimatorAbilityTest, ARequestForTheSameSetterAndKindMovesAndKeepsItsFirstDuration) {
    AnimatorAbility* animator = AnimatorOf(SpawnKnight());
    animator->SetAnimation(&attack, kinds.attack.get(), 2, 2.0f);
    animator->SetAnimation(&health, kinds.death.get(), 10, -1);
    ASSERT_EQ(Shown(animator), "KnightDeath");

    // Setter and kind match the first request, so its entry moves from 2 to 20 and no second one
    // is added. The 5 seconds asked for here are dropped.
    animator->SetAnimation(&attack, kinds.attack.get(), 20, 5.0f);
    EXPECT_EQ(Stack(animator), (Strings{"KnightIdle:0", "KnightDeath:10", "KnightAttack:20"}));
    EXPECT_EQ(Shown(animator), "KnightAttack");
    EXPECT_EQ(animator->CurrentAnimation()->duration, 2.0f);
    // The second component is the current duration, so the 2 seconds kept in the entry also reach
    // the shader.
    EXPECT_EQ(Block(animator).GetVector("_Length").y, 2.0f);

    // Moved below the top again: the top is shown.
    animator->SetAnimation(&attack, kinds.attack.get(), 3, -1);
    EXPECT_EQ(Stack(animator), (Strings{"KnightIdle:0", "KnightAttack:3", "KnightDeath:10"}));
    EXPECT_EQ(Shown(animator), "KnightDeath");
}

TEST_F(AnimatorAbilityTest, TheDurationStretchesTheAnimationOrDefaultsToTheSlices) {
    struct Case {
        float duration;
        float expected;
    };
    for (const Case& c : {Case{-1, 1.5f}, Case{2.0f, 2.0f}, Case{0.5f, 0.5f}}) {
        // Each case needs a fresh knight, because repeating the request on the same one would keep
        // the duration of the first case.
        AnimatorAbility* animator = AnimatorOf(SpawnKnight());
        animator->SetAnimation(&attack, kinds.attack.get(), 2, c.duration);
        EXPECT_EQ(Block(animator).GetVector("_Length").y, c.expected) << c.duration;
        // The death sequence times itself on the slice, whatever the request asked.
        EXPECT_EQ(animator->CurrentAnimationLength(), 1.5f);
    }
}

TEST_F(AnimatorAbilityTest, AnInactiveAnimatorKeepsItsStackAndShowsTheTopWhenActivated) {
    AnimatorAbility* animator = AnimatorOf(SpawnKnight());
    Setter stun("Stun");
    // From here until the deactivator is removed, requests are stacked but not shown.
    animator->AddDeactivator(&stun);
    player.Step(kFrame);  // 0.5 s
    engine::MaterialPropertyBlock before = Block(animator);

    animator->SetAnimation(&move, kinds.run.get(), 1, -1);
    animator->SetAnimation(&attack, kinds.attack.get(), 2, -1);
    EXPECT_EQ(Shown(animator), "KnightIdle");
    // The third component is the current start row; unchanged, it means that the idle slice is
    // still the one in the block.
    EXPECT_EQ(Block(animator).GetVector("_AnimationFrames").z, before.GetVector("_AnimationFrames").z);
    // 0.25 s is the time of the spawn. A switch made by either request would have moved it to 0.5
    // s.
    EXPECT_EQ(Block(animator).GetFloat("_BlendStart"), 0.25f);

    player.Step(kFrame);  // 0.75 s
    // Removing the only deactivator shows the top within this call, with no further step. Run,
    // lower in the stack, is passed over.
    animator->RemoveDeactivator(&stun);
    EXPECT_EQ(Shown(animator), "KnightAttack");
    EXPECT_EQ(Block(animator).GetFloat("_BlendStart"), 0.75f);
    EXPECT_EQ(Block(animator).GetVector("_AnimationFrames").z,
              animator->animations[2]->slice.atlasStartFrame);
}

TEST_F(AnimatorAbilityTest, AMissingKindIsLoggedAndAnUnknownRemovalDoesNothing) {
    AnimatorAbility* animator = AnimatorOf(SpawnKnight());
    animator->SetAnimation(&move, kinds.run.get(), 1, -1);
    engine::MaterialPropertyBlock before = Block(animator);
    // Created after the spawn and the first request, so that only messages from the calls below
    // are counted.
    engine::CapturingLogSink sink;

    animator->SetAnimation(&health, kinds.ultimate.get(), 8, -1);
    animator->RemoveAnimation(&health, kinds.run.get());     // someone else's request
    animator->RemoveAnimation(&move, kinds.attack.get());    // never requested
    animator->RemoveAnimation(&move, kinds.ultimate.get());  // the model lacks it
    EXPECT_EQ(sink.Texts(engine::LogLevel::Error), (Strings{"Couldn't find Ultimate animation on Knight"}));
    // The single entry is the failed request: the three removals log nothing, not even the one for
    // a kind that the model lacks.
    EXPECT_EQ(sink.entries().size(), 1u);
    EXPECT_EQ(Stack(animator), (Strings{"KnightIdle:0", "KnightRun:1"}));
    EXPECT_EQ(Shown(animator), "KnightRun");
    // An unchanged switch time shows that run was not started again by the calls that had no
    // effect.
    EXPECT_EQ(Block(animator).GetFloat("_BlendStart"), before.GetFloat("_BlendStart"));
}

TEST_F(AnimatorAbilityTest, EveryLifeFromThePoolStartsWithOnlyTheBaseAnimation) {
    Tovarin::Character* knight = SpawnKnight();
    AnimatorAbility* animator = AnimatorOf(knight);
    animator->SetAnimation(&health, kinds.death.get(), 10, -1);
    EXPECT_EQ(animator->CurrentAnimationLength(), 1.75f);

    // Releasing the unit clears both the stack and the shown request, so the death from this life
    // cannot return in the next one.
    knight->Release();
    EXPECT_TRUE(animator->AnimationDatas().empty());
    EXPECT_EQ(animator->CurrentAnimation(), nullptr);
    EXPECT_EQ(animator->CurrentAnimationLength(), 0.0f);

    player.Step(kFrame);
    knight->Pick();
    EXPECT_EQ(Stack(animator), (Strings{"KnightIdle:0"}));
    EXPECT_EQ(Shown(animator), "KnightIdle");
    // The switch time is that of the new life, 0.25 + 0.25 = 0.5 s, so the base animation was
    // shown afresh and not left over from the first spawn.
    EXPECT_EQ(Block(animator).GetFloat("_BlendStart"), 0.5f);
    // The animator makes the base request itself, so its own id is recorded as the setter.
    EXPECT_EQ(animator->CurrentAnimation()->setterID, animator->GetInstanceID());
}

TEST_F(AnimatorAbilityTest, ClipModeCrossFadesTheClipPlayerOverAFifthOfASecond) {
    AnimatorAbility* animator = AnimatorOf(SpawnKnight(AnimatorAbility::AnimatorType::ClipAnimation));
    engine::ClipPlayer* clips = animator->AnimationComponent();
    ASSERT_NE(clips, nullptr);
    EXPECT_EQ(clips->GetClipCount(), 5);  // the model's clips were given to the player
    // A quarter second is longer than the 0.2 s cross-fade, so idle is at full weight before the
    // next fade is measured.
    player.Step(kFrame);
    ASSERT_NEAR(clips->GetState("KnightIdleClip")->weight(), 1.0f, 1e-6f);

    animator->SetAnimation(&move, kinds.run.get(), 1, -1);
    EXPECT_EQ(animator->CurrentAnimationLength(), 0.75f);
    // 0.1 s is half of the 0.2 s fade, so the two clips share the weight equally.
    player.Step(0.1f);
    EXPECT_NEAR(clips->GetState("KnightRunClip")->weight(), 0.5f, 1e-5f);
    EXPECT_NEAR(clips->GetState("KnightIdleClip")->weight(), 0.5f, 1e-5f);
    // The fade has now run for 0.1 + 0.125 = 0.225 s and is over, so idle must have stopped as
    // well as lost its weight.
    player.Step(0.125f);
    EXPECT_TRUE(clips->IsPlaying("KnightRunClip"));
    EXPECT_FLOAT_EQ(clips->GetState("KnightRunClip")->weight(), 1.0f);
    EXPECT_FALSE(clips->IsPlaying("KnightIdleClip"));
    // Clip mode writes no shader values.
    EXPECT_FALSE(animator->MeshRenderer()->HasPropertyBlock());
}

TEST_F(AnimatorAbilityTest, ADisplayModelIsInitializedByHandAndForcedToShow) {
    engine::GameObject* stage = engine::GameObject::Create("HeroView");
    stage->AddComponent<engine::MeshRenderer>();
    auto* animator = stage->AddComponent<AnimatorAbility>();
    animator->animations = KnightAnimations(kinds);
    player.Step(kFrame);

    // The base animation is shown here although the ability has not been activated; later requests
    // do respect that state until forceSetAnimation is set.
    animator->ForceInitialize();
    EXPECT_EQ(Shown(animator), "KnightIdle");
    EXPECT_EQ(Block(animator).GetFloat("_BlendStart"), 0.25f);
    animator->SetAnimation(&move, kinds.victory.get(), 1, -1);  // not active: kept, not shown
    EXPECT_EQ(Shown(animator), "KnightIdle");

    animator->forceSetAnimation = true;
    player.Step(kFrame);
    // The kind and setter repeat the earlier request, so the stack keeps one entry for them. Only
    // the flag makes this call show it, which moves the switch time from 0.25 to 0.5 s.
    animator->SetAnimation(&move, kinds.victory.get(), 1, -1);  // shown again although it is on top
    EXPECT_EQ(Shown(animator), "KnightVictory");
    EXPECT_EQ(Block(animator).GetFloat("_BlendStart"), 0.5f);
    EXPECT_EQ(Stack(animator), (Strings{"KnightIdle:0", "KnightVictory:1"}));
}

}  // namespace
}  // namespace animation_test
