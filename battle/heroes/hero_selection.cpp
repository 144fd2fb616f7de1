/*
 * Turns slot numbers back into characters that are still registered, and widens a choice of squads
 * to the slots of their members.
 */
#include "battle/heroes/hero_selection.h"

#include <algorithm>

#include "battle/world/character_system.h"

namespace Tovarin::HeroSelection {

Character* LiveCharacter(int slot) {
    CharacterSystem* system = CharacterSystem::Instance();
    if (!system || slot < 0 || slot >= system->existingCharacters.Length() ||
        !system->existingCharacters[slot])
        return nullptr;
    return system->characters[slot];
}

std::vector<int> SquadMembers(const engine::NativeArray<bool>& existing,
                              const engine::NativeArray<int>& groups, const engine::NativeArray<int>& squads,
                              int group, const std::vector<int>& ids) {
    std::vector<int> members;
    int count = existing.Length();
    // A slot is added at most once, even if `ids` repeats an id: squads {3, -1, 3} with ids {3, 3}
    // give slots 0 and 2, provided both are live and in `group`.
    for (int i = 0; i < count; ++i)
        if (existing[i] && groups[i] == group && std::find(ids.begin(), ids.end(), squads[i]) != ids.end())
            members.push_back(i);
    return members;
}

}  // namespace Tovarin::HeroSelection
