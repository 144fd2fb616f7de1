#pragma once

#include <vector>

#include "battle/combat/damage.h"
#include "battle/combat/health_ability.h"
#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/routines/routine.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/interface_ref.h"

namespace Tovarin {

class IAttackAbility;

// Skills fired by an event of the unit's own health. Each subscribes when it initializes and
// unsubscribes when disposed. Selections around a point run as a job and are applied on the next frame
// to the slots whose characters still exist; "within" is strictly closer than the radius on the ground.

// On the first hit of its life, heals its own side around it by healsPerLevel[level].
class PriestAbility : public UnitFramework::Ability<Character> {
  public:
    static constexpr float kEffectLifetime = 3;

    void OnDamaged(HealthAbility* health, Damage damage);

    // ---- editor values ----
    float radius = 5;
    engine::Template healTemplate;
    // One per level (clamped); a priest without any cannot heal.
    std::vector<float> healsPerLevel;

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    engine::Routine HealRoutine();
    void Unsubscribe();

    engine::Ref<HealthAbility> healthAbility;
};

// The first hit that leaves the unit below healthFilter of its start health enrages it: its attack
// deals more and strikes faster, and a low-health effect rides on it. Once per life.
class MinotaurAbility : public UnitFramework::Ability<Character> {
  public:
    void OnDamaged(HealthAbility* health, Damage damage);

    // ---- editor values ----
    float healthFilter = 0.3f;
    float attackDamageModifier = 1.3f;
    float attackRateModifier = 0.7f;
    engine::Template lowHealthEffect;

    bool Raging() const { return raging; }

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    void Unsubscribe();

    engine::Ref<HealthAbility> healthAbility;
    engine::Ref<engine::GameObject> lowHealthEffectInstance;
    bool raging = false;
    // The attack before the rage, given back when the unit returns to the pool (the level stats of its
    // next life set the damage again, never the rate).
    UnitFramework::InterfaceRef<IAttackAbility> ragedAttack;
    float rateBefore = 0;
    float damageBefore = 0;
};

// On death, an explosion that hits every character of another side within radius for the giant's attack
// damage.
class MoltenGiantAbility : public UnitFramework::Ability<Character> {
  public:
    static constexpr float kEffectLifetime = 5;

    void OnKilled(HealthAbility* health, Damage damage);

    // ---- editor values ----
    float radius = 5;
    engine::Template explosionTemplate;

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    engine::Ref<HealthAbility> health;
};

// Marks the elemental's minion template.
class ElementalMinionAbility : public UnitFramework::Ability<Character> {};

// On death, splits into two minions one right-vector length either side of it, fighting for its side
// with minionDamageModifier of its attack damage.
class ElementalAbility : public UnitFramework::Ability<Character> {
  public:
    static constexpr float kEffectLifetime = 5;

    void OnKilled(HealthAbility* health, Damage damage);

    // ---- editor values ----
    float minionDamageModifier = 0.5f;
    engine::Template minionTemplate;  // carries an ElementalMinionAbility
    engine::Template spawnEffect;

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    engine::Ref<HealthAbility> health;
};

}  // namespace Tovarin
