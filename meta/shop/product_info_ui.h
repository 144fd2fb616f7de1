#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/cards/shop_product.h"
#include "meta/shop/product_info.h"

namespace Tovarin {

// One product entry of a shop tile: the icon by amount and the amount. A single-product tile shows its
// price and buy button on its entry.
class ProductInfoUI : public engine::Behaviour {
  public:
    // ---- editor values ----
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> count;
    // Shown only for single-product tiles.
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Text> productPriceText;
    // ---- state ----
    const ProductInfo* productInfo = nullptr;
    // ---- editor values ----
    engine::Ref<engine::Image> currencyIcon;
    // Optional small icon beside the amount.
    engine::Ref<engine::Image> productIcon;

    void Setup(const ShopProduct& product, bool oneProduct);
};

}  // namespace Tovarin
