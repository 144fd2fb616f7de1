#pragma once

namespace Tovarin {
class ArmyContent;
struct ShopContent;
}  // namespace Tovarin

namespace Tovarin::Scenes {

struct MainScreens;

// The shop page, reached from the home page's shop button; its back button returns home.
inline constexpr const char* kShopPage = "ShopPage";
inline constexpr const char* kShopButton = "ShopButton";

// The purchase side of the shop: the product and currency icons, the bundles of the content and the
// shop manager, tied to the ad facade, the card window, the shortage popup and the result page (whose
// triple-reward button asks the shop for its video). Call once the reward windows and the ads stand.
void BuildShop(MainScreens& screens, const ShopContent& content, const ArmyContent& army);

}  // namespace Tovarin::Scenes
