/*
 * Shows the stored video count and buys the tile's current bundle when the button is pressed.
 */
#include "meta/vip/master_button.h"

#include "engine/storage/settings_store.h"
#include "meta/shop/shop_manager.h"

namespace Tovarin {

std::string MasterButton::AdText(int count) {
    return "观看" + std::to_string(count) + "/5次广告即可领取";
}

void MasterButton::Awake() {
    // The handler holds a Ref, so a click that comes after this component is gone does nothing.
    if (engine::Button* target = button.get())
        target->onClick.Add(
            [self = engine::Ref<MasterButton>(this)] {
                if (MasterButton* master = self.get()) master->BuyBundle();
            },
            this);
}

void MasterButton::Update() {
    if (engine::Text* text = TextAd.get())
        text->set_text(AdText(engine::SettingsStore::Current().GetInt(kRewardNumKey, 0)));
}

void MasterButton::BuyBundle() {
    BundleInfoUI* tile = bundle.get();
    ShopManager* shop = ShopManager::Instance();
    // A press without a tile, a current bundle or a shop is ignored.
    if (!tile || !tile->currentBundle || !shop) return;
    shop->BuyProduct(tile->currentBundle);
}

}  // namespace Tovarin
