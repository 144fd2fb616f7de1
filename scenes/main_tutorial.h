#pragma once

#include "battle/world/characters_group.h"

namespace Tovarin {
class Tutorial;
}

namespace Tovarin::Scenes {

struct MainScreens;

// The names a player (and the autoplay) sees while the tutorial points.
inline constexpr const char* kTutorialObject = "Tutorial";
inline constexpr const char* kTutorialPointer = "TutorialPointer";
inline constexpr const char* kTutorialLockWindow = "TutorialLockWindow";
inline constexpr const char* kMergeHint = "MergeHint";

// The tutorial unit with its steps: the first run straight to the battle setup, the card button, the
// rally flag, the troop and hero boxes, auto-cast and the weakened enemies, with the pointer, the lock
// window and the merge prompt they show. Call last, once the screens are live (the unit chooses the first
// page when it starts) and the wallet, the boxes, the card shop and the team controls stand.
Tutorial* BuildTutorial(MainScreens& screens, CharactersGroupPtr enemySide);

}  // namespace Tovarin::Scenes
