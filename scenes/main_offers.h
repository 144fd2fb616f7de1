#pragma once

namespace Tovarin {
struct OffersContent;
}  // namespace Tovarin

namespace Tovarin::Scenes {

struct MainScreens;

inline constexpr const char* kOffersRow = "OffersRow";
inline constexpr const char* kOffersTimer = "OffersTimer";
inline constexpr const char* kSquadOfferBuyButton = "SquadOfferBuy";
inline constexpr const char* kChangerTimesLeft = "TimesLeft";

// The shop page's offers: a row of timed squad offers under their countdown, rotated by their switchers
// on the cloud clock (which live outside the page, so they run while it is closed), and the bundle
// changers' tiles. Call after BuildShopPage.
void BuildOffers(MainScreens& screens, const OffersContent& offers);

}  // namespace Tovarin::Scenes
