#include "scenes/main_offers.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/text/date_time.h"
#include "engine/text/time_span.h"
#include "meta/shop/bundle_changer.h"
#include "meta/shop/bundle_info_ui.h"
#include "meta/shop/bundle_time_switcher.h"
#include "meta/shop/bundles_manager.h"
#include "meta/shop/shop_manager.h"
#include "meta/shop/squad_offer_ui.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_shop.h"
#include "scenes/testing/main_game.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin::Scenes {
namespace {

using engine::DateTime;
using engine::TimeSpan;

const DateTime kStart(2027, 1, 5, 12, 0, 0, engine::DateTimeKind::Utc);
const char* const kKeys[] = {"LastRewardTime_SquadOffers", "BundleSwitchIndex_SquadOffers",
                             "SquadOffer_SquadOfferRare", "SquadOffer_SquadOfferEpic"};

// Takes the clock off the network and runs its tick listeners once at `now`; no frame moves it after.
void TickAt(DateTime now) {
    CloudTimeManager* clock = CloudTimeManager::Instance();
    ASSERT_NE(clock, nullptr);
    CloudTimeManager::Shared()->now = now;
    clock->IsLoaded = true;
    for (const TickListener& listener : std::vector<TickListener>(clock->onTickCallbacks))
        if (!listener.targetDestroyed()) listener();
}

// As after a time fetch: the switchers set their offers up and listen to the ticks.
void LoadTimeAt(MainGame& game, DateTime now) {
    CloudTimeManager* clock = CloudTimeManager::Instance();
    ASSERT_NE(clock, nullptr);
    clock->cloudTimeFormats.clear();
    clock->Reconnect();
    game.Step(2);
    CloudTimeManager::Shared()->now = now;
    clock->IsLoaded = true;
    clock->onLoadTimeData.Invoke();
}

BundleTimeSwitcher* Switcher() {
    for (BundleTimeSwitcher* switcher : engine::FindObjectsOfType<BundleTimeSwitcher>(true))
        if (switcher->switcherName == "SquadOffers") return switcher;
    return nullptr;
}

std::vector<std::string> OfferedTypes(const BundleTimeSwitcher& switcher) {
    std::vector<std::string> names;
    for (const auto& offer : switcher.squadOffers) {
        SquadOfferUI* target = offer.get();
        SquadInfoPtr squad = target ? target->OfferedSquad() : nullptr;
        names.push_back(squad ? squad->name() : "-");
    }
    return names;
}

DateTime StoredNext(MainGame& game) {
    DateTime time;
    EXPECT_TRUE(DateTime::TryParseRoundTrip(game.settings.GetString(kKeys[0]), time));
    return time;
}

// Right after a rotation a 25 h period shows one hour (days are not shown); a restart shows the same types
// and the same countdown; a long absence switches every offer exactly once, one period after that tick.
TEST(MainOffersTest, OffersRotateOnTheirTimerAndSurviveARestart) {
    std::map<std::string, std::string> stored;
    std::vector<std::string> before;
    DateTime rotated;
    {
        MainGame game;
        WaitFor(game, "HomePage");
        LoadTimeAt(game, kStart);
        BundleTimeSwitcher* switcher = Switcher();
        ASSERT_NE(switcher, nullptr);
        ASSERT_EQ(switcher->squadOffers.size(), 2u);
        // Due a moment ago, whatever the frames before did.
        switcher->switchBundleDate = kStart - TimeSpan::FromSeconds(1);
        game.settings.SetString(kKeys[0], switcher->switchBundleDate.ToString("O"));
        TickAt(kStart);
        EXPECT_EQ(StoredNext(game), kStart + TimeSpan(25, 0, 0));
        TickAt(kStart);
        EXPECT_EQ(switcher->timerText->text(), "New offers in: 01h:00m:00s");
        for (const auto& offer : switcher->squadOffers) {
            ASSERT_TRUE(offer->gameObject().activeSelf());
            ASSERT_NE(offer->OfferedSquad(), nullptr);
            EXPECT_EQ(offer->OfferedSquad()->rare, offer->bundleInfo->products.front().rare);
            EXPECT_EQ(offer->bundleInfo->products.front().squadInfo, offer->OfferedSquad())
                << "the bundle grants the type on show";
        }
        before = OfferedTypes(*switcher);
        rotated = StoredNext(game);
        for (const char* key : kKeys)
            stored[key] = game.settings.HasKey(key) ? game.settings.GetString(key) : "";
        stored[kKeys[1]] = std::to_string(game.settings.GetInt(kKeys[1]));
        stored[kKeys[2]] = std::to_string(game.settings.GetInt(kKeys[2]));
        stored[kKeys[3]] = std::to_string(game.settings.GetInt(kKeys[3]));
    }

    MainGame game(false);
    game.settings.SetString(kKeys[0], stored[kKeys[0]]);
    for (int k = 1; k < 4; ++k) game.settings.SetInt(kKeys[k], std::stoi(stored[kKeys[k]]));
    game.Start();
    WaitFor(game, "HomePage");
    const DateTime later = kStart + TimeSpan(2, 30, 0);
    LoadTimeAt(game, later);
    BundleTimeSwitcher* switcher = Switcher();
    ASSERT_NE(switcher, nullptr);
    TickAt(later);
    EXPECT_EQ(OfferedTypes(*switcher), before);
    EXPECT_EQ(switcher->timerText->text(), "New offers in: 22h:30m:00s");
    EXPECT_EQ(StoredNext(game), rotated);

    // Ten periods away: one switch, each offer to another type, the counter one further.
    const int counter = switcher->currentBundleIndex;
    const DateTime back = kStart + TimeSpan(250, 0, 0);
    TickAt(back);
    const std::vector<std::string> after = OfferedTypes(*switcher);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); ++k) EXPECT_NE(after[k], before[k]) << k;
    EXPECT_EQ(switcher->currentBundleIndex, (counter + 1) % 2);
    EXPECT_EQ(StoredNext(game), back + TimeSpan(25, 0, 0));
    TickAt(back);
    EXPECT_EQ(OfferedTypes(*switcher), after) << "the passed time switched once";
}

