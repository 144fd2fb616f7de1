#pragma once

#include <memory>
#include <vector>

namespace Tovarin {

class Character;

// Per-level stat progression of a unit (a data asset). Each list is indexed by the unit's 0-based level
// clamped to the list; a level beyond the last entry uses the last entry.
struct CharacterLevelsProgress {
    // Multipliers of the template's start health.
    std::vector<float> healthProgress;
    // Multipliers of the template's attack damage.
    std::vector<float> attackProgress;
    // Defence added to the template's defence.
    std::vector<int> defenseAddProgress;

    // Applies the level's stats to the character's health ability (start health, defence) and attack
    // ability (damage), always starting from the template's values (Character::TemplateStat), so that a
    // pooled unit's stats do not compound from battle to battle.
    void SetupCharacter(Character* character) const;

    // The entries for a level (clamped; an empty list gives 1, 1 and 0).
    float HealthMultiplier(int level) const;
    float AttackMultiplier(int level) const;
    int DefenseAdd(int level) const;
};

using CharacterLevelsProgressPtr = std::shared_ptr<const CharacterLevelsProgress>;

}  // namespace Tovarin
