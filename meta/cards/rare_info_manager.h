#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace Tovarin {

// Display data of the rarity levels: name, frame colour and card back, by rarity index.
class RareInfoManager : public engine::Behaviour {
  public:
    struct Rare {
        std::string name;
        engine::Color color = engine::Color::white;
        // Picture name of the card back.
        std::string cardBack;
    };

    // The manager in the loaded scenes, found by type and kept for the current game; looked up again once
    // the kept one is gone. Null while there is none.
    static RareInfoManager* Instance();

    std::vector<Rare> rares;

    // The entry of a rarity index; throws std::out_of_range for an index that has none.
    const Rare& GetRare(int rare) const;
};

}  // namespace Tovarin
