#pragma once

namespace Tovarin::Scenes {

struct MainScreens;

inline constexpr const char* kTargetOffersPage = "TargetOffers";
inline constexpr const char* kTargetOfferGoToButton = "GoToOffer";

// The window a hero short of cards for an upgrade opens: the shop tiles that sell its cards, each with a
// button that opens the shop scrolled to the tile. Call after BuildShopPage, whose tiles it lists.
void BuildTargetOffers(MainScreens& screens);

}  // namespace Tovarin::Scenes
