/*
 * Finds a side's model by scanning the entries in order, comparing types by address rather than by
 * name, and rebuilds the entry labels.
 */
#include "battle/styles/army_style.h"

namespace Tovarin {

engine::Template ArmyStyle::FindTemplate(const SquadInfo* unitType) const {
    if (!unitType) return {};
    for (const ArmySetup& entry : setup)
        if (entry.unitType.get() == unitType) return entry.animatorTemplate;
    return {};
}

void ArmyStyle::OnValidate() {
    for (ArmySetup& entry : setup)
        if (entry.unitType) entry.name = entry.unitType->name() + ": " + entry.animatorTemplate.name();
}

}  // namespace Tovarin
