#pragma once

#include <memory>
#include <string>

#include "battle/styles/army_style.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Tovarin {

// One look of the battle (a data asset): the models of the player's side, of the bot side and of any
// other side, and the scenery that goes with them.
class GameStyle : public engine::Object {
  public:
    ArmyStylePtr playerArmyStyle;
    ArmyStylePtr botArmyStyle;
    ArmyStylePtr neutralArmyStyle;
    // The scenery object; set by the scene (content names it in locationName).
    engine::Ref<engine::GameObject> location;
    std::string locationName;
};

using GameStylePtr = std::shared_ptr<const GameStyle>;

}  // namespace Tovarin
