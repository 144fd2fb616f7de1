/*
 * Plays the card shop and the lucky-time page in a whole game, by clicking the pages' buttons and
 * reading the labels, wallet and managers that change. Each test starts its own MainGame, sets
 * money, meter or troop types directly on the managers, then goes on through the buttons. The
 * lucky-time tests share one path: the meter is put one short of full, one purchase fills it, and
 * the dealt cards are picked by position. Narrowing the troop types has to come before that
 * purchase, since the deal is drawn from them.
 */
#include "scenes/main_card_shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/localization/localization.h"
#include "engine/storage/persistent_files.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/cards_window.h"
#include "meta/cards/lucky_time_window.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "scenes/main_reward_windows.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/save/save_manager.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin::Scenes {
namespace {

CardsWindow* Shop() {
    return engine::FindObjectOfType<CardsWindow>(true);
}

LuckyTimeWindow* Lucky() {
    return engine::FindObjectOfType<LuckyTimeWindow>(true);
}

// A kind counts as visible only if its parents are active too, so the list is empty while the
// setup page is hidden. The names keep the order of cardsUIInfos.
std::vector<std::string> Visible(const CardsWindow& shop) {
    std::vector<std::string> names;
    for (const engine::Ref<CardUIInfo>& kind : shop.cardsUIInfos)
        if (kind && kind->gameObject().activeInHierarchy()) names.push_back(kind->gameObject().name());
    return names;
}

// Troop types of exactly this rarity are all lucky time may deal.
void DealOnly(int rare) {
    ArmyManager* army = ArmyManager::Instance();
    ASSERT_NE(army, nullptr);
    std::vector<SquadInfoPtr> kept;
    for (const SquadInfoPtr& type : army->squadInfos)
        if (type->rare == rare) kept.push_back(type);
    // Checked before the list is replaced: with no match the army keeps its full list and the
    // failure names the rarity asked for.
    ASSERT_FALSE(kept.empty()) << "no troop type of rarity " << rare;
    army->squadInfos = kept;
}

// One purchase with the meter one short of full, through the card-shop window's buy button.
void FillLuckyMeter(MainGame& game) {
    OpenSetupPage(game);
    CardsManager* cards = CardsManager::Instance();
    ASSERT_NE(cards, nullptr);
    cards->luckyTimePercent = CardsManager::kLuckyFull - 1;
    // The + changes the balance in place, so its unused result is no loss: on an emptied purse, +
    // 300 pays for one card of 300 and leaves 0.
    MainGame::Wallet()->SoftCoin + 5000;
    PageButton("BattleSettingsPage", MainScreens::kBuyCardButton)->Click();
    WaitFor(game, kLuckyTimePage);
}

// Reads the button's own active flag, which goes on once the free pick is used, and gives false
// when the window or its button is absent.
bool ContinueShown() {
    LuckyTimeWindow* window = Lucky();
    return window && window->uIPanelButton && window->uIPanelButton->gameObject().activeSelf();
}

// Clicks a dealt card by its position in squadCardUIInfos. The cast makes a negative id huge, so
// the one bound check catches it as well. The click is sent to a hidden card too, which lets a
// test try a taken card again.
void Pick(int id) {
    LuckyTimeWindow* window = Lucky();
    ASSERT_LT(static_cast<size_t>(id), window->squadCardUIInfos.size());
    window->squadCardUIInfos[static_cast<size_t>(id)]->gameObject().GetComponent<engine::Button>()->Click();
}

// An empty string means that no price is shown, as before the free pick. It differs from "0", the
// price shown for a card of rarity 0 once that pick is used.
std::string PriceShown(int id) {
    SquadCardUIInfo* card = Lucky()->squadCardUIInfos[static_cast<size_t>(id)].get();
    engine::Transform* price = card->transform().Find(LuckyTimeWindow::kPriceObjectName);
    if (!price || !price->gameObject().activeSelf()) return "";
    return price->gameObject().GetComponentInChildren<engine::Text>(true)->text();
}

TEST(MainCardShop, TheLadderOffersOnlyTheFirstKindAtTheLadderPriceAndAfterItEveryKind) {
    MainGame game;
    OpenSetupPage(game);
    CardsWindow* shop = Shop();
    ASSERT_NE(shop, nullptr);
    ASSERT_GE(shop->cardsUIInfos.size(), 2u);
    // Nothing has been bought yet, so the ladder still holds and one kind is on offer.
    EXPECT_EQ(Visible(*shop), std::vector<std::string>{std::string(kCardKindButton) + "0"});
    EXPECT_EQ(shop->price->text(), "300");

    CardsManager* cards = CardsManager::Instance();
    // The count is set directly to the ladder's end; leaving the page and opening it again lets
    // the strip take it up.
    cards->boughtCardCount = CardsManager::kLadderLength;
    PageButton("BattleSettingsPage", MainScreens::kBackButton)->Click();
    WaitFor(game, "HomePage");
    PageButton("HomePage", MainScreens::kPlayButton)->Click();
    WaitFor(game, "BattleSettingsPage");
    EXPECT_EQ(Visible(*shop).size(), shop->cardsUIInfos.size());
    shop->cardsUIInfos[1]->gameObject().GetComponent<engine::Button>()->Click();
    EXPECT_EQ(shop->previousCard, 1);
    EXPECT_EQ(shop->price->text(), std::to_string(cards->cards[1].price));
    // The scales get 15 steps to reach their final values before they are compared.
    game.Step(15);
    EXPECT_FLOAT_EQ(shop->cardsUIInfos[0]->transform().localScale().x, CardsWindow::kIdleScale);
    EXPECT_FLOAT_EQ(shop->cardsUIInfos[1]->transform().localScale().x, CardsWindow::kSelectedScale);

    // Shown again, the selected card keeps its size; past the ladder the claim returns to the strip.
    MainGame::Wallet()->SoftCoin + cards->cards[1].price;
    PageButton("BattleSettingsPage", MainScreens::kBuyCardButton)->Click();
    EXPECT_EQ(cards->boughtCardCount, CardsManager::kLadderLength + 1);
    WaitFor(game, kNewCardsPage);
    PageButton(kNewCardsPage, kNewCardsClaimButton)->Click();
    WaitFor(game, "BattleSettingsPage");
    game.Step(15);
    EXPECT_EQ(shop->previousCard, 1);
    EXPECT_FLOAT_EQ(shop->cardsUIInfos[1]->transform().localScale().x, CardsWindow::kSelectedScale);
}

TEST(MainCardShop, TheSelectedKindShowsItsChancesAndPriceColour) {
    MainGame game;
    CardsManager* cards = CardsManager::Instance();
    ASSERT_NE(cards, nullptr);
    // Set before the page opens, so that the strip is filled from these three chances.
    cards->cards[0].rareChance = {100, 30, 5};
    OpenSetupPage(game);
    CardsWindow* shop = Shop();
    ASSERT_GE(shop->rareText.size(), 3u);
    EXPECT_EQ(shop->rareText[0]->text(), "100%");
    EXPECT_EQ(shop->rareText[1]->text(), "30%");
    EXPECT_EQ(shop->rareText[2]->text(), "5%");
    // The starting balance is not fixed here, so the expected colour follows CanBuy.
    const bool affordable = cards->CanBuy(0);
    EXPECT_EQ(shop->price->color(), affordable ? engine::Color::white : engine::Color::red);
}

TEST(MainCardShop, TheBuyButtonBuysTheSelectedCardOrOpensTheCoinShortage) {
    MainGame game;
    OpenSetupPage(game);
    BagAbility* wallet = MainGame::Wallet();
    // Spending the whole balance leaves 0, so the shortage reported below is the full price: 300 -
    // 0 = 300.
    wallet->SoftCoin.Spend(wallet->SoftCoin.Value());
    CardsManager* cards = CardsManager::Instance();
    PageButton("BattleSettingsPage", MainScreens::kBuyCardButton)->Click();
    EXPECT_EQ(cards->boughtCardCount, 0);
    EXPECT_TRUE(NotEnoughtCurrencyWindow::Instance()->panel->gameObject().activeInHierarchy());
    EXPECT_EQ(NotEnoughtCurrencyWindow::Instance()->currencyValue, 300);

    wallet->SoftCoin + 300;
    PageButton("BattleSettingsPage", MainScreens::kBuyCardButton)->Click();
    EXPECT_EQ(cards->boughtCardCount, 1);
    EXPECT_EQ(wallet->SoftCoin.Value(), 0);
    WaitFor(game, kNewCardsPage);
}

TEST(MainCardShop, TheFirstLuckyPickIsFreeEvenForTheRarestThenTheOthersCostRarityTimes200Gems) {
    struct Case {
        int rare;
        int gems;
    };
    // Rarity 0 gives 0 × 200 = 0 gems and rarity 2 gives 2 × 200 = 400. Each case builds its own
    // game, since the first card uses up the free pick.
    for (const Case& c : {Case{0, 0}, Case{2, 400}}) {
        SCOPED_TRACE(c.rare);
        MainGame game;
        DealOnly(c.rare);
        FillLuckyMeter(game);
        LuckyTimeWindow* window = Lucky();
        ASSERT_EQ(window->squadCardUIInfos.size(), 3u);
        EXPECT_FALSE(ContinueShown());
        EXPECT_EQ(PriceShown(0), "");
        BagAbility* wallet = MainGame::Wallet();
        wallet->HardCoin + 1000;
        // Read after the top-up, so the checks below hold whatever balance the game starts with.
        const int gems = wallet->HardCoin.Value();

        Pick(0);
        EXPECT_EQ(wallet->HardCoin.Value(), gems);
        EXPECT_FALSE(window->squadCardUIInfos[0]->gameObject().activeSelf());
        EXPECT_TRUE(ContinueShown());
        EXPECT_EQ(PriceShown(1), std::to_string(c.gems));

        Pick(1);
        EXPECT_EQ(wallet->HardCoin.Value(), gems - c.gems);
        EXPECT_FALSE(window->squadCardUIInfos[1]->gameObject().activeSelf());
        // A taken card is not sold again.
        Pick(1);
        EXPECT_EQ(wallet->HardCoin.Value(), gems - c.gems);
    }
}

TEST(MainCardShop, AShortPurseOpensTheGemQuickBuyAndGrantsNothingAndTheDealWaitsForTheReturn) {
    MainGame game;
    DealOnly(2);
    FillLuckyMeter(game);
    Pick(0);
    BagAbility* wallet = MainGame::Wallet();
    wallet->HardCoin.Spend(wallet->HardCoin.Value());
    // One gem short of the price, 2 × 200 = 400.
    wallet->HardCoin + 399;
    CardsManager* cards = CardsManager::Instance();
    int granted = 0;
    // Counting starts after the free pick, so granted stays 0 until a paid card is handed over.
    auto counting = cards->Added.Add([&granted](CardsManager*, const Squad&) { ++granted; });
    LuckyTimeWindow* window = Lucky();
    // A copy, so that a new deal in the window would show up as a difference.
    const std::vector<Squad> deal = window->boxSquads;

    Pick(1);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(wallet->HardCoin.Value(), 399);
    WaitFor(game, kFastBuyPage);
    EXPECT_NE(engine::FindObjectOfType<FastBuyCurrencyWindow>(true)->title->text().find("Gems"),
              std::string::npos);

    // Back without a new fill: the same deal, the free pick already used.
    PageButton(kFastBuyPage, MainScreens::kBackButton)->Click();
    WaitFor(game, kLuckyTimePage);
    ASSERT_EQ(window->boxSquads.size(), deal.size());
    for (size_t i = 0; i < deal.size(); ++i) EXPECT_EQ(window->boxSquads[i].squadInfo, deal[i].squadInfo);
    EXPECT_FALSE(window->squadCardUIInfos[0]->gameObject().activeSelf());
    EXPECT_TRUE(window->squadCardUIInfos[1]->gameObject().activeSelf());
    EXPECT_TRUE(ContinueShown());
    // 399 + 1 = 400 is the exact price, so the paid pick goes through and leaves 0.
    wallet->HardCoin + 1;
    Pick(1);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(wallet->HardCoin.Value(), 0);
}

TEST(MainCardShop, TakingAllThreeLuckyCardsClosesTheWindowForTheBoughtCard) {
    MainGame game;
    DealOnly(1);
    FillLuckyMeter(game);
    // Two of the three picks are paid, at 1 × 200 gems each, so 1000 covers them and no quick-buy
    // page comes between.
    MainGame::Wallet()->HardCoin + 1000;
    Pick(0);
    Pick(1);
    // Past the screen lock, so the last pick's continue is heard.
    for (int i = 0; i < 10; ++i) game.Step();
    Pick(2);
    WaitFor(game, kNewCardsPage);
    EXPECT_EQ(CardsManager::Instance()->luckyTimePercent, 0);
}

TEST(MainCardShop, ALuckyCardOfANewTypeUnlocksItAndSavesTheArmy) {
    MainGame game;
    ArmyManager* army = ArmyManager::Instance();
    auto isOpen = [army](const SquadInfoPtr& type) {
        return std::find(army->openSquads.begin(), army->openSquads.end(), type) != army->openSquads.end();
    };
    SquadInfoPtr fresh;
    // There is no break, so the last locked type that is not a hero is the one kept.
    for (const SquadInfoPtr& type : army->squadInfos)
        if (!isOpen(type) && !type->IsHero()) fresh = type;
    ASSERT_NE(fresh, nullptr);
    // With one type left, the deal can hold nothing but the locked one.
    army->squadInfos = {fresh};
    FillLuckyMeter(game);
    Pick(0);
    EXPECT_TRUE(isOpen(fresh));
    // The file is read straight after the click, with no step between, so the save has to happen
    // within the pick. The name is sought with its quotes, so a longer name that contains it does
    // not match.
    std::ifstream file(engine::PersistentData::dataPath() + SaveManager::kArmyFile);
    std::stringstream saved;
    saved << file.rdbuf();
    EXPECT_NE(saved.str().find("\"" + fresh->name() + "\""), std::string::npos);
}

}  // namespace
}  // namespace Tovarin::Scenes
