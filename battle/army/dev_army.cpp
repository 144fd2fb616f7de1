/*
 * Passes the army's side and enemies to the fields' own setup.
 */
#include "battle/army/dev_army.h"

#include "battle/army/army_field_ability.h"

namespace Tovarin {

void DevArmy::SetupTeam() {
    ArmyFieldAbility::SetupTeam(gameObject(), team, attackTeam);
}

}  // namespace Tovarin
