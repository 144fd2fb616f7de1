#pragma once

namespace Tovarin {
class AudioContent;
}  // namespace Tovarin

namespace Tovarin::Scenes {

struct MainScreens;

// The page that shows granted cards: opened by the trigger "GameTroopsNewCard", left by its claim (or OK)
// button for the page the grant names.
inline constexpr const char* kNewCardsPage = "NewCardsPage";
inline constexpr const char* kNewCardsClaimButton = "NewCardsClaimButton";
inline constexpr const char* kBuyAgainButton = "BuyAgainButton";
// The shortage popup over the pages and its two buttons.
inline constexpr const char* kShortageWindow = "NotEnoughtCurrencyWindow";
inline constexpr const char* kShortageVideoButton = "ShortageVideoButton";
inline constexpr const char* kShortageCloseButton = "ShortageCloseButton";

// The reward windows of the main scene: the card window on its page (the card shop's window for granted
// and found cards), the coin flight to the top bar (the result page's and the card window's), and the coin
// shortage popup. Call once the screens and the card shop stand, before the button sounds.
void BuildRewardWindows(MainScreens& screens, const AudioContent& audio);

}  // namespace Tovarin::Scenes
