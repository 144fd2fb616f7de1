/*
 * Declares the ranged attack: its tunable values, its state and the interfaces through which other
 * systems use it. A search reads NeedsTarget and the groups and answers with SetAgroTarget,
 * movement follows the navigation target, and PassiveAct advances the cycle. The delays set only
 * proportions, while attackRate sets the total time. The values are public and can be written
 * directly, but the delays are judged only during initialization.
 */
#pragma once

#include <memory>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation_type.h"
#include "battle/combat/ballistic.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "battle/combat/i_navigation_targeter.h"
#include "battle/world/character.h"
#include "battle/world/characters_group.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_passive_ability.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

// Shoots a pooled projectile at the target in reach, on the same wind-up / recovery cycle as the melee
// attack. Between attacks it takes the nearest enemy again every frame; the shot leads a moving target on
// the ground plane.
class RangeAttackAbility : public UnitFramework::Ability<Character>,
                           public virtual IAttackAbility,
                           public virtual IAgressiveAbility,
                           public virtual INavigationTargeter,
                           public virtual UnitFramework::IPassiveAbility {
  public:
    // None means waiting for the target to come into reach, PreAttack lasts until the shot, and
    // PostAttack until the next decision about reach.
    enum class AbilityState { None = 0, PreAttack = 1, PostAttack = 2 };

    static constexpr float kAttackPriority = 2;
    // Factor on the normal speed, applied from the first wind-up until the cycle ends.
    static constexpr float kAttackSlowdown = 0.1f;
    // Raises the aim above the target's position, along the y axis.
    static constexpr float kAimHeight = 1;
    // Radius of the random offset around the aim point, in world units.
    static constexpr float kAimSpread = 0.3f;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    float Damage() const override { return damage; }
    void SetDamage(float value) override { damage = value; }
    float AttackRate() const override { return attackRate; }
    void SetAttackRate(float value) override { attackRate = value; }

    const std::vector<CharactersGroupPtr>& AgressableGroups() const override { return agressableCharacters; }
    void SetAgressableGroups(std::vector<CharactersGroupPtr> groups) override {
        agressableCharacters = std::move(groups);
    }
    Character* AgroTarget() const override { return target.get(); }
    void SetAgroTarget(Character* value) override;
    // The target can change freely while idle, but wind-up and recovery hold on to it unless the
    // navigation flag is cleared.
    bool NeedsTarget() const override { return !hasNavigationTarget || state == AbilityState::None; }

    bool HasNavigationTarget() const override { return hasNavigationTarget; }
    engine::Vector3 GetNavigationTarget() const override;

    void PassiveAct() override;

    // ---- inspection ----
    AbilityState State() const { return state; }
    float StateEndTime() const { return stateEndTime; }
    bool DelaysValid() const { return delaysValid; }
    // The projectile of the last shot, or null.
    Ballistic* LastShot() const { return lastShot.get(); }

    // ---- editor values ----
    float damage = 10;
    // Seconds for a whole cycle, so a larger value means slower attacks.
    float attackRate = 1;
    AudioClipsGroupPtr attackClip;
    float attackRange = 1;
    // With the defaults, 0.2 of 0.7 gives a wind-up of about 0.286 s and 0.5 of 0.7 a recovery of
    // about 0.714 s.
    float preAttackDelay = 0.2f;
    float postAttackDelay = 0.5f;
    // Where projectiles start; the unit's own node when unset.
    engine::Ref<engine::Transform> arrowSpawnPosition;
    // A template carrying a Ballistic and a payload.
    engine::Template arrowTemplate;
    std::vector<CharactersGroupPtr> agressableCharacters;
    std::shared_ptr<const CharacterAnimationType> attackAnimation;

  protected:
    void Construct() override;
    void Initialize() override;
    void Dispose() override;
    void OnDeactivated() override;

  private:
    // Turns the delays into seconds. It divides by their sum, so it may be used only while
    // delaysValid holds.
    float CycleScale() const { return attackRate / (preAttackDelay + postAttackDelay); }
    bool InReach() const;
    void Fire(float now);
    void RemoveAnimation();

    AbilityState state = AbilityState::None;
    // Game time that must be passed, not just reached, before the state changes; it has no meaning
    // in None.
    float stateEndTime = 0;
    bool hasNavigationTarget = false;
    engine::Ref<Character> target;
    float navigationSpeed = 0;
    engine::Ref<engine::NavMeshAgent> navigationAgent;
    // Looked up at the first wind-up and then kept; until then RemoveAnimation has nothing to do.
    engine::Ref<AnimatorAbility> animatorAbility;
    // Replaced only when a projectile was obtained, so a failed shot leaves the earlier one here.
    engine::Ref<Ballistic> lastShot;
    bool delaysValid = true;
};

}  // namespace Tovarin
