/*
 * Drives the card manager in a CardsWorld and checks what a player or the save would notice:
 * coins, purchase count, stored files, events, window calls and the open page. Many tests are
 * tables, with SCOPED_TRACE naming the failing row, and rows that change lasting state build a new
 * world each. Where the exact type matters, the candidates are narrowed until one outcome is left,
 * instead of seeding the random stream. Page changes are checked after a Step of the game.
 */
#include "meta/cards/cards_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/army/army_cell.h"
#include "meta/cards/cards_test_fixture.h"

namespace Tovarin::cards_test {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string ReadData(const TempDataFolder& data, const char* file) {
    return engine::File::ReadAllText(data.path + "/data" + file).value_or("<none>");
}

TEST(CardsManager, LadderPricesThenTheCardsOwnPriceClamped) {
    CardsWorld world;
    ASSERT_EQ(world.cards->cardPrices.size(), 50u);
    struct Case {
        int bought, idCard, price;
    };
    // With 50 bought the ladder is used up and the cards' own prices show: 20000 for id 0 and
    // 30000 for id 1. Id 7 is clamped down to the last card and id -3 up to the first.
    const std::vector<Case> cases = {
        {0, 0, 300},    {1, 0, 600},    {49, 0, 15000},  {50, 0, 20000},
        {50, 1, 30000}, {50, 7, 30000}, {50, -3, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bought) + " bought, card " + std::to_string(c.idCard));
        world.cards->boughtCardCount = c.bought;
        EXPECT_EQ(world.cards->GetPrice(c.idCard), c.price);
    }
}

TEST(CardsManager, LuckyRewardPerLadderPosition) {
    CardsWorld world;
    // The pairs sit on both sides of a rounding step. Position 11 gives 12 / 5 = 2.4 and so 2,
    // position 46 gives 9.4 and so 9, and position 47 gives 9.6 and so 10.
    const std::vector<std::pair<int, int>> cases = {{0, 1},  {1, 1},  {6, 1},   {7, 2},  {11, 2},
                                                    {12, 3}, {46, 9}, {47, 10}, {49, 10}};
    for (const auto& [position, gain] : cases) {
        SCOPED_TRACE(position);
        EXPECT_EQ(world.cards->luckyReward[static_cast<size_t>(position)], gain);
    }
}

