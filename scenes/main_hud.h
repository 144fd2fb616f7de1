#pragma once

#include "battle/army/battlefield_builder.h"
#include "scenes/main_screens.h"

namespace Tovarin::Scenes {

// The fight page's battle buttons.
inline constexpr const char* kFlagButton = "FlagButton";
inline constexpr const char* kHeroButton = "HeroButton";

// The main canvas's frame and kit: the bottom bar of pages, the army counts and the fight button's
// lock, the density scaler, the shader clock and shadows; the battle buttons and the hero health bars.
// Called once the screens, the battlefield and the battle manager stand, before the canvas activates.
void BuildMainHud(MainScreens& screens, const Battlefield& battlefield);

}  // namespace Tovarin::Scenes
