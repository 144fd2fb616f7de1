#pragma once

#include "battle/army/squad_info.h"
#include "battle/heroes/hero_ability.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/routines/routine.h"

namespace Tovarin {

class InventoryAbility;

// The ultimates that call fighters in: the Knight's squad and the Necromancer's two skeletons. The
// player's hero summons at the player's rally flag; a hero of another side (the arena fields any hero)
// summons around itself. The summoned fight for the hero's side against the sides the hero attacks, join
// the running war at once and stay until they die.

// Where a hero summons: the flag of the player's rally flag for the player's hero, else the hero itself.
struct SummonPlace {
    engine::Vector3 position;
    engine::Vector3 right;
    // The team unit's inventory behind the flag; none for another side's hero.
    InventoryAbility* inventory = nullptr;

    static SummonPlace Of(const HeroAbility& ability);
};

// Summons a squad of `spawnSquad` at the highest level its side owns of that type.
class KnightAbility : public HeroAbility {
  public:
    static constexpr float kEffectLifetime = 5;

    SquadInfoPtr spawnSquad;
    engine::Template effectTemplate;

    // The highest level of the type among the inventory's squads (when there is one) and the squads
    // standing in the cells of `side`'s field; 0 when there is none.
    static int HighestLevel(const SquadInfo* type, const InventoryAbility* inventory,
                            const CharactersGroup* side);

  protected:
    engine::Routine HeroAbilityRoutine() override;
};

// Raises two skeletons, one right-vector length to either side of the summoning place.
class NecromancerAbility : public HeroAbility {
  public:
    static constexpr float kEffectLifetime = 5;

    engine::Template skeletonTemplate;  // a Character
    engine::Template effectTemplate;

    // One skeleton of the hero's side at `position`, with its effect.
    void SpawnSkeleton(engine::Vector3 position);

  protected:
    engine::Routine HeroAbilityRoutine() override;
};

}  // namespace Tovarin