// An offer with one candidate keeps it when the timer runs out; with none it hides; a stored index
// outside the candidates is drawn again and stored.
TEST(MainOffersTest, FewCandidatesNeitherHangNorCrash) {
    MainGame game;
    WaitFor(game, "HomePage");
    ArmyManager* army = ArmyManager::Instance();
    ASSERT_NE(army, nullptr);
    BundleTimeSwitcher* switcher = Switcher();
    ASSERT_NE(switcher, nullptr);
    SquadOfferUI* rare = switcher->squadOffers[0].get();
    SquadOfferUI* epic = switcher->squadOffers[1].get();
    ASSERT_EQ(rare->bundleInfo->products.front().rare, 1);
    ASSERT_EQ(epic->bundleInfo->products.front().rare, 2);
    // Keep one troop type of rarity 1 and none of rarity 2.
    std::vector<SquadInfoPtr> kept;
    bool rareKept = false;
    for (const SquadInfoPtr& squad : army->squadInfos) {
        if (squad->rare == 2) continue;
        if (squad->rare == 1 && rareKept) continue;
        rareKept = rareKept || squad->rare == 1;
        kept.push_back(squad);
    }
    army->squadInfos = kept;
    game.settings.SetInt(rare->IndexKey(), 7);

    LoadTimeAt(game, kStart);
    ASSERT_NE(rare->OfferedSquad(), nullptr);
    EXPECT_EQ(rare->currentSquadIndex, 0);
    EXPECT_EQ(game.settings.GetInt(rare->IndexKey()), 0) << "the bad index is replaced";
    EXPECT_FALSE(epic->gameObject().activeSelf());
    const SquadInfoPtr only = rare->OfferedSquad();
    TickAt(kStart);
    TickAt(kStart + TimeSpan(26, 0, 0));
    EXPECT_EQ(rare->OfferedSquad(), only);
    EXPECT_FALSE(epic->gameObject().activeSelf());
    EXPECT_EQ(StoredNext(game), kStart + TimeSpan(51, 0, 0));
}

BundleChanger* Changer() {
    auto found = engine::FindObjectsOfType<BundleChanger>(true);
    return found.empty() ? nullptr : found.front();
}

// With timesToChange 3 the tile sells the bonus bundle after the third purchase and the original again
// once the bonus is bought; the count survives in the stored setting.
TEST(MainOffersTest, TheChangerSwapsInItsBundleAfterThreePurchases) {
    MainGame game;
    WaitFor(game, "HomePage");
    PageButton("HomePage", kShopButton)->Click();
    WaitFor(game, kShopPage);
    BundleChanger* changer = Changer();
    ASSERT_NE(changer, nullptr);
    BundleInfoUI* tile = changer->bundleUI.get();
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(changer->timesToChange, 3);
    EXPECT_EQ(tile->currentBundle, changer->originalBundle);
    EXPECT_EQ(changer->timesLeftText->text(), "3 more for a bonus");
    const std::string shownName = tile->bundleNameText ? tile->bundleNameText->text() : "";
    BagAbility* wallet = MainGame::Wallet();
    ASSERT_NE(wallet, nullptr);
    ShopManager* shop = ShopManager::Instance();

    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(tile->currentBundle, changer->originalBundle);
        wallet->SoftCoin.SetValue(1000);
        shop->BuyProduct(tile->currentBundle);
        EXPECT_EQ(wallet->SoftCoin.Value(), 0) << "bought";
    }
    EXPECT_EQ(tile->currentBundle, changer->targetBundle);
    EXPECT_EQ(game.settings.GetInt(changer->LeftTimesKey()), 0);
    if (tile->bundleNameText) EXPECT_EQ(tile->bundleNameText->text(), shownName) << "the texts stay as built";

    wallet->SoftCoin.SetValue(1000);
    shop->BuyProduct(tile->currentBundle);
    EXPECT_EQ(changer->targetBundle->BoughtCount(), 1);
    EXPECT_EQ(tile->currentBundle, changer->originalBundle);
    EXPECT_EQ(game.settings.GetInt(changer->LeftTimesKey()), 2);
}

}  // namespace
}  // namespace Tovarin::Scenes
