#pragma once

#include <vector>

#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/collection/troop_stats_ui_info.h"

namespace Tovarin {

// The troop panel of the collection screen: a type's name, icon and description, and the stats and unit
// count of each level up to the highest one the player owns of it (levels are 0-based here, shown + 1).
class TroopViewPanel : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr const char* kOpenTrigger = "TroopsView";
    static constexpr const char* kAdditionalInfo = "Additional info";
    // Levels above this show the number badge instead of pips.
    static constexpr int kMaxPipsLevel = 3;

    // The first panel of the current game constructed; null when there is none.
    static TroopViewPanel* Instance();

    // ---- editor values ----
    engine::Ref<engine::Text> troopNameText;
    engine::Ref<engine::Image> troopIcon;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> additionalDescriptionText;
    std::vector<engine::Ref<engine::GameObject>> draggetLevelView;  // the level pips
    engine::Ref<engine::GameObject> draggLevel;                     // the number badge
    engine::Ref<engine::Text> draggLevelText;
    engine::Ref<engine::Button> nextLevel;
    engine::Ref<engine::Button> previousButton;
    engine::Ref<TroopStatsUIInfo> healthInfo;
    engine::Ref<TroopStatsUIInfo> attackInfo;
    engine::Ref<TroopStatsUIInfo> defenseInfo;
    engine::Ref<TroopStatsUIInfo> attackSpeedInfo;
    engine::Ref<TroopStatsUIInfo> countInfo;

    // ---- state ----
    int maximumLevel = 0;
    int currentLevel = 0;
    SquadInfoPtr SelectedTroops;

    void OpenTroops(SquadInfoPtr type);
    void SetLevel(int level);
    void SwitchLevel(int step);
    // The highest level among the squads; 0 (and a log line) for none.
    int GetMaxFoundLevel(const std::vector<Squad>& squads) const;

  protected:
    void Construct() override;
    void Destroy() override;

  private:
    // The player's squads of the type: the inventory's first, then the field's cells.
    std::vector<Squad> OwnedSquads(const SquadInfoPtr& type) const;
};

}  // namespace Tovarin
