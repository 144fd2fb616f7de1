#pragma once

namespace Tovarin::Scenes {

struct MainScreens;

inline constexpr const char* kArenaPage = "ArenaPage";
inline constexpr const char* kArenaButton = "ArenaButton";
inline constexpr const char* kArenaSearchPage = "ArenaSearchPage";
inline constexpr const char* kArenaChallengeButton = "ArenaChallengeButton";
inline constexpr const char* kArenaRenameButton = "ArenaRenameButton";
inline constexpr const char* kArenaChallengeCloseButton = "ArenaChallengeCloseButton";
inline constexpr const char* kNicknameOkButton = "NicknameOkButton";
inline constexpr const char* kFreeChallengeButton = "FreeChallengeButton";
inline constexpr const char* kPaidChallengeButton = "PaidChallengeButton";
inline constexpr const char* kTerritoryPage = "TerritoryPage";
inline constexpr const char* kTerritoryButton = "TerritoryButton";

// The arena's pages on the main screens: the home page's arena button, the arena page (lock, nickname
// entry, loading view, ladder with the player's row, challenge panel with five challengers), the short
// search view the two "Next" steps of a fight walk through, and the territory page reached from the arena.
// Call after the arena service and the arena enemy source exist.
void BuildArenaPages(MainScreens& screens);

}  // namespace Tovarin::Scenes