// Each purchase charges exactly the price it was offered at and saves the new count with the coins.
TEST(CardsManager, BuyCardChargesTheLadderThenTheCardPriceAndSavesTheCount) {
    struct Case {
        const char* name;
        int bought, idCard, price;
    };
    // The second row takes the last ladder entry, 300 * 50 = 15000. The next one is the first to
    // pay a card's own price, and the last row reaches that same card through clamping.
    const std::vector<Case> cases = {
        {"first purchase", 0, 0, 300},
        {"fiftieth purchase", 49, 0, 15000},
        {"fifty-first purchase", 50, 1, 30000},
        {"card id past the end", 50, 9, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardsWorld world;
        world.cards->boughtCardCount = c.bought;
        // The 5 coins on top must be left over, which shows that exactly the price was taken.
        world.bag->SoftCoin.SetValue(c.price + 5);
        Squad squad = world.cards->BuyCard(c.idCard);
        // An assertion and not an expectation, because squadInfo is read further down.
        ASSERT_FALSE(squad.IsEmpty());
        EXPECT_EQ(world.bag->SoftCoin.Value(), 5);
        EXPECT_EQ(world.cards->boughtCardCount, c.bought + 1);
        // Read without a Step in between, so the write must have happened inside BuyCard. Count
        // and coins are looked for in the same file, as they must not be saved apart.
        std::string main = ReadData(world.data, "/main.json");
        EXPECT_TRUE(Contains(main, "\"cardsBoughtCount\":" + std::to_string(c.bought + 1))) << main;
        EXPECT_TRUE(Contains(main, "\"softCoin\":5")) << main;
        EXPECT_EQ(world.settings.GetInt("Squad_" + squad.squadInfo->name()), 1);
    }
}

TEST(CardsManager, BuyCardThatCannotBePaidOrDrawnChangesNothing) {
    struct Case {
        const char* name;
        int coins;
        bool typesFound, cardsListed;
        const char* log;
    };
    // The first row is one coin short of the first price, 300. The other two have coins enough and
    // lack something to draw.
    const std::vector<Case> cases = {
        {"too few coins", 299, true, true, nullptr},
        {"no found type", 1000, false, true,
         "BuyCard: no found troop type can be drawn; nothing was charged"},
        {"no card during the ladder", 1000, true, false,
         "BuyCard: there is no card to buy; nothing was charged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world, so it also catches messages from the setup and is destroyed
        // after it.
        engine::CapturingLogSink sink;
        CardsWorld world;
        if (!c.typesFound) world.game.manager->openSquads.clear();
        if (!c.cardsListed) world.cards->cards.clear();
        world.bag->SoftCoin.SetValue(c.coins);
        // Taken after the coins are set, so a save caused by that is already part of the text
        // compared later.
        std::string mainBefore = ReadData(world.data, "/main.json");
        // A value other than 0 shows both a wrong gain and a wrong reset.
        world.cards->luckyTimePercent = 40;

        EXPECT_TRUE(world.cards->BuyCard(0).IsEmpty());
        EXPECT_EQ(world.bag->SoftCoin.Value(), c.coins);
        EXPECT_EQ(world.cards->boughtCardCount, 0);
        EXPECT_EQ(world.cards->luckyTimePercent, 40);
        EXPECT_EQ(ReadData(world.data, "/main.json"), mainBefore);
        EXPECT_FALSE(world.game.ours.field->armyCells[0]->currentSquad.has_value());
        EXPECT_TRUE(world.game.ours.inventory->squads.empty());
        EXPECT_TRUE(world.window->calls.empty());
        // A row without a text makes no claim about the log.
        if (c.log) {
            EXPECT_TRUE(sink.Contains(c.log));
        }
    }
}

TEST(CardsManager, LuckyMeterFillsResetsAndOpensTheLuckyWindow) {
    struct Case {
        const char* name;
        int bought, meter, idCard;
        int expectedMeter;
        bool opens;
    };
    // With 6 bought the purchase raises the count to 7, where the gain is 2: 98 reaches 100 and 97
    // stops at 99. With 49 bought the count becomes 50, so the formula applies and card 1 gives
    // 15.
    const std::vector<Case> cases = {
        {"first purchase gains entry 1", 0, 0, 0, 1, false},
        {"98 plus 2 opens and drops the excess", 6, 98, 0, 0, true},
        {"97 plus 2 stays below", 6, 97, 0, 99, false},
        {"after the ladder the gain is id * 5 + 10", 49, 0, 1, 15, false},
        {"95 plus 15 opens and resets to 0", 49, 95, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardsWorld world;
        world.cards->boughtCardCount = c.bought;
        world.cards->luckyTimePercent = c.meter;
        // Covers the dearest row, which costs 15000, so no purchase here fails for lack of coins.
        world.bag->SoftCoin.SetValue(100000);
        ASSERT_FALSE(world.cards->BuyCard(c.idCard).IsEmpty());
        world.game.Step();
        EXPECT_EQ(world.cards->luckyTimePercent, c.expectedMeter);
        // The default of -1 tells a stored 0 from a key that was not written.
        EXPECT_EQ(world.settings.GetInt(CardsManager::kLuckyTimePercentKey, -1), c.expectedMeter);
        EXPECT_EQ(world.pages->GetCurrentStateName(), c.opens ? "LuckyTimePage" : "HomePage");
    }
}

TEST(CardsManager, BuyCardShowsTheSquadAloneAndTheNextPrice) {
    CardsWorld world;
    // With a single found type the draw has one possible result, so the window text can be
    // compared exactly.
    world.game.manager->openSquads = {world.game.archer};
    world.bag->SoftCoin.SetValue(300);
    world.cards->BuyCard(0);
    // One SetupGet shows that granting the squad does not open the window a second time. The next
    // price, 600, is shown although the purchase left no coins.
    EXPECT_EQ(world.window->calls, (std::vector<std::string>{"SetupGet Archer 0", "BuyAgain 600"}));
    EXPECT_EQ(world.continueButton->openPanelName, CardsManager::kLadderPage);
}

TEST(CardsManager, OneEmptyCellTakesTheFirstGrantAndTheInventoryTheNext) {
    CardsWorld world;
    // Leaves one free cell, so the second grant has to go to the inventory.
    world.FillField(1);
    std::vector<std::string> events;
    world.cards->AddedToCell.Add([&](CardsManager*, const Squad& squad, ArmyCell* cell) {
        events.push_back("cell " + squad.squadInfo->name() + " " + cell->gameObject().name());
    });
    world.cards->AddedToInventory.Add([&](CardsManager*, const Squad& squad, SquadInfoUI* tile) {
        // The suffix appears only if a tile was made and already holds the squad when the event is
        // raised.
        events.push_back("inventory " + squad.squadInfo->name() +
                         (tile && tile->squad == squad ? " tile" : ""));
    });
    world.cards->Added.Add(
        [&](CardsManager*, const Squad& squad) { events.push_back("added " + squad.squadInfo->name()); });

    // The levels differ so that the files show which squad went where: level 0 must be in the army
    // file and level 1 in the inventory file.
    world.cards->AddSquad(Squad(world.game.archer, 0));
    world.cards->AddSquad(Squad(world.game.archer, 1));
    world.game.Step();

    EXPECT_EQ(events, (std::vector<std::string>{"cell Archer Cell 6 6", "added Archer",
                                                "inventory Archer tile", "added Archer"}));
    EXPECT_TRUE(Contains(world.data.ReadArmyFile(), R"({"name":"Archer","level":0})"));
    ASSERT_EQ(world.game.ours.inventory->squads.size(), 1u);
    EXPECT_EQ(world.game.ours.inventory->squads[0], Squad(world.game.archer, 1));
    EXPECT_TRUE(Contains(ReadData(world.data, "/inventory.json"), R"({"name":"Archer","level":1})"));
    // One tile for two grants: the squad placed on the field made none.
    ASSERT_EQ(world.list->childCount(), 1u);
}

TEST(CardsManager, FirstTroopBoxGivesTheArcherOnceOnly) {
    CardsWorld world;
    world.game.swordsman->rare = 0;
    world.game.archer->rare = 1;  // the box card only ever rolls rarity 0
    // Since the archer's rarity cannot be rolled here, only the first-box rule can bring it out.
    // The two levels must reach the squads in order.
    std::vector<Squad> first =
        world.cards->GetSquadFromBox(CardType::Troops, 2, {0, 2}, "BattleSettingsPage", true);
    world.game.Step();
    EXPECT_EQ(first, (std::vector<Squad>{Squad(world.game.archer, 0), Squad(world.game.archer, 2)}));
    // The default of 1 makes a missing key fail, so the flag must really have been stored.
    EXPECT_EQ(world.settings.GetInt(CardsManager::kFirstTroopBoxKey, 1), 0);
    EXPECT_EQ(world.pages->GetCurrentStateName(), "NewCardPage");
    EXPECT_EQ(world.continueButton->openPanelName, "BattleSettingsPage");

    // With the flag cleared, the normal roll applies and rarity 0 leaves the swordsman.
    std::vector<Squad> second = world.cards->GetSquadFromBox(CardType::Troops, 1, {}, "HomePage", false);
    EXPECT_EQ(second, (std::vector<Squad>{Squad(world.game.swordsman, 0)}));
    EXPECT_EQ(world.window->calls,
              (std::vector<std::string>{"SetupGet Archer 0, Archer 2", "SetupGet Swordsman 0"}));
}

TEST(CardsManager, FirstTroopBoxWithoutAnArcherTypeDrawsAtRandom) {
    engine::CapturingLogSink sink;
    CardsWorld world;
    // The swordsman is the one type left, so the random draw that follows has a known result.
    world.game.manager->squadInfos = {world.game.swordsman};
    std::vector<Squad> squads = world.cards->GetSquadFromBox(CardType::Troops, 1, {}, "HomePage", true);
    EXPECT_EQ(squads, (std::vector<Squad>{Squad(world.game.swordsman, 0)}));
    EXPECT_TRUE(sink.Contains("GetSquadFromBox: no troop type is an archer; the first box draws at random"));
}

TEST(CardsManager, RarityRollFallsBackToTheNearestRarityThatHasTypes) {
    ArmyWorld game;
    auto typeOf = [](const char* name, int rare) {
        auto info = army_test::MakeType(name, {{4}});
        info->rare = rare;
        return SquadInfoPtr(info);
    };
    SquadInfoPtr common = typeOf("Common", 0), rare = typeOf("Rare", 1), legend = typeOf("Legend", 3);
    struct Case {
        const char* name;
        std::vector<int> chances;
        std::vector<SquadInfoPtr> candidates;
        SquadInfoPtr expected;
    };
    // A chance of 100 passes for any value above 0 and a chance of 0 for none, so the last 100 in
    // the list sets the roll. {100, 100, 0} rolls 1, although a type of rarity 3 is among the
    // candidates.
    const std::vector<Case> cases = {
        {"rolls 2, none of 2: falls to 1", {100, 100, 100}, {common, rare}, rare},
        {"rolls 2, only 0 exists", {100, 100, 100}, {common}, common},
        {"rolls 1 exactly", {100, 100, 0}, {common, rare, legend}, rare},
        {"rolls 0, only 3 exists: the nearest above", {100, 0, 0}, {legend}, legend},
        {"no candidate", {100}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The roll is static and takes its candidates as arguments, so no card manager is needed.
        // The last row must give null, not fail on an empty pool.
        EXPECT_EQ(CardsManager::RollSquadInfo(c.chances, c.candidates), c.expected);
    }
}

TEST(CardsManager, UpgradeOnlyHeroComesOutOnlyOnceFound) {
    engine::CapturingLogSink sink;
    CardsWorld world;
    world.cards->upgradeOnlyHeroes = {world.game.wizard};
    ShopProduct product;
    product.type = ShopProduct::Type::HeroCard;
    product.productCount = 1;
    product.productLevels = {0};

    // The wizard is upgrade-only and not yet found, so neither the box nor the product has a
    // candidate.
    EXPECT_FALSE(world.cards->CanGetSquadFromBox(CardType::Hero));
    EXPECT_FALSE(world.cards->CanGetSquadFromBox(CardType::Hero, product));
    // Opening the box despite the refusal must grant nothing and leave the roster uncalled.
    EXPECT_TRUE(world.cards->GetSquadFromBox(CardType::Hero, 1, {}, "HomePage", true).empty());
    EXPECT_TRUE(world.heroes->calls.empty());
    EXPECT_TRUE(sink.Contains("GetSquadFromBox: the box has no type to draw; nothing was granted"));

    // The same hero now counts as found and may be drawn; the list of upgrade-only heroes has not
    // changed.
    world.heroes->found = {"Wizard"};
    EXPECT_TRUE(world.cards->CanGetSquadFromBox(CardType::Hero));
    world.cards->GetSquadFromBox(CardType::Hero, 1, {}, "HomePage", true);
    world.cards->GetSquadFromBox(CardType::Hero, product, "HomePage", true);
    // One call comes from the box and one from the product, so both paths hand heroes to the
    // roster and not to the army.
    EXPECT_EQ(world.heroes->calls, (std::vector<std::string>{"AddOrUpgrade Wizard", "AddOrUpgrade Wizard"}));
}

TEST(CardsManager, ProductsGrantTheirCardsAndUndrawableOnesAreToldBeforehand) {
    CardsWorld world;
    world.game.swordsman->rare = 0;
    world.game.archer->rare = 2;
    ShopProduct random;
    random.type = ShopProduct::Type::TroopCard;
    random.productCount = 2;
    // The range 1 to 3 takes in the archer at 2 and leaves out the swordsman at 0, so both cards
    // must be archers.
    random.rare = 1;
    random.maxRare = 3;
    random.productLevels = {1, 4};
    ShopProduct fixed;
    fixed.type = ShopProduct::Type::TroopCard;
    fixed.squadInfo = world.game.swordsman;
    ShopProduct shortLevels = random;
    // One level for two cards, so the product could not be granted in full.
    shortLevels.productLevels = {1};
    ShopProduct emptyRange = random;
    // The range shrinks to 3 alone, and the archer at 2 falls out of it.
    emptyRange.rare = 3;

    struct Case {
        const char* name;
        // A reference, so the products above must live as long as the table.
        const ShopProduct& product;
        bool can;
    };
    const std::vector<Case> checks = {{"random in range", random, true},
                                      {"fixed type", fixed, true},
                                      {"too few levels", shortLevels, false},
                                      {"no type in range", emptyRange, false}};
    for (const Case& c : checks) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(world.cards->CanGetSquadFromBox(CardType::Troops, c.product), c.can);
    }

    EXPECT_EQ(world.cards->GetSquadFromBox(CardType::Troops, random, "ShopPage", false),
              (std::vector<Squad>{Squad(world.game.archer, 1), Squad(world.game.archer, 4)}));
    EXPECT_EQ(world.cards->GetSquadFromBox(CardType::Troops, fixed, "ShopPage", false),
              (std::vector<Squad>{Squad(world.game.swordsman, 0)}));
    EXPECT_EQ(world.continueButton->openPanelName, "ShopPage");
    // The two archers took cells 0 and 1, so the fixed product lands in the third cell.
    EXPECT_EQ(world.game.ours.field->armyCells[2]->currentSquad, Squad(world.game.swordsman, 0));
}

TEST(CardsManager, CardShopButtonShowsThePriceDuringTheLadderOnly) {
    CardsWorld world;
    auto* info = engine::GameObject::Create("PriceInfo");
    auto* text = engine::GameObject::Create("PriceText")->AddComponent<engine::Text>();
    world.cards->priceInfo = info;
    world.cards->priceText = text;
    struct Case {
        int bought, coins;
        bool shown;
        std::string price;
        engine::Color color;
    };
    // The rows share one world and their order matters. Three bought makes the price 300 * 4 =
    // 1200, red with 300 coins. In the last row Refresh returns before it reaches the text, so
    // price and colour are still those of the row before.
    const std::vector<Case> cases = {{0, 300, true, "300", engine::Color::white},
                                     {3, 300, true, "1200", engine::Color::red},
                                     {50, 0, false, "1200", engine::Color::red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bought);
        world.cards->boughtCardCount = c.bought;
        world.bag->SoftCoin.SetValue(c.coins);
        // Setting boughtCardCount directly raises no event, so the view has to be refreshed by
        // hand.
        world.cards->Refresh();
        EXPECT_EQ(info->activeSelf(), c.shown);
        EXPECT_EQ(text->text(), c.price);
        EXPECT_EQ(text->color(), c.color);
    }
}

}  // namespace
}  // namespace Tovarin::cards_test
