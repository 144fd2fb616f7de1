#pragma once

namespace Tovarin {
struct VipContent;
}  // namespace Tovarin

namespace Tovarin::Scenes {

struct MainScreens;

inline constexpr const char* kVipPage = "VipPage";
inline constexpr const char* kVipButton = "VipButton";
inline constexpr const char* kVipBonusPage = "VipDailyBonus";
inline constexpr const char* kVipBonusButton = "VipBonusButton";
inline constexpr const char* kVipClaimButton = "VipClaimButton";
inline constexpr const char* kVipRoadUnlock = "VipRoadUnlock";
inline constexpr const char* kVipRoadUnlockButton = "VipRoadUnlockButton";
inline constexpr const char* kNoAdsPage = "NoAdsPopup";
inline constexpr const char* kNoAdsButton = "NoAdsButton";
inline constexpr const char* kNoAdsBuyButton = "NoAdsBuyButton";
inline constexpr const char* kRestorePurchasesButton = "RestorePurchasesButton";
inline constexpr const char* kNoAdsShopBuyButton = "NoAdsShopBuyButton";
inline constexpr const char* kMasterButton = "MasterButton";

// The VIP unit with its daily bonus, the VIP page (plans, description, the VIP-road unlock) and the bonus
// claim panel reached from the home page, the no-ads offer and its home-page toggle, and the shop page's
// no-ads entry, VIP tile and ad-paid master button. Call after BuildShopPage and BuildAds.
void BuildVip(MainScreens& screens, const VipContent& content);

}  // namespace Tovarin::Scenes
