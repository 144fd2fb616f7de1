#pragma once

#include <memory>
#include <vector>

#include "battle/animation/character_animation_type.h"
#include "battle/combat/damage.h"
#include "battle/combat/heal.h"
#include "battle/combat/i_damage_modifier.h"
#include "battle/combat/i_defense_modifier.h"
#include "battle/world/character.h"
#include "engine/core/event.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/interface_ref.h"
#include "frameworks/util/engine_object.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

// The hit points of a character: start health, defence and current health. Hits and heals are the only
// ways health changes in battle; hits pass through the damage modifiers, then lose the (modified)
// defence. The hit that brings health to 0 runs the death sequence: the unit stops, plays its death
// animation and goes back to the pool once it is over, which resets this ability (full health, alive,
// no modifiers) and frees the character's slot.
//
// Event order of a lethal hit: Killed, then Damaged, then Changed. Killed and Damaged carry the hit as the
// damage modifiers left it (before defence).
class HealthAbility : public UnitFramework::Ability<Character>, public virtual IEngineObject {
  public:
    // Sounds start this long after the hit.
    static constexpr float kSoundDelay = 0.125f;
    // The unit goes back to the pool this long after its death animation.
    static constexpr float kPoolReturnDelay = 0.125f;
    static constexpr float kDeathAnimationPriority = 10;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // After every applied heal.
    engine::Event<HealthAbility*, Tovarin::Heal> Healed;
    // After every applied hit, absorbed ones included.
    engine::Event<HealthAbility*, Tovarin::Damage> Damaged;
    // On the hit that brings health to 0.
    engine::Event<HealthAbility*, Tovarin::Damage> Killed;
    // After every applied hit or heal.
    engine::Event<HealthAbility*> Changed;

    // Applied in list order to each hit; abilities add themselves and remove themselves when their effect
    // ends. Emptied when the ability is disposed. Entries whose object is gone are skipped.
    std::vector<UnitFramework::InterfaceRef<IDamageModifier>> DamageModifiers;
    // Applied in list order to the defence of each hit; same rules.
    std::vector<UnitFramework::InterfaceRef<IDefenseModifier>> DefenseModifiers;

    // Adding one already listed does nothing; removing one not listed does nothing.
    void AddDamageModifier(IDamageModifier* modifier);
    void RemoveDamageModifier(IDamageModifier* modifier);
    void AddDefenseModifier(IDefenseModifier* modifier);
    void RemoveDefenseModifier(IDefenseModifier* modifier);

    // ---- editor values (then level stats) ----
    // Maximum health; above 0 in a unit template.
    float startHealth = 100;
    float defense = 0;
    // Played on death with priority 10 over the whole animation; none: the current animation plays on.
    std::shared_ptr<const CharacterAnimationType> deathAnimation;
    // Sound of a non-lethal hit, and of the lethal one.
    AudioClipsGroupPtr hitClip;
    AudioClipsGroupPtr deathClip;

    float StartHealth() const { return startHealth; }
    // Keeps the health ratio: health = health / old start health * value. From a start health that is not
    // above 0 (no ratio to keep) a living unit is set to full health.
    void SetStartHealth(float value);
    // health / startHealth; 0 when start health is not above 0.
    float NormalizedHealth() const;
    float Defense() const { return defense; }
    void SetDefense(float value) { defense = value; }
    float Health() const { return health; }
    bool IsAlive() const { return isAlive; }

    // Ignored while the ability is inactive or the unit is dead. A hit that the damage modifiers leave
    // negative (or not a number) is logged as an argument error, "Damage cannot be negative", and changes
    // nothing.
    void Damage(Tovarin::Damage hit);
    // Applies whether or not the ability is active, but never to a dead unit (it would die twice). A
    // negative heal (or not a number) is logged, "Heal cannot be negative", and changes nothing.
    void Heal(Tovarin::Heal heal);

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    void RunDeathSequence(const Tovarin::Damage& hit);

    float health = 0;
    bool isAlive = true;
};

}  // namespace Tovarin
