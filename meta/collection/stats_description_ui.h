#pragma once

#include <string>

#include "battle/army/squad_info.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// The table of a hero's stats at every level, the row of its current level highlighted; a click on it
// closes it.
class StatsDescriptionUI : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr const char* kHealthKey = "Stat_Health_Name";
    static constexpr const char* kDefenseKey = "Stat_Defense_Name";
    static constexpr const char* kAttackKey = "Stat_Attack_Name";
    static constexpr const char* kSeparator = " / ";
    static constexpr const char* kHighlightOpen = "<color=#482812>";
    static constexpr const char* kHighlightClose = "</color>";

    engine::Ref<engine::Text> healthTitle;
    engine::Ref<engine::Text> healthStats;
    engine::Ref<engine::Text> defenseTitle;
    engine::Ref<engine::Text> defenseStats;
    engine::Ref<engine::Text> damageTitle;
    engine::Ref<engine::Text> damageStats;
    engine::Ref<engine::Button> button;  // found on this object when not set

    void Open(const SquadInfoPtr& hero);
    void Close();

    // The values of stat indices 0 .. modifier count joined by " / ", the index the stored level
    // fights at (level - 1) highlighted; `pick` reads one stat.
    static std::string StatRow(const SquadInfo& hero, int storedLevel, int (*pick)(const UnitStats&));

  protected:
    void Construct() override;
};

}  // namespace Tovarin
