#pragma once

namespace Tovarin {
class ArmyContent;
class QuestsContent;
}  // namespace Tovarin

namespace Tovarin::Scenes {

struct MainScreens;

// The names a player (and the autoplay) looks for.
inline constexpr const char* kQuestsButton = "QuestsButton";
inline constexpr const char* kQuestsWindow = "QuestsWindow";
inline constexpr const char* kClaimQuestButton = "ClaimQuestButton";
inline constexpr const char* kQuestToasts = "QuestToasts";

// The daily quests: their manager with the authored templates, the home page's quest button with its
// claim badge, the quest window (rows, claimed list, countdown) and the toast queue over every page.
// Call once the screens, the wallet, the campaign, the ads and the coin flight stand.
void BuildQuests(MainScreens& screens, const QuestsContent& quests, const ArmyContent& army);

}  // namespace Tovarin::Scenes
