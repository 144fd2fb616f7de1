/*
 * Checks the offers that are paid with rewarded videos, along with the no-ads toggle and the
 * restore button. The fixture gives each test its own settings store, data folder and player, and
 * fakes stand in for the video bridge, the interstitial reports and the road cells. MakeUnlock and
 * MakePopup wire a component while its object is inactive; the tests then click, pay, report or
 * step frames and read the resulting texts and states.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/game_state_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/settings_store.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "meta/shop/no_ads_shop_panel.h"
#include "meta/vip/i_vip_road_cell.h"
#include "meta/vip/master_button.h"
#include "meta/vip/no_ads_button.h"
#include "meta/vip/no_ads_popup.h"
#include "meta/vip/register_meta_vip_types.h"
#include "meta/vip/restore_purchases_button.h"
#include "meta/vip/un_lock_vip.h"

namespace Tovarin {
namespace {

// The bridge: the last request waits for the test to pay it (or to drop it, as a refusal would).
class FakeVideo : public engine::Behaviour, public IRewardedVideo {
  public:
    // A new request replaces an unpaid one, while `positions` keeps them all in order, so a test
    // can tell how many videos were asked for.
    void ShowReward(std::string_view position, std::function<void()> reward) override {
        positions.emplace_back(position);
        pending = std::move(reward);
    }
    // As the bridge does on "onReward": the count first, then the reward.
    void Pay() {
        auto& settings = engine::SettingsStore::Current();
        settings.SetInt(UnLockVip::kVipNumKey, settings.GetInt(UnLockVip::kVipNumKey, 0) + 1);
        // The reward is moved out and cleared before it runs, so a reward that asks for another
        // video can store its request without having it wiped. A second Pay with nothing pending
        // still raises the count.
        std::function<void()> reward = std::move(pending);
        pending = nullptr;
        if (reward) reward();
    }
    std::vector<std::string> positions;
    std::function<void()> pending;
};

class FakeReports : public engine::Behaviour, public IInterstitialReports {
  public:
    void AddInterstitialHandler(const void* key, std::function<void(bool)> handler) override {
        handlers[key] = std::move(handler);
    }
    void RemoveInterstitialHandler(const void* key) override { handlers.erase(key); }
    void Report(bool shown) {
        // Handlers run from a copy, because one that removes itself while being told would
        // otherwise change the map under the loop.
        auto copy = handlers;
        for (auto& [key, handler] : copy) handler(shown);
    }
    std::map<const void*, std::function<void(bool)>> handlers;
};

class Cell : public engine::Behaviour, public IVipRoadCell {
  public:
    void Refresh() override { ++refreshed; }
    int refreshed = 0;
};

class AdOffersTest : public ::testing::Test {
  protected:
    static constexpr float dt = 1.0f / 30;

    AdOffersTest() : settingsScope(settings) {
        RegisterMetaVipTypes();
        // Set before the player and the components exist, so whatever a test saves lands in the
        // temporary folder.
        engine::PersistentData::SetDataPath(temp.string());
        player = std::make_unique<engine::Player>();
        video = engine::GameObject::Create("Bridge")->AddComponent<FakeVideo>();
        noAds = std::make_shared<BundleInfo>();
        noAds->name = "NoAds";
    }
    ~AdOffersTest() override {
        // The player goes first, while the settings scope and the temporary folder, both members,
        // still exist for anything its teardown touches.
        player.reset();
        engine::PersistentData::SetDataPath("");
    }

    UnLockVip* MakeUnlock() {
        engine::GameObject* object = engine::GameObject::Create("Unlock");
        // Kept inactive while the fields are filled, so the component first becomes active with
        // its text, button, video and cell in place.
        object->SetActive(false);
        auto* unlock = object->AddComponent<UnLockVip>();
        unlock->desTest = engine::GameObject::Create("Text", object)->AddComponent<engine::Text>();
        unlock->button = object->AddComponent<engine::Button>();
        unlock->rewardedVideo = video;
        // Each call makes a new cell, and `cell` then points at the newest one only.
        cell = engine::GameObject::Create("Cell")->AddComponent<Cell>();
        unlock->viewList.push_back(cell);
        object->SetActive(true);
        player->Step(dt);
        return unlock;
    }

    NoAdsPopup* MakePopup() {
        engine::GameObject* object = engine::GameObject::Create("NoAdsPopup");
        // The popup is returned still inactive; a test that needs it showing activates it.
        object->SetActive(false);
        auto* popup = object->AddComponent<NoAdsPopup>();
        popup->bundle = noAds;
        popup->rewardedVideo = video;
        reports = engine::GameObject::Create("Reports")->AddComponent<FakeReports>();
        popup->interstitials = reports;
        popup->priceText = object->AddComponent<engine::Text>();
        // Set up with the screens while hidden.
        static_cast<IInitializableUI*>(popup)->Initialize();
        return popup;
    }

    engine::TempFolder temp{"tovarin-ad-offers"};
    engine::SettingsStore settings;
    // Declared after `settings` on purpose: members are destroyed in reverse order, so the scope
    // ends before the store it refers to.
    engine::SettingsStore::Scope settingsScope;
    std::unique_ptr<engine::Player> player;
    FakeVideo* video = nullptr;
    FakeReports* reports = nullptr;
    Cell* cell = nullptr;
    BundleInfoPtr noAds;
};

TEST_F(AdOffersTest, TheUnlockTextCountsTheVideos) {
    EXPECT_EQ(UnLockVip::UnlockText(0), " 观看0/5次即可广告解锁进阶之路");
    EXPECT_EQ(UnLockVip::UnlockText(4), " 观看4/5次即可广告解锁进阶之路");
}

// At four videos the unlock shows; the fifth paid video hides it and refreshes the road's cells.
TEST_F(AdOffersTest, TheFifthPaidVideoHidesTheUnlock) {
    struct Case {
        int stored;
        bool shown;
    };
    // Four is the last count that still shows the unlock and five the first that hides it; 0
    // stands for a player who has watched nothing.
    for (const Case& c : {Case{4, true}, Case{5, false}, Case{0, true}}) {
        settings.SetInt(UnLockVip::kVipNumKey, c.stored);
        UnLockVip* unlock = MakeUnlock();
        EXPECT_EQ(unlock->gameObject().activeSelf(), c.shown) << c.stored;
        EXPECT_EQ(unlock->desTest->text(), UnLockVip::UnlockText(c.stored));
    }
    settings.SetInt(UnLockVip::kVipNumKey, 4);
    UnLockVip* unlock = MakeUnlock();
    // The cell is compared with this baseline, so a refresh during setup does not count towards
    // the one the payment must cause.
    const int before = cell->refreshed;
    unlock->button->Click();
    ASSERT_EQ(video->positions, (std::vector<std::string>{""}));
    // Pay raises the stored count from 4 to 5 before it runs the reward, so the reward already
    // finds the limit reached.
    video->Pay();
    EXPECT_EQ(unlock->desTest->text(), UnLockVip::UnlockText(5));
    EXPECT_FALSE(unlock->gameObject().activeSelf());
    EXPECT_EQ(cell->refreshed, before + 1);
}

TEST_F(AdOffersTest, ARefusedVideoChangesNothing) {
    settings.SetInt(UnLockVip::kVipNumKey, 4);
    UnLockVip* unlock = MakeUnlock();
    unlock->button->Click();
    video->pending = nullptr;  // refused: no reward ever comes
    player->Step(dt);
    EXPECT_TRUE(unlock->gameObject().activeSelf());
    EXPECT_EQ(unlock->desTest->text(), UnLockVip::UnlockText(4));
}

TEST_F(AdOffersTest, TheUnlockLogsEachShowing) {
    // The sink has to exist before MakeUnlock, because the first showing happens in there. The
    // second comes from switching the object off and on, which makes two lines; hiding adds none.
    engine::CapturingLogSink sink;
    UnLockVip* unlock = MakeUnlock();
    unlock->gameObject().SetActive(false);
    unlock->gameObject().SetActive(true);
    const std::vector<std::string> texts = sink.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), UnLockVip::kShownLog), 2);
}

TEST_F(AdOffersTest, TheMasterButtonShowsTheStoredCountEveryFrame) {
    engine::GameObject* object = engine::GameObject::Create("Master");
    auto* master = object->AddComponent<MasterButton>();
    master->TextAd = object->AddComponent<engine::Text>();
    player->Step(dt);
    // Nothing is stored yet, so the count falls back to 0.
    EXPECT_EQ(master->TextAd->text(), "观看0/5次广告即可领取");
    settings.SetInt(MasterButton::kRewardNumKey, 3);
    // Nobody tells the button about the new count; the next frame alone has to bring it up.
    player->Step(dt);
    EXPECT_EQ(master->TextAd->text(), "观看3/5次广告即可领取");
}

TEST_F(AdOffersTest, TheFirstInterstitialWithoutNoAdsIsRememberedOnce) {
    NoAdsPopup* popup = MakePopup();
    EXPECT_FALSE(popup->saveData.hasShown);
    // A report of false is enough to set the mark and save it.
    reports->Report(false);
    EXPECT_TRUE(popup->saveData.hasShown);
    // The whole text is compared, so another saved field or different spacing would fail here too.
    EXPECT_EQ(engine::File::ReadAllText(temp.string() + "/NoAds.json").value_or(""), R"({"hasShown":true})");
    // The next start reads it back.
    popup->gameObject().SetActive(true);
    engine::Destroy(&popup->gameObject());
    player->Step(dt);
    // Checked before the second MakePopup, which points `reports` at a new fake. The destroyed
    // popup must have taken its own handler off by now.
    EXPECT_TRUE(reports->handlers.empty());
    EXPECT_TRUE(MakePopup()->saveData.hasShown);
}

TEST_F(AdOffersTest, AnOwnedNoAdsKeepsTheInterstitialUnreportedAndLocksTheAds) {
    auto* controller = engine::GameObject::Create("GameState")->AddComponent<GameStateController>();
    player->Step(dt);
    // One purchase counts as owning the bundle. It is stored before MakePopup because the ads must
    // be locked straight after setup, with no frame or report in between.
    settings.SetInt(noAds->BoughtCountKey(), 1);
    NoAdsPopup* popup = MakePopup();
    EXPECT_FALSE(controller->AdsAvailable());
    // Even a report of true leaves the mark unset once the bundle is owned.
    reports->Report(true);
    EXPECT_FALSE(popup->saveData.hasShown);
}

TEST_F(AdOffersTest, TheBuyButtonAsksAVideoAndThePriceReadsTheAdText) {
    NoAdsPopup* popup = MakePopup();
    popup->gameObject().SetActive(true);
    EXPECT_EQ(popup->priceText->text(), "广告获取");
    popup->BuyNoAds();
    // Buying only asks for a video at this point; nothing has been paid.
    EXPECT_EQ(video->positions, (std::vector<std::string>{""}));
}

TEST_F(AdOffersTest, TheShopEntryBuysThroughTheLiveOffer) {
    NoAdsPopup* popup = MakePopup();
    engine::GameObject* object = engine::GameObject::Create("ShopEntry");
    object->SetActive(false);
    auto* entry = object->AddComponent<UI::NoAdsShopPanel>();
    entry->buyButton = object->AddComponent<engine::Button>();
    object->SetActive(true);
    player->Step(dt);
    // The entry is never handed the popup; it finds the offer itself, even though the popup is
    // still inactive. The cast is needed to compare the same interface pointer.
    EXPECT_EQ(entry->Offer(), static_cast<INoAdsOffer*>(popup));
    entry->buyButton->Click();
    EXPECT_EQ(video->positions.size(), 1u);
}

TEST_F(AdOffersTest, TheNoAdsToggleStaysHiddenWithoutTheConfiguration) {
    engine::GameObject* object = engine::GameObject::Create("NoAdsButton");
    auto* button = object->AddComponent<NoAdsButton>();
    button->bundle = noAds;
    button->toggleObject = engine::GameObject::Create("Toggle", object);
    player->Step(dt);
    // The toggle is created active, so the component must have hidden it by the end of the first
    // frame.
    EXPECT_FALSE(button->toggleObject->activeSelf());
}

TEST_F(AdOffersTest, TheRestoreButtonHidesItselfAndLocksUntilDisabled) {
    engine::GameObject* object = engine::GameObject::Create("Restore");
    object->SetActive(false);
    auto* restore = object->AddComponent<RestorePurchasesButton>();
    restore->button = object->AddComponent<engine::Button>();
    object->SetActive(true);
    // The first activation ends with the component hiding its own object, so the object is
    // activated again below before the click.
    EXPECT_FALSE(object->activeSelf());
    static_cast<IInitializableUI*>(restore)->Initialize();
    object->SetActive(true);
    restore->button->Click();
    EXPECT_FALSE(restore->button->interactable());
    object->SetActive(false);
    // Disabling alone unlocks the button; the test waits for no answer to the restore.
    EXPECT_TRUE(restore->button->interactable());
}

}  // namespace
}  // namespace Tovarin
