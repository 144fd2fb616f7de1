/*
 * Fills one product entry of a shop tile, taking its icons from the products manager and writing
 * them and the amount into the widgets that are set; an unset widget is skipped.
 */
#include "meta/shop/product_info_ui.h"

#include <string>

#include "meta/shop/products_manager.h"

namespace Tovarin {

namespace {

std::string CurrencyIcon(const ProductsManager* products, CurrencyType type) {
    const CurrencyInfo* info = products ? products->GetCurrencyInfoByType(type) : nullptr;
    return info ? info->icon : std::string();
}

}  // namespace

void ProductInfoUI::Setup(const ShopProduct& product, bool oneProduct) {
    if (engine::Button* button = buyButton.get()) button->gameObject().SetActive(oneProduct);
    const ProductsManager* products = ProductsManager::Instance();
    productInfo = products ? products->GetProductInfoByType(product.type) : nullptr;
    if (engine::Image* small = productIcon.get()) {
        // Coins show their currency's icon. The other types show the icon for an amount of 1, so
        // this small picture stays the same while the main one follows productCount.
        if (product.type == ShopProduct::Type::SoftCoin)
            small->sprite = CurrencyIcon(products, CurrencyType::Soft);
        else if (product.type == ShopProduct::Type::HardCoin)
            small->sprite = CurrencyIcon(products, CurrencyType::Hard);
        else if (productInfo)
            small->sprite = productInfo->GetIcon(1);
    }
    // A type without icons keeps the template's picture rather than failing the whole tile.
    if (engine::Image* main = icon.get(); main && productInfo)
        main->sprite = productInfo->GetIcon(product.productCount);
    if (engine::Text* amount = count.get()) amount->set_text(std::to_string(product.productCount));
}

}  // namespace Tovarin
