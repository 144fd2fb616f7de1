#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace Tovarin {

// One value of the troop panel's stat table.
class TroopStatsUIInfo : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> statValueText;

    // The value's shortest decimal text ("120", "1.5").
    void Setup(float value);
};

}  // namespace Tovarin
