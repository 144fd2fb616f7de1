/*
 * Turns a unit's level into stat changes through per-level lists and writes the results into the
 * unit's abilities. The three lookups share one clamping helper and differ in the list they read
 * and the neutral value for an empty one. SetupCharacter applies their results to the stats that
 * TemplateStat returns.
 */
#include "battle/world/character_levels_progress.h"

#include <algorithm>

#include "battle/combat/health_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "battle/world/character.h"

namespace Tovarin {

namespace {
// The empty test has to come first: with no entries last would be -1, and std::clamp is undefined
// when its low bound exceeds its high bound. With three entries, level 7 reads index 2 and level
// -1 reads index 0.
template <class T>
T Entry(const std::vector<T>& list, int level, T none) {
    if (list.empty()) return none;
    int last = static_cast<int>(list.size()) - 1;
    return list[static_cast<size_t>(std::clamp(level, 0, last))];
}
}  // namespace

float CharacterLevelsProgress::HealthMultiplier(int level) const {
    return Entry(healthProgress, level, 1.0f);
}

float CharacterLevelsProgress::AttackMultiplier(int level) const {
    return Entry(attackProgress, level, 1.0f);
}

int CharacterLevelsProgress::DefenseAdd(int level) const {
    return Entry(defenseAddProgress, level, 0);
}

void CharacterLevelsProgress::SetupCharacter(Character* character) const {
    if (!character) return;
    int level = character->Level();
    // Health and attack are looked up separately, so a unit lacking one ability still gets the
    // other's stats.
    if (auto* health = character->GetAbility<HealthAbility>()) {
        // From the template's values: a pooled unit already carries last battle's levelled stats.
        float startHealth = character->TemplateStat(Character::Stat::StartHealth, health->StartHealth());
        float defense = character->TemplateStat(Character::Stat::Defense, health->Defense());
        health->SetStartHealth(startHealth * HealthMultiplier(level));
        health->SetDefense(defense + static_cast<float>(DefenseAdd(level)));
    }
    if (auto* attack = character->GetAbility<IAttackAbility>()) {
        float damage = character->TemplateStat(Character::Stat::Damage, attack->Damage());
        attack->SetDamage(damage * AttackMultiplier(level));
    }
}

}  // namespace Tovarin
