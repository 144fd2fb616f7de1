#pragma once

// Developer tools: built only with the developer option (TOVARIN_DEVELOPER); a default build has none.
#if defined(TOVARIN_DEVELOPER)

#include <vector>

#include "engine/ui/button.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// Shortcuts for trying the game out: every hero found at once, and one more box of either kind. The scene
// binds its buttons to the operations.
class CheatManager : public LifetimeManagement::LifetimeBehaviour {
  public:
    // ---- editor values ----
    engine::Ref<engine::Button> button;
    std::vector<engine::Ref<engine::Button>> buttons;

    // Every hero not found yet becomes found.
    void OpenAllHeroes();
    // One more troop box / hero box in the wallet (which saves it).
    void AddTroopLootBox();
    void AddHeroLootBox();
};

}  // namespace Tovarin

#endif
