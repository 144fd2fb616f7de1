#pragma once

namespace Tovarin::Scenes {

struct MainScreens;

// The card-shop strip on the setup page, the lucky-time page and the gem quick-buy page. The strip's buy
// button keeps the name the setup page's players look for (MainScreens::kBuyCardButton).
inline constexpr const char* kCardShop = "CardShop";
inline constexpr const char* kCardKindButton = "CardKind";  // + card id
inline constexpr const char* kLuckyTimePage = "LuckyTimeWindow";
inline constexpr const char* kLuckyContinueButton = "LuckyContinueButton";
inline constexpr const char* kLuckyCardButton = "LuckyCard";  // the dealt cards' buttons
inline constexpr const char* kFastBuyPage = "FastBuyCurrency";

// Call once the screens and the card manager stand, before the button sounds and the pointer placement.
void BuildCardShop(MainScreens& screens);

}  // namespace Tovarin::Scenes
