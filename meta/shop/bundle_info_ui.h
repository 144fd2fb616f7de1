#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/shop/bundle_info.h"

namespace Tovarin {

class ProductInfoUI;

// One bundle tile of the shop page: the products, the price with its currency icon and the buy button.
// How the buy button pays is the tile's `index`; a bundle with a limit hides its tile once reached.
class BundleInfoUI : public engine::Behaviour {
  public:
    // Bundle names with fixed roles on tiles.
    static constexpr const char* kMiniCrystall = "MiniCrystall";
    static constexpr const char* kStarterPack = "StarterPack";
    static constexpr const char* kMasterPack = "MasterPack";
    static constexpr const char* kVideoPriceText = "广告获取";
    // The bridge position of the tiles' rewarded videos.
    static constexpr const char* kVideoPosition = "1";

    // ---- editor values ----
    engine::Ref<engine::Text> bundleNameText;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Text> bundlePriceText;
    engine::Ref<engine::Image> currencyIcon;
    engine::Ref<engine::GameObject> productsGroup;
    std::vector<engine::Ref<ProductInfoUI>> productInfoUIs;
    bool haveBundle = false;
    BundleInfoPtr currentBundle;
    engine::Ref<engine::Text> bonusPercent;
    float bundlePrice = 0.0f;
    engine::Ref<engine::Button> bundleInfoButton;
    // How a generated tile's buy button pays: 0 after a rewarded video; 1, 2 and 11 at once; anything
    // else not at all. A placed tile buys at once.
    int index = 1;

    // Sets a generated tile up.
    void Setup(const BundleInfoPtr& bundle, bool oneProduct);
    // Marks the tile as having the bundle and adds one entry per product.
    void Setup(const BundleInfoPtr& bundle);
    // Hides the tile once the bundle's limit is reached.
    void CheckCount();
    void GetReward();
    void CallAd();
    void SetInfo();

  protected:
    // A tile placed with its bundle and entries (haveBundle) sets itself up when created.
    void Awake() override;

  private:
    void SetupPlaced();
    void ListenInfo();
    void AddEntries(bool oneProduct);
    ProductInfoUI* FirstEntry() const;
    void Listen(engine::Button* button, void (BundleInfoUI::*action)());
    void Buy();
};

}  // namespace Tovarin
