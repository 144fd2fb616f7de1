/*
 * Tests the card content from both ends: the authored file must load and resolve, and small edits
 * to a valid text must fail with the exact message, field path included.
 */
#include "meta/cards/cards_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/army/squad_info.h"

namespace Tovarin {
namespace {

TEST(CardsContent, TheAuthoredFileLoadsAndResolvesItsHeroes) {
    CardsContent content = CardsContent::LoadDefault();
    ASSERT_FALSE(content.cards.empty());
    EXPECT_EQ(content.simpleBoxCard.type, CardType::Troops);
    EXPECT_EQ(content.heroBoxCard.type, CardType::Hero);
    EXPECT_EQ(content.rares.size(), 4u);
    std::vector<SquadInfoPtr> heroes;
    // These must cover each upgrade-only hero in the authored file; a name missing here makes the
    // resolve call throw and the test fail.
    for (const char* name : {"Wizard", "Zeus", "Necromancer"})
        heroes.push_back(std::make_shared<SquadInfo>(name));
    std::vector<SquadInfoPtr> upgradeOnly = content.ResolveUpgradeOnlyHeroes(heroes);
    EXPECT_EQ(upgradeOnly.size(), content.upgradeOnlyHeroes.size());
}

TEST(CardsContent, BrokenCopiesFailNamingTheField) {
    // The smallest valid text the cases start from. It must parse as it stands, or a case could
    // fail for a reason other than its own edit.
    const std::string good =
        R"({"cards": [{"type": "Troops", "level": 0, "price": 100, "rareChance": [100, 20]}],
      "simpleBoxCard": {"type": "Troops", "level": 0, "price": 0, "rareChance": [100]},
      "heroBoxCard": {"type": "Hero", "level": 0, "price": 0, "rareChance": [100]},
      "upgradeOnlyHeroes": [],
      "rares": [{"name": "Common", "color": [1, 1, 1, 1], "cardBack": "Back"}]})";
    ASSERT_NO_THROW(CardsContent::Parse(good, "cards.json"));
    // One edit: the first occurrence of from becomes to, and parsing must then give error.
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    };
    // Each from text has to hit the intended field first. The last case also removes the trailing
    // comma, so the text stays valid JSON and the fault is the missing member, not the syntax.
    const std::vector<Case> cases = {
        {"\"price\": 100", "\"price\": -1", "cards.json: cards[0].price: must be from 0 to 2147483647"},
        {"\"price\": 100", "\"price\": 0",
         "cards.json: cards[0].price: must be at least 1: the card is bought"},
        {"[100, 20]", "[100, 120]", "cards.json: cards[0].rareChance[1]: must be from 0 to 100"},
        {"\"type\": \"Hero\"", "\"type\": \"Troops\"", "cards.json: heroBoxCard.type: must be \"Hero\""},
        {"\"type\": \"Troops\", \"level\": 0, \"price\": 100",
         "\"type\": \"Troop\", \"level\": 0, \"price\": 100",
         "cards.json: cards[0].type: must be \"Troops\" or \"Hero\""},
        {"\"cardBack\": \"Back\"", "\"cardBack\": \"Back\", \"colour\": 1",
         "cards.json: rares[0].colour: unknown field"},
        {"[1, 1, 1, 1]", "[1, 1, 1]",
         "cards.json: rares[0].color: must be 4 numbers (red, green, blue, alpha)"},
        {"\"upgradeOnlyHeroes\": [],", "", "cards.json: upgradeOnlyHeroes: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::string text = good;
        size_t at = text.find(c.from);
        // Stops if the good text has changed and an edit no longer applies.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        try {
            CardsContent::Parse(text, "cards.json");
            // Reached only when Parse accepts the broken text.
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(CardsContent, AnUnknownUpgradeOnlyHeroIsNamed) {
    CardsContent content;
    // Set by hand because no Parse ran; the message checked below starts with it.
    content.source = "cards.json";
    content.upgradeOnlyHeroes = {"Nobody"};
    try {
        content.ResolveUpgradeOnlyHeroes({std::make_shared<SquadInfo>("Wizard")});
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_STREQ(e.what(), "cards.json: upgradeOnlyHeroes[0]: no hero type \"Nobody\"");
    }
}

}  // namespace
}  // namespace Tovarin
