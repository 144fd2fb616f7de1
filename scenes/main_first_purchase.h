#pragma once

namespace Tovarin {
class FirstPurchasePage;
}  // namespace Tovarin

namespace Tovarin::Scenes {

struct MainScreens;

inline constexpr const char* kFirstPurchasePage = "FirstPurchasePage";
inline constexpr const char* kFirstPurchaseButton = "FirstPurchaseButton";

// The first-purchase page, opened from the shop page's button: the offer's hero on a stage of its own
// (the shop's first-purchase hero, else the first hero type) until the first purchase, a notice after it.
// Call after BuildShopPage and BuildCollectionScreens.
FirstPurchasePage* BuildFirstPurchase(MainScreens& screens);

}  // namespace Tovarin::Scenes
