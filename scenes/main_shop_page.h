#pragma once

namespace Tovarin::Scenes {

struct MainScreens;

inline constexpr const char* kAddCoinsButton = "AddCoinsButton";
inline constexpr const char* kAddGemsButton = "AddGemsButton";
inline constexpr const char* kShopScroll = "ShopScroll";

// The shop page's view: a vertical scroll of sections (bundles, troop recruitment, gems, coins) whose tiles
// the shop manager builds one frame after it starts, the tooltip, and the top bar's coin and gem buttons
// that open the page at their section. Call after BuildShop.
void BuildShopPage(MainScreens& screens);

}  // namespace Tovarin::Scenes
