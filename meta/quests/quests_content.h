#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/army/squad_info.h"
#include "battle/world/characters_group.h"
#include "engine/core/template.h"

namespace Tovarin {

// The daily quest templates as authored (content/quests/quests.json). Checked at load; the first fault
// throws engine::ContentError naming the file and field. Their order is the saves' index: append only.
//
// {"questsPerDay": 6,
//  "quests": [{"name": "WinLevels3",             // object name, unique; the description key when none
//              "description": "Quest_WinLevels", // optional localization key
//              "neededProgress": 3,              // at least 1
//              "moneyReward": 150,               // at least 0
//              "condition": "CompleteLevelQuest" // or UpgradeArmyQuest, OpenChestsRewardQuest,
//                                                // EarnChestRewardQuest, SlayArmyDailyQuest
//              "side": "Enemy", "squad": "Archer",  // SlayArmyDailyQuest only, both required
//              "lockedBy": "WinLevels1"}]}       // optional: offered once that quest was completed
struct QuestsContent {
    static constexpr const char* kFile = "quests.json";
    static constexpr const char* kConditions[] = {"CompleteLevelQuest", "UpgradeArmyQuest",
                                                  "OpenChestsRewardQuest", "EarnChestRewardQuest",
                                                  "SlayArmyDailyQuest"};

    struct Quest {
        std::string name;
        std::string description;
        int neededProgress = 1;
        int moneyReward = 0;
        std::string condition;
        std::string side;
        std::string squad;
        // Index of the locking template, -1 for none.
        int lockedBy = -1;
    };

    int questsPerDay = 6;
    std::vector<Quest> quests;

    // The army's sides and troop types, for kill quests; null for an unknown name.
    struct Army {
        std::function<CharactersGroupPtr(const std::string&)> side;
        std::function<std::shared_ptr<const SquadInfo>(const std::string&)> squad;
    };

    static std::filesystem::path DefaultFile();
    static QuestsContent LoadDefault();
    // `source` names the text in errors.
    static QuestsContent Parse(std::string_view text, const std::string& source);

    // One template per quest, in order. A kill quest naming a side or troop type the army lacks throws
    // engine::ContentError naming `source` and the field.
    std::vector<engine::Template> MakeTemplates(const Army& army, const std::string& source) const;
};

}  // namespace Tovarin
