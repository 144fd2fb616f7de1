#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation.h"
#include "battle/animation/character_animation_type.h"
#include "battle/combat/death_with_effect.h"
#include "battle/world/characters_group.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/render/material.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

class SquadInfo;

// What a unit is made of. The unit's object carries the Character and the navigation agent; every other part
// sits on a child object of its own, made in this order: "Health", "Model" (renderer and animator), "Move",
// "Attack" (then "ShotPoint" for a ranged attack that shoots from one), "DeathEffect", then the extra
// children. A part left empty is not made.
struct UnitBlueprint {
    using AnimationList = std::vector<std::shared_ptr<const CharacterAnimation>>;
    using AnimationTypePtr = std::shared_ptr<const CharacterAnimationType>;

    struct Agent {
        std::optional<float> speed;  // empty: the agent's own default
    };
    struct Health {
        float startHealth = 100;
        float defense = 0;
        AnimationTypePtr deathAnimation;
        AudioClipsGroupPtr hitClip;  // none: silent
        AudioClipsGroupPtr deathClip;
    };
    struct Model {
        AnimatorAbility::AnimatorType animatorType = AnimatorAbility::AnimatorType::TextureSlice;
        AnimationList animations;  // the base (idle) animation first
        // What the renderer draws with (the atlas material); null: none.
        std::shared_ptr<engine::Material> material;
    };
    struct Move {
        AnimationTypePtr runAnimation;
    };
    enum class AttackKind { Melee, Ranged };
    // Both kinds carry the same stats and timings; the defaults are the melee ability's.
    struct Attack {
        AttackKind kind = AttackKind::Melee;
        float damage = 10;
        float attackRate = 10;
        float attackRange = 1;
        float preAttackDelay = 0.5f;
        float postAttackDelay = 0.5f;
        AnimationTypePtr attackAnimation;
        AudioClipsGroupPtr attackClip;                         // none: silent
        std::vector<CharactersGroupPtr> agressableCharacters;  // none: the target search's defaults
        engine::Template projectile;                           // ranged: what it shoots
        std::optional<float> shotHeight;  // ranged: shots leave "ShotPoint" this high (empty: the unit)
    };
    struct Child {
        std::string name;
        std::function<void(engine::GameObject&)> build;
    };

    std::string name;
    // Weak: the type holds its template, and a strong hold back would keep both alive for ever.
    std::weak_ptr<const SquadInfo> squadInfo;
    std::optional<Agent> agent;
    std::optional<Health> health;
    std::optional<Model> model;
    std::optional<Move> move;
    std::optional<Attack> attack;
    // The effects that replace the death animation (DeathWithEffect); empty: the death is seen.
    std::vector<DeathWithEffect::EffectSetup> deathEffects;
    std::vector<Child> children;
};

// The template that assembles a fresh unit from `blueprint` at every copy.
engine::Template MakeUnitTemplate(UnitBlueprint blueprint);

}  // namespace Tovarin
