#include "battle/army/register_battle_army_types.h"

#include "battle/army/squad_info.h"
#include "battle/combat/register_battle_attack_types.h"
#include "battle/world/character.h"

namespace Tovarin {

namespace {
void ApplySquadData(const SquadInfo& squadInfo, Character* character) {
    squadInfo.SetCharacterData(character);
}
}  // namespace

void RegisterBattleArmyTypes() {
    RegisterBattleAttackTypes();
    Character::SetSquadDataSetter(&ApplySquadData);
}

}  // namespace Tovarin
