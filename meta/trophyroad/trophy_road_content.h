#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/army/squad_info.h"

namespace engine {
class GameObject;
}

namespace Tovarin {

class TrophyRoadExperienceController;

// The trophy road as authored (content/trophyroad/trophy_road.json). Checked at load; the first fault
// throws engine::ContentError naming the file and field. The level order is the saves' index: append only.
//
// {"xpPerTroop": 5, "xpPerHero": 10,
//  "xpPerTroopUpgrade": [5, 10],          // entry n: reaching level n + 1; at least one entry
//  "xpPerHeroUpgrade": [10, 20],
//  "levels": [{"neededXP": 0,              // the first 0, then strictly rising
//              "common": {"softCoins": 500}, "vip": {"hardCoins": 5}}]}
// A reward holds any of softCoins, hardCoins, troopsChests, heroChests (at least 0) and "hero" with
// "heroesCount" (both or neither), and grants something.
struct TrophyRoadContent {
    static constexpr const char* kFile = "trophy_road.json";
    static constexpr int kMaxAmount = 1000000;

    struct Reward {
        int softCoins = 0;
        int hardCoins = 0;
        int troopsChests = 0;
        int heroChests = 0;
        std::string hero;
        int heroesCount = 0;
    };
    struct Level {
        int neededXP = 0;
        Reward common;
        Reward vip;
    };

    int xpPerTroop = 5;
    int xpPerHero = 10;
    std::vector<int> xpPerTroopUpgrade;
    std::vector<int> xpPerHeroUpgrade;
    std::vector<Level> levels;

    static std::filesystem::path DefaultFile();
    static TrophyRoadContent LoadDefault();
    // `source` names the text in errors.
    static TrophyRoadContent Parse(std::string_view text, const std::string& source);

    // Hero types by name; null for an unknown one.
    using HeroLookup = std::function<SquadInfoPtr(const std::string&)>;
    // One level object per level under `road` (in order), each with its common and VIP reward. A hero
    // the army lacks throws engine::ContentError naming `source` and the field.
    void BuildLevels(engine::GameObject& road, const HeroLookup& heroes, const std::string& source) const;
    void Apply(TrophyRoadExperienceController& experience) const;
};

}  // namespace Tovarin
