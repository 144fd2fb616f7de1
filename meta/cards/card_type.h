#pragma once

namespace Tovarin {

// The kind of squads a card grants.
enum class CardType { Troops = 0, Hero = 1 };

}  // namespace Tovarin
