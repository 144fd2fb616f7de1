/*
 * Sets the lock from the current level and requests a full-reward video whenever the page is
 * enabled.
 */
#include "meta/arena/territory_page.h"

#include "engine/core/log.h"
#include "meta/campaign/levels_manager.h"

namespace Tovarin {

void TerritoryPage::OnEnable() {
    LevelsManager* levels = LevelsManager::Instance();
    // A missing manager counts as level 0, so the lock shows.
    const int level = levels ? levels->CurrentLevel() : 0;
    if (engine::GameObject* lock = lockWindow.get()) lock->SetActive(level < kUnlockLevelIndex);
    engine::Log::Info(kFullScreenLog);
    if (IAdsFacade* ads = adsFacade.get()) ads->ShowFullReward("");
}

}  // namespace Tovarin
