/*
 * Carries out two ultimates that bring extra fighters into the battle. Both routines ask
 * SummonPlace::Of where to summon, create the units there and give them the hero's group and
 * targets. The Knight builds a whole squad, at the level HighestLevel finds, and frees its members
 * from the squad object; the Necromancer takes single characters from the pool.
 */
#include "battle/heroes/summon_ultimates.h"

#include <algorithm>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/squad.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/team/flag_ability.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_agent.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"

namespace Tovarin {

namespace {

using LifetimeManagement::Lifetime;
using LifetimeManagement::LifetimePool;

// A hero without an IAgressiveAbility gives an empty list, and the summoned then receive that
// empty list instead of keeping their own.
std::vector<CharactersGroupPtr> AttackedSides(Character* hero) {
    auto* agressive = hero->GetAbility<IAgressiveAbility>();
    return agressive ? agressive->AgressableGroups() : std::vector<CharactersGroupPtr>{};
}

// The summoned attack what the hero attacks, whatever their template or pool copy said before.
void AttackLikeHero(Character* summoned, const std::vector<CharactersGroupPtr>& sides) {
    for (IAgressiveAbility* agressive :
         summoned->gameObject().GetComponentsInChildren<IAgressiveAbility>(true))
        agressive->SetAgressableGroups(sides);
}

void PooledEffect(const engine::Template& effect, engine::Vector3 position, float lifetime) {
    if (!effect) return;
    if (engine::GameObject* made =
            LifetimePool::GetInstance(effect, nullptr, position, engine::Quaternion::identity))
        LifetimePool::RestoreInstance(made, lifetime);
}

}  // namespace

SummonPlace SummonPlace::Of(const HeroAbility& ability) {
    Character* hero = ability.Unit();
    // The hero's own place is the fallback: it is returned unchanged, without an inventory, for a
    // hero of another side or when no flag ability is cached.
    SummonPlace place{hero->transform().position(), hero->transform().right(), nullptr};
    if (!ability.IsPlayersHero()) return place;
    FlagAbility* flag = Lifetime::GetCached<FlagAbility>();
    if (!flag) return place;
    place.position = flag->FlagPosition();
    place.right = flag->flag ? flag->flag->right() : engine::Vector3::right;
    if (TeamCharacter* team = flag->Unit()) place.inventory = team->GetAbility<InventoryAbility>();
    return place;
}

// ---- Knight ----

int KnightAbility::HighestLevel(const SquadInfo* type, const InventoryAbility* inventory,
                                const CharactersGroup* side) {
    // -1 stands for "nothing found yet"; the final max turns it into 0.
    int level = -1;
    if (!type) return 0;
    if (inventory)
        for (const Squad& squad : inventory->squads)
            if (squad.squadInfo.get() == type) level = std::max(level, squad.level);
    if (auto* cells = Lifetime::GetList<ArmyCell>()) {
        for (int i = 0; i < cells->Count(); ++i) {
            ArmyCell* cell = nullptr;
            if (!cells->TryGetAtIndex(i, cell) || !cell || !cell->currentSquad) continue;
            ArmyFieldAbility* field = cell->armyField.get();
            // Fields of both sides are in the list, so a cell counts only when its field's team is
            // the very group object passed in. A null side rules out every cell and leaves the
            // inventory alone to decide.
            if (!field || !side || field->team.get() != side) continue;
            if (cell->currentSquad->squadInfo.get() == type)
                level = std::max(level, cell->currentSquad->level);
        }
    }
    return std::max(level, 0);
}

engine::Routine KnightAbility::HeroAbilityRoutine() {
    Character* hero = Unit();
    // Without a squad type the cast ends here, with no units and no effect.
    if (!spawnSquad) co_return;
    SummonPlace place = SummonPlace::Of(*this);
    Squad squad(spawnSquad, HighestLevel(spawnSquad.get(), place.inventory, hero->group.get()));
    engine::GameObject* squadObject = squad.CreateSquad(nullptr, hero->group);
    if (squadObject) {
        // Moved while the units are still its children, so they keep their formation around the
        // new place.
        squadObject->transform().set_position(place.position);
        std::vector<CharactersGroupPtr> sides = AttackedSides(hero);
        for (Character* unit : squadObject->GetComponentsInChildren<Character>(true)) {
            AttackLikeHero(unit, sides);
            unit->transform().SetParent(nullptr, true);
            // The unit was moved through its parent's transform, so the agent is put on the same
            // spot to keep the two in agreement.
            if (auto* agent = unit->GetComponent<engine::NavMeshAgent>())
                agent->Warp(unit->transform().position());
        }
        // Must come after the loop: the units are detached by then and outlive the squad object.
        engine::Destroy(squadObject);
    }
    MakeEffect(effectTemplate, place.position, kEffectLifetime);
    co_await engine::NextFrame{};
}

// ---- Necromancer ----

void NecromancerAbility::SpawnSkeleton(engine::Vector3 position) {
    if (!skeletonTemplate) return;
    Character* hero = Unit();
    Character* skeleton = LifetimePool::GetInstance<Character>(skeletonTemplate, nullptr, position,
                                                               engine::Quaternion::identity);
    if (!skeleton) return;
    // Written on every summon, so a reused pool copy does not keep the group, level or squad of
    // its last use.
    skeleton->group = hero->group;
    skeleton->SetLevel(0);
    skeleton->SetSquadID(-1);
    PooledEffect(effectTemplate, position, kEffectLifetime);
    AttackLikeHero(skeleton, AttackedSides(hero));
}

engine::Routine NecromancerAbility::HeroAbilityRoutine() {
    SummonPlace place = SummonPlace::Of(*this);
    // With the flag at (5, 0, -4) and its right along -z, the skeletons stand at (5, 0, -5) and
    // (5, 0, -3).
    SpawnSkeleton(place.position + place.right);
    SpawnSkeleton(place.position - place.right);
    co_await engine::NextFrame{};
}

}  // namespace Tovarin
