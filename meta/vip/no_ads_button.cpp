/*
 * Recomputes each frame whether the no-ads toggle should show, from the loaded configuration, the
 * player's level and the purchase record, and switches the object only when its active state
 * differs.
 */
#include "meta/vip/no_ads_button.h"

#include "battle/army/team_character.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/shop/shop_manager.h"
#include "meta/wallet/bag_ability.h"
#include "shell/config/config_loader.h"

namespace Tovarin {

bool NoAdsButton::ShouldShow() const {
    if (!ConfigLoader::ConfigLoaded()) return false;
    ConfigLoader* loader = ConfigLoader::Instance();
    if (!loader || loader->appConfig.configs.empty()) return false;
    BattleManager* manager = BattleManager::Instance();
    TeamCharacter* team = manager ? manager->player.get() : nullptr;
    BagAbility* wallet = team ? team->GetAbility<BagAbility>() : nullptr;
    // With no battle manager, team or wallet the level counts as 0, so a MinLevelToShow of 3 keeps
    // the toggle hidden while one of 0 lets it through.
    const int level = wallet ? wallet->CurrentLevel() : 0;
    if (level < loader->appConfig.configs.front().MinLevelToShow) return false;
    if (!bundle) return true;
    ShopManager* shop = ShopManager::Instance();
    return !(shop ? shop->IsNonConsumableBought(*bundle) : bundle->BoughtCount() != 0);
}

void NoAdsButton::Update() {
    if (engine::GameObject* toggle = toggleObject.get()) {
        const bool show = ShouldShow();
        if (toggle->activeSelf() != show) toggle->SetActive(show);
    }
}

}  // namespace Tovarin
