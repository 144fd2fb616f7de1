#include "scenes/main_loot_boxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/android/java_proxy.h"
#include "engine/android/stand_in_sdk.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "meta/cards/new_cards_window.h"
#include "meta/editor/squad_card_ui_info.h"
#include "meta/lootbox/loot_box.h"
#include "meta/lootbox/loot_box_panel.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "scenes/main_pointer.h"
#include "scenes/main_reward_windows.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin::Scenes {
namespace {

using engine::DateTime;
using engine::TimeSpan;

const DateTime kStart(2027, 1, 5, 12, 0, 0, engine::DateTimeKind::Utc);

LootBox* Box(const char* name) {
    engine::Button* button = PageButton("HomePage", name);
    return button ? button->gameObject().GetComponent<LootBox>() : nullptr;
}

// A finger's tap where the button shows on the screen.
void TapAt(MainGame& game, const char* page, const char* name) {
    engine::Button* button = PageButton(page, name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << name;
    PointerGesture tap =
        PointerGesture::Tap(ScreenPointOf(*engine::RectTransform::Ensure(button->gameObject())));
    while (tap.Feed()) game.Step();
    game.Step();
}

DateTime StoredTime(MainGame& game, const LootBox& box) {
    DateTime time;
    EXPECT_TRUE(DateTime::TryParseRoundTrip(game.settings.GetString(box.StoredTimeKey()), time));
    return time;
}

bool ShortageShown() {
    NotEnoughtCurrencyWindow* window = NotEnoughtCurrencyWindow::Instance();
    return window && window->panel && window->panel->gameObject().activeInHierarchy();
}

// The troop box shows with the wallet's stock; when due a tap opens one box into the card window and
// restarts the wait; while it waits a tap opens the panel, whose gem button asks for the missing gems
// when they do not cover the price and otherwise opens the last box at once, which hides the button.
TEST(MainLootBoxesTest, TheTroopBoxOpensWhenDueAndForGemsThroughThePanel) {
    MainGame game;
    WaitFor(game, "HomePage");
    HoldCloudClock(game, kStart);
    BagAbility* wallet = MainGame::Wallet();
    LootBox* box = Box(kTroopBoxButton);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->gameObject().activeSelf()) << "a new game has no troop box";
    wallet->SetSimpleBoxCount(2);
    ASSERT_TRUE(box->gameObject().activeInHierarchy());
    EXPECT_EQ(box->boxesCount->text(), "2");
    game.Step(2);
    ASSERT_TRUE(box->isAvailable);

    TapAt(game, "HomePage", kTroopBoxButton);
    const DateTime opened = CloudClockNow();
    WaitFor(game, kNewCardsPage);
    EXPECT_EQ(wallet->SimpleBoxCount(), 1);
    NewCardsWindow* window = engine::FindObjectOfType<NewCardsWindow>(true);
    ASSERT_EQ(window->squadCardUIInfos.size(), 1u);
    EXPECT_FALSE(window->squadCardUIInfos.front()->currentSquad.squadInfo->IsHero());
    EXPECT_LE(StoredTime(game, *box) - opened, TimeSpan(3, 0, 0));
    EXPECT_GE(StoredTime(game, *box) - opened, TimeSpan(2, 59, 59));
    game.Step(30);
    PageButton(kNewCardsPage, kNewCardsClaimButton)->Click();
    WaitFor(game, "HomePage");

    TapAt(game, "HomePage", kTroopBoxButton);
    WaitFor(game, kLootBoxPanelPage);
    LootBoxPanel* panel = box->lootBoxPanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->targetBox.get(), box);
    EXPECT_EQ(box->openPrice, 299) << "3 hours less a few frames";
    EXPECT_EQ(panel->skipPrice->text(), "299");
    EXPECT_EQ(panel->timeLeft->text(), box->timeLeftText->text());
    EXPECT_TRUE(panel->rewardSkipButton->interactable());

    // 50 gems do not cover it: the shortage window asks for the rest and nothing changes.
    ASSERT_EQ(wallet->HardCoin.Value(), 50);
    const DateTime waitEnds = StoredTime(game, *box);
    TapAt(game, kLootBoxPanelPage, kLootBoxGemsButton);
    EXPECT_TRUE(ShortageShown());
    EXPECT_EQ(NotEnoughtCurrencyWindow::Instance()->targetCurrency, CurrencyType::Hard);
    EXPECT_EQ(NotEnoughtCurrencyWindow::Instance()->currencyValue, 299 - 50);
    EXPECT_EQ(wallet->HardCoin.Value(), 50);
    EXPECT_EQ(wallet->SimpleBoxCount(), 1);
    EXPECT_EQ(StoredTime(game, *box), waitEnds);
    NotEnoughtCurrencyWindow::Instance()->Close();
    game.Step(10);

    // With the gems a second tap, even in the same frame, pays once for the last box.
    wallet->HardCoin.SetValue(1000);
    const int price = box->openPrice;
    panel->buySkipButton->Click();
    panel->buySkipButton->Click();
    EXPECT_EQ(wallet->HardCoin.Value(), 1000 - price);
    EXPECT_EQ(wallet->SimpleBoxCount(), 0);
    EXPECT_FALSE(box->gameObject().activeSelf());
    WaitFor(game, kNewCardsPage);
}

// The panel's video takes an hour off the wait once the publisher's video has paid.
TEST(MainLootBoxesTest, ThePanelsVideoTakesAnHourOffTheWait) {
    MainGame game(false);
    game.settings.SetString(std::string(LootBox::kTimeKeyPrefix) + "TroopBox",
                            (kStart + TimeSpan(2, 30, 0)).ToString("O"));
    game.Start();
    auto sdk = std::dynamic_pointer_cast<engine::android::StandInSdk>(engine::android::JavaProxy::Current());
    ASSERT_NE(sdk, nullptr);
    WaitFor(game, "HomePage");
    HoldCloudClock(game, kStart);
    MainGame::Wallet()->SetSimpleBoxCount(1);
    LootBox* box = Box(kTroopBoxButton);
    game.Step(2);
    ASSERT_FALSE(box->isAvailable);
    TapAt(game, "HomePage", kTroopBoxButton);
    WaitFor(game, kLootBoxPanelPage);

    TapAt(game, kLootBoxPanelPage, kLootBoxVideoButton);
    EXPECT_EQ(sdk->CallCount("showRewardAd"), 1);
    EXPECT_EQ(StoredTime(game, *box), kStart + TimeSpan(2, 30, 0)) << "paid before the video ended";
    game.Step(static_cast<int>(engine::android::StandInSdk::kAnswerDelay / MainGame::kFrame) + 5);
    EXPECT_EQ(StoredTime(game, *box), kStart + TimeSpan(1, 30, 0));
    EXPECT_EQ(MainGame::Wallet()->SimpleBoxCount(), 1);

    // Back leaves the panel for the home page.
    TapAt(game, kLootBoxPanelPage, MainScreens::kBackButton);
    WaitFor(game, "HomePage");
}

}  // namespace
}  // namespace Tovarin::Scenes
