#pragma once

// Test support for the animation tests: fresh framework state, a running Player, a world registry, and
// a knight whose model carries an AnimatorAbility.

#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animation_atlas_loader.h"
#include "battle/animation/animator_ability.h"
#include "battle/animation/register_battle_animation_types.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/anim/clip_player.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/render/renderer.h"
#include "engine/render/system_info.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"

namespace animation_test {

using Tovarin::AnimatorAbility;
using Tovarin::CharacterAnimation;
using Tovarin::CharacterAnimationType;

constexpr float kFrame = 0.25f;  // exact in binary, so game times compare exactly

// The types registered; runs before the fixture's Player.
struct AnimationTestTypes {
    AnimationTestTypes() { Tovarin::RegisterBattleAnimationTypes(); }
};

// Something that requests animations.
class Setter final : public engine::Object, public virtual Tovarin::IEngineObject {
  public:
    explicit Setter(std::string name) { set_name(std::move(name)); }
    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }
};

// The kinds and one model's animations. Slice values are distinct per animation and exact in binary.
struct Kinds {
    std::shared_ptr<CharacterAnimationType> idle = std::make_shared<CharacterAnimationType>("Idle");
    std::shared_ptr<CharacterAnimationType> run = std::make_shared<CharacterAnimationType>("Run");
    std::shared_ptr<CharacterAnimationType> attack = std::make_shared<CharacterAnimationType>("Attack");
    std::shared_ptr<CharacterAnimationType> death = std::make_shared<CharacterAnimationType>("Death");
    std::shared_ptr<CharacterAnimationType> victory = std::make_shared<CharacterAnimationType>("Victory");
    std::shared_ptr<CharacterAnimationType> ultimate = std::make_shared<CharacterAnimationType>("Ultimate");
};

inline std::shared_ptr<const CharacterAnimation> MakeAnimation(std::string name,
                                                               std::shared_ptr<CharacterAnimationType> type,
                                                               float row, float duration, bool loop,
                                                               engine::WrapMode wrap) {
    auto animation = std::make_shared<CharacterAnimation>(name);
    animation->type = std::move(type);
    animation->slice = {row, row + 0.0625f, duration, loop, row + 0.5f, row + 0.5625f, 0.25f};
    animation->clip = {name + "Clip", duration, wrap};
    return animation;
}

// Idle (base), run, attack, death, victory; no ultimate.
inline std::vector<std::shared_ptr<const CharacterAnimation>> KnightAnimations(const Kinds& k) {
    using engine::WrapMode;
    return {MakeAnimation("KnightIdle", k.idle, 0.0f, 1.25f, true, WrapMode::Loop),
            MakeAnimation("KnightRun", k.run, 0.125f, 0.75f, true, WrapMode::Loop),
            MakeAnimation("KnightAttack", k.attack, 0.25f, 1.5f, false, WrapMode::Once),
            MakeAnimation("KnightDeath", k.death, 0.375f, 1.75f, false, WrapMode::ClampForever),
            MakeAnimation("KnightVictory", k.victory, 0.3125f, 2.5f, true, WrapMode::Loop)};
}

// A unit "Knight" with its model on the child object "Model" (renderer, optional clip player, animator).
inline engine::Template KnightTemplate(std::vector<std::shared_ptr<const CharacterAnimation>> animations,
                                       AnimatorAbility::AnimatorType type,
                                       std::shared_ptr<engine::Material> material) {
    return engine::Template("Knight", [animations, type, material](engine::GameObject& root) {
        root.set_name("Knight");
        root.AddComponent<Tovarin::Character>();
        engine::GameObject* model = engine::GameObject::Create("Model", &root.transform());
        auto* renderer = model->AddComponent<engine::MeshRenderer>();
        if (material) renderer->set_sharedMaterial(material);
        if (type == AnimatorAbility::AnimatorType::ClipAnimation) model->AddComponent<engine::ClipPlayer>();
        auto* animator = model->AddComponent<AnimatorAbility>();
        animator->animatorType = type;
        animator->animations = animations;
    });
}

// Fresh state, a Player and the world registry characters register with.
class AnimationFixture {
  protected:
    AnimationFixture() {
        engine::GameObject::Create("CharacterSystem")->AddComponent<Tovarin::CharacterSystem>();
    }

    // A knight past its first frame (initialized and active).
    Tovarin::Character* SpawnKnight(
        AnimatorAbility::AnimatorType type = AnimatorAbility::AnimatorType::TextureSlice,
        std::shared_ptr<engine::Material> material = nullptr) {
        engine::GameObject* object =
            KnightTemplate(KnightAnimations(kinds), type, std::move(material)).Instantiate();
        player.Step(kFrame);
        return object->GetComponent<Tovarin::Character>();
    }

    static AnimatorAbility* AnimatorOf(Tovarin::Character* knight) {
        return knight->gameObject().GetComponentInChildren<AnimatorAbility>(true);
    }

    AnimationTestTypes types;
    engine::Player player;
    Kinds kinds;
};

}  // namespace animation_test
