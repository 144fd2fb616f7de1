/*
 * Plays the reward windows through the real main scene: a MainGame is started, buttons are tapped
 * on its pages, and the windows are then read back through their public fields. The shop and hero
 * box tests follow a card from the tap to its claim, the shortage tests check when the popup opens
 * and what its video pays, and one test checks the wiring of the coin view. Time moves only
 * through the game's steps, so a check after a tap has to step or wait first.
 */
#include "scenes/main_reward_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "meta/battlefield/result_page.h"
#include "meta/cards/card_flip.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/new_cards_window.h"
#include "meta/editor/squad_card_ui_info.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "meta/wallet/receive_coins_view.h"
#include "publisher/sdk/xanqo_sdk_manager.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin::Scenes {
namespace {

// The wiring test calls this right after the start, before a page is opened, so the search has to
// reach a window whose page is closed.
NewCardsWindow* Window() {
    return engine::FindObjectOfType<NewCardsWindow>(true);
}

// Also false when there is no window or panel at all, so a negative check alone does not prove
// that the popup exists.
bool ShortageShown() {
    NotEnoughtCurrencyWindow* window = NotEnoughtCurrencyWindow::Instance();
    return window && window->panel && window->panel->gameObject().activeInHierarchy();
}

// A failed ASSERT leaves only this helper and the calling test runs on, so a missing button is
// usually followed by a second failure in the caller.
void Tap(const char* page, const char* name) {
    engine::Button* button = PageButton(page, name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << name;
    button->Click();
}

TEST(MainRewardWindows, ABoughtCardShowsInTheWindowTurnsAndItsClaimReturnsToTheSetupPage) {
    MainGame game;
    OpenSetupPage(game);
    BagAbility* wallet = MainGame::Wallet();
    ASSERT_NE(wallet, nullptr);
    wallet->SoftCoin + 5000;
    Tap("BattleSettingsPage", MainScreens::kBuyCardButton);
    WaitFor(game, kNewCardsPage);

    NewCardsWindow* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->squadCardUIInfos.size(), 1u);
    SquadCardUIInfo* card = window->squadCardUIInfos.front().get();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->gameObject().activeInHierarchy());
    CardFlip* flip = card->gameObject().GetComponent<CardFlip>();
    ASSERT_NE(flip, nullptr);
    EXPECT_FALSE(flip->IsFlipped());
    game.Step(60);
    EXPECT_TRUE(flip->IsFlipped());
    EXPECT_FALSE(flip->cardBackIsActive);
    // The purchase offers the next one.
    EXPECT_TRUE(PageButton(kNewCardsPage, kBuyAgainButton)->gameObject().activeInHierarchy());

    Tap(kNewCardsPage, kNewCardsClaimButton);
    WaitFor(game, "BattleSettingsPage");
    // The claim has to empty the list and the count together, or the next grant would start with
    // this card still in the window.
    EXPECT_TRUE(window->squadCardUIInfos.empty());
    EXPECT_EQ(window->squadsCount, 0);
}

TEST(MainRewardWindows, TheNewGamesHeroBoxShowsItsHeroCard) {
    MainGame game;
    TapNewGameHeroBox(game);
    WaitFor(game, kNewCardsPage);
    NewCardsWindow* window = Window();
    ASSERT_EQ(window->squadCardUIInfos.size(), 1u);
    const Squad& shown = window->squadCardUIInfos.front()->currentSquad;
    ASSERT_NE(shown.squadInfo, nullptr);
    EXPECT_TRUE(shown.squadInfo->IsHero());
    EXPECT_FALSE(HeroesManager::Instance()->foundHeroes.empty());
    game.Step(30);
    Tap(kNewCardsPage, kNewCardsClaimButton);
    WaitFor(game, "HomePage");
}

TEST(MainRewardWindows, ACardThePlayerCannotPayOpensTheShortageVideo) {
    MainGame game;
    OpenSetupPage(game);
    BagAbility* wallet = MainGame::Wallet();
    wallet->SoftCoin.SetValue(0);
    // Taken before the tap, because the refused purchase is proved by an unchanged count.
    const int bought = CardsManager::Instance()->boughtCardCount;
    Tap("BattleSettingsPage", MainScreens::kBuyCardButton);
    game.Step(2);
    EXPECT_EQ(CurrentPage(), "BattleSettingsPage");
    EXPECT_EQ(CardsManager::Instance()->boughtCardCount, bought);
    ASSERT_TRUE(ShortageShown());
    NotEnoughtCurrencyWindow* window = NotEnoughtCurrencyWindow::Instance();
    // With 0 coins in the wallet, the price and the missing amount are the same number here.
    EXPECT_EQ(window->currencyValue, CardsManager::Instance()->GetPrice(0));

    // The publisher's bridge shows the video; the desktop stand-in pays it 3 s later.
    ASSERT_EQ(window->rewardedVideo.get(), static_cast<IRewardedVideo*>(XanqoSDKManager::Instance()));
    window->buyButton->Click();
    // At 30 steps to a second this stops 2 s after the click, and the next block stops at 4 s, so
    // the two checks stand on either side of the payment at 3 s.
    game.Step(2 * 30);
    EXPECT_EQ(wallet->SoftCoin.Value(), 0) << "paid before the video ended";
    game.Step(2 * 30);
    EXPECT_EQ(wallet->SoftCoin.Value(), NotEnoughtCurrencyWindow::kSoftReward);
    EXPECT_FALSE(ShortageShown());
    // Another 5 s, long enough for a second payment on the same delay to show.
    game.Step(5 * 30);
    EXPECT_EQ(wallet->SoftCoin.Value(), NotEnoughtCurrencyWindow::kSoftReward) << "paid twice";
}

TEST(MainRewardWindows, TheResultPageFliesItsCoinsThroughTheView) {
    MainGame game;
    ResultPage* page = engine::FindObjectOfType<ResultPage>(true);
    ASSERT_NE(page, nullptr);
    // Checked first, so that the comparisons below cannot pass by matching null with null.
    ASSERT_NE(ReceiveCoinsView::Instance(), nullptr);
    EXPECT_TRUE(page->receiveCoinsView.Is(ReceiveCoinsView::Instance()));
    EXPECT_TRUE(Window()->receiveCoinsView.Is(ReceiveCoinsView::Instance()));
}

TEST(MainRewardWindows, NoShortageOpensDuringABattle) {
    MainGame game;
    ASSERT_TRUE(StartCampaignWar(game));
    // Opens the popup directly instead of through a purchase, so the refusal has to come from the
    // window itself.
    NotEnoughtCurrencyWindow::Instance()->Open(CurrencyType::Soft, 100, false);
    game.Step(2);
    EXPECT_FALSE(ShortageShown());
}

}  // namespace
}  // namespace Tovarin::Scenes
