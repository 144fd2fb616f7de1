#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/army/squad_info.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace Tovarin {

// The models of one side (a data asset): for each troop or hero type, the template of its model, an
// object carrying an AnimatorAbility.
class ArmyStyle : public engine::Object {
  public:
    struct ArmySetup {
        std::string name;  // label, see OnValidate
        SquadInfoPtr unitType;
        engine::Template animatorTemplate;
    };

    std::vector<ArmySetup> setup;

    // The model of the first entry of that type; an empty template when there is none.
    engine::Template FindTemplate(const SquadInfo* unitType) const;
    // Labels every entry that has a type "<type name>: <model name>".
    void OnValidate();
};

using ArmyStylePtr = std::shared_ptr<const ArmyStyle>;

}  // namespace Tovarin
