#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/content_reader.h"

#include "battle/army/squad_info.h"
#include "meta/cards/card.h"
#include "meta/cards/rare_info_manager.h"

namespace Tovarin {

class CardsManager;

// The authored card kinds, box cards, upgrade-only heroes and rarity display table
// (content/cards/cards.json). Everything is checked at load; the first fault throws engine::ContentError.
//
// {"cards": [{"type": "Troops", "level": 0, "price": 15000, "rareChance": [100, 30, 10, 2]}, ...],
//                                  // at least one; type "Troops" or "Hero"; level 0..99; price 0 or more;
//                                  // each chance 0..100, one per rarity at most
//  "simpleBoxCard": {...}, "heroBoxCard": {...},       // cards as above
//  "upgradeOnlyHeroes": ["Zeus"],  // hero type names, checked against the army content by Resolve
//  "rares": [{"name": "Common", "color": [1, 1, 1, 1], "cardBack": "CardBack_Common"}, ...]}
//                                  // at least one; entry i is rarity i
struct CardsContent {
    static constexpr const char* kFile = "cards.json";

    std::vector<Card> cards;
    Card simpleBoxCard;
    Card heroBoxCard;
    std::vector<std::string> upgradeOnlyHeroes;
    std::vector<RareInfoManager::Rare> rares;
    // What errors name: the file, or the source given to Parse.
    std::string source;

    // <content>/cards/cards.json
    static std::filesystem::path DefaultFile();
    static CardsContent LoadFile(const std::filesystem::path& file);
    static CardsContent LoadDefault();
    // `source` names the text in errors.
    static CardsContent Parse(std::string_view text, const std::string& source);

    // The upgrade-only heroes among the hero types; an unknown name throws engine::ContentError naming the
    // field.
    std::vector<SquadInfoPtr> ResolveUpgradeOnlyHeroes(const std::vector<SquadInfoPtr>& heroInfos) const;

    // Sets the manager's card kinds, box cards and upgrade-only heroes.
    void ApplyTo(CardsManager& manager, const std::vector<SquadInfoPtr>& heroInfos) const;
    void ApplyTo(RareInfoManager& manager) const;
};

}  // namespace Tovarin
