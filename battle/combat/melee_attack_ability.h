#pragma once

#include <memory>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation_type.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "battle/combat/i_navigation_targeter.h"
#include "battle/world/character.h"
#include "battle/world/characters_group.h"
#include "engine/core/object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_passive_ability.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

// Strikes the target within reach. The cycle is a wind-up (the unit slows to a tenth of its speed), the
// hit, then a recovery; together they last AttackRate seconds of game time, split in the ratio of the two
// delays. The target is observed so that it is dropped the moment it leaves the game.
class MeleeAttackAbility : public UnitFramework::Ability<Character>,
                           public virtual IAttackAbility,
                           public virtual IAgressiveAbility,
                           public virtual INavigationTargeter,
                           public virtual UnitFramework::IPassiveAbility,
                           public LifetimeManagement::ILifetimeObserver<Character> {
  public:
    enum class AbilityState { None = 0, PreAttack = 1, PostAttack = 2 };

    static constexpr float kAttackPriority = 2;
    static constexpr float kAttackSlowdown = 0.1f;
    // Forward component (local frame) at or below which a target counts as behind the unit.
    static constexpr float kBehind = -0.5f;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // ---- IAttackAbility ----
    float Damage() const override { return damage; }
    void SetDamage(float value) override { damage = value; }
    float AttackRate() const override { return attackRate; }
    void SetAttackRate(float value) override { attackRate = value; }

    // ---- IAgressiveAbility ----
    const std::vector<CharactersGroupPtr>& AgressableGroups() const override { return agressableCharacters; }
    void SetAgressableGroups(std::vector<CharactersGroupPtr> groups) override {
        agressableCharacters = std::move(groups);
    }
    Character* AgroTarget() const override { return target.get(); }
    // The same target again only restores HasNavigationTarget (a stun clears it and the next search hands
    // back the unchanged target).
    void SetAgroTarget(Character* value) override;
    bool NeedsTarget() const override { return !hasNavigationTarget; }

    // ---- INavigationTargeter ----
    bool HasNavigationTarget() const override { return hasNavigationTarget; }
    engine::Vector3 GetNavigationTarget() const override;

    void PassiveAct() override;

    // ---- ILifetimeObserver<Character> ----
    void OnInitialized(Character*) override {}
    void OnDisposed(Character* character) override;

    // ---- inspection ----
    AbilityState State() const { return state; }
    float StateEndTime() const { return stateEndTime; }
    // False when the delays were rejected at initialization; the ability then does nothing.
    bool DelaysValid() const { return delaysValid; }

    // ---- editor values ----
    float damage = 10;
    float attackRate = 10;
    AudioClipsGroupPtr attackClip;
    float attackRange = 1;
    float preAttackDelay = 0.5f;
    float postAttackDelay = 0.5f;
    std::vector<CharactersGroupPtr> agressableCharacters;
    std::shared_ptr<const CharacterAnimationType> attackAnimation;

  protected:
    void Construct() override;
    void Initialize() override;
    void Dispose() override;
    void OnDeactivated() override;

  private:
    float Now() const;
    float CycleScale() const { return attackRate / (preAttackDelay + postAttackDelay); }
    void StartWindUp(float now);
    void Strike(float now);
    void StopAttacking();
    bool TargetInFront(bool checkSideways) const;
    void RequestAnimation();
    void RemoveAnimation();

    AbilityState state = AbilityState::None;
    float stateEndTime = 0;
    bool hasNavigationTarget = false;
    engine::Ref<Character> target;
    engine::Ref<engine::NavMeshAgent> navigationAgent;
    engine::Ref<AnimatorAbility> animatorAbility;
    float initialNavigationAgentSpeed = 0;
    bool delaysValid = true;
};

}  // namespace Tovarin
