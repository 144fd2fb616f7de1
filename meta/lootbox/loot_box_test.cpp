#include "meta/lootbox/loot_box.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/localization/localization.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/lootbox/i_vip_status.h"
#include "meta/lootbox/loot_box_panel.h"
#include "meta/lootbox/register_meta_lootbox_types.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using LifetimeManagement::Lifetime;
using LifetimeManagement::LifetimeBehaviour;

class FakeVip : public LifetimeBehaviour, public IVipStatus {
  public:
    bool IsSubscribed() const override { return subscribed; }
    engine::Event<>& Subscribed() override { return subscribedEvent; }
    bool subscribed = false;
    engine::Event<> subscribedEvent;
};

// The ad facade: the last placed reward waits for the test to pay it.
class FakeAds : public engine::Behaviour, public IAdsFacade {
  public:
    void ShowFullReward(std::string_view) override {}
    void TryShowInterstitial(std::string_view) override {}
    void ShowPlacedReward(std::string_view placement, std::string_view position,
                          std::function<void()> reward) override {
        placements.push_back(std::string(placement) + " '" + std::string(position) + "'");
        pending = std::move(reward);
    }
    std::vector<std::string> placements;
    std::function<void()> pending;
};

const DateTime kNow(2027, 1, 5, 12, 0, 0, engine::DateTimeKind::Utc);

std::string Text(const engine::Ref<engine::Text>& text) {
    return text ? text->text() : "<none>";
}

std::string Translated(const char* key) {
    return engine::Localization::Instance().GetText(key);
}

// One box button on the held cloud clock: no time source, the time set by the test, ticks called by it.
class LootBoxTest : public ::testing::Test {
  protected:
    static constexpr float dt = 1.0f / 30;

    LootBoxTest() : settingsScope(settings) {
        RegisterMetaLootboxTypes();
        Lifetime::RegisterType<FakeVip, LifetimeBehaviour, IVipStatus>();
        player = std::make_unique<engine::Player>();
        clock = engine::GameObject::Create("Clock")->AddComponent<CloudTimeManager>();
        player->Step(dt);  // the fetch without a source fails
        player->Step(dt);
        clock->IsLoaded = true;
        CloudTimeManager::Shared()->now = kNow;
    }

    std::string Key() const { return std::string(LootBox::kTimeKeyPrefix) + "TroopBox"; }
    void Store(DateTime time) { settings.SetString(Key(), time.ToString("O")); }
    DateTime Stored() const {
        DateTime time;
        EXPECT_TRUE(DateTime::TryParseRoundTrip(settings.GetString(Key()), time))
            << settings.GetString(Key());
        return time;
    }

    // A troop box with the delay, shown with `stock` boxes, constructed and enabled.
    LootBox* MakeBox(int hours, int minutes, int stock = 1) {
        engine::GameObject* object = engine::GameObject::Create("TroopBox");
        object->SetActive(false);
        box = object->AddComponent<LootBox>();
        box->boxName = "TroopBox";
        box->openDelay[0] = static_cast<float>(hours);
        box->openDelay[1] = static_cast<float>(minutes);
        box->boxButton = object->AddComponent<engine::Button>();
        box->buttonImage = object->AddComponent<engine::Image>();
        box->avalible = "Open";
        box->notAalible = "Closed";
        box->boxNameText = engine::GameObject::Create("Title", object)->AddComponent<engine::Text>();
        box->timeLeftText = engine::GameObject::Create("TimeLeft", object)->AddComponent<engine::Text>();
        box->boxesCount = engine::GameObject::Create("Count", object)->AddComponent<engine::Text>();
        box->onOpen.Add([this] { ++opened; });
        // Shown, it wakes and listens to the clock; it ticks only when the test ticks.
        box->Show(stock);
        // As the screens set it up.
        static_cast<IInitializableUI*>(box)->Initialize();
        return box;
    }

    // The shared panel, open and set up for the box.
    LootBoxPanel* MakePanel() {
        engine::GameObject* object = engine::GameObject::Create("Panel");
        object->SetActive(false);
        panel = object->AddComponent<LootBoxPanel>();
        panel->timeLeft = engine::GameObject::Create("TimeLeft", object)->AddComponent<engine::Text>();
        panel->skipPrice = engine::GameObject::Create("Price", object)->AddComponent<engine::Text>();
        panel->rewardSkipButton = engine::GameObject::Create("Video", object)->AddComponent<engine::Button>();
        panel->buySkipButton = engine::GameObject::Create("Gems", object)->AddComponent<engine::Button>();
        ads = engine::GameObject::Create("Ads")->AddComponent<FakeAds>();
        panel->adsFacade = static_cast<IAdsFacade*>(ads);
        box->lootBoxPanel = panel;
        object->SetActive(true);
        box->OpenAdsRewardWindow();
        return panel;
    }

    void Tick(DateTime now) {
        CloudTimeManager::Shared()->now = now;
        for (const TickListener& listener : std::vector<TickListener>(clock->onTickCallbacks)) listener();
    }

    engine::SettingsStore settings;
    engine::SettingsStore::Scope settingsScope;
    std::unique_ptr<engine::Player> player;
    CloudTimeManager* clock = nullptr;
    LootBox* box = nullptr;
    LootBoxPanel* panel = nullptr;
    FakeAds* ads = nullptr;
    int opened = 0;
};

// On a fresh install the first tick stores now; the box can be opened from the next tick on, which tells
// its listeners once.
TEST_F(LootBoxTest, AFreshInstallsFirstTickStoresNowAndTheNextOneOpens) {
    MakeBox(3, 0);
    int became = 0;
    box->OnBecameAvailable.Add([&became] { ++became; });
    ASSERT_FALSE(settings.HasKey(Key()));
    Tick(kNow);
    EXPECT_EQ(Stored(), kNow);
    EXPECT_FALSE(box->isAvailable);
    EXPECT_EQ(Text(box->timeLeftText), "00:00:00");

    Tick(kNow.AddSeconds(0.1));
    EXPECT_TRUE(box->isAvailable);
    EXPECT_EQ(Text(box->timeLeftText), "");
    EXPECT_EQ(Text(box->boxNameText), Translated("Open_Button_Name"));
    EXPECT_EQ(box->buttonImage->sprite, "Open");
    Tick(kNow.AddSeconds(0.2));
    EXPECT_EQ(became, 1);

    box->CheckBox();
    box->OpenBox();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Stored(), kNow.AddSeconds(0.2).AddHours(3));
    EXPECT_FALSE(box->isAvailable);
    EXPECT_EQ(Text(box->timeLeftText), "03:00:00");
    EXPECT_EQ(Text(box->boxNameText), Translated("TroopBox_Name"));
}

// The gem price: remaining minutes x 100 / delay minutes x the delay's hours, in float, truncated; far
// stored times stay inside an int.
TEST_F(LootBoxTest, TheGemPriceShrinksWithTheWait) {
    struct Case {
        int hours;
        int minutes;
        bool vip;
        DateTime stored;
        int price;
    };
    const Case cases[] = {
        {3, 0, false, kNow + TimeSpan(0, 30, 0), 50},
        {4, 0, false, kNow + TimeSpan(2, 0, 0), 200},
        {4, 0, true, kNow + TimeSpan(1, 24, 0), 100},  // 2 h 48 min under VIP
        {3, 0, false, kNow - TimeSpan(1, 0, 0), -100},
        {5, 30, false, kNow + TimeSpan(1, 0, 0), 90},  // 60 x 100 / 330 x 5 = 90.9
        // The end of the calendar is billions of gems away: held at the largest float below 2^31.
        {3, 0, false, DateTime::MaxValue(), std::numeric_limits<int>::max() - 127},
    };
    FakeVip* vip = engine::GameObject::Create("Vip")->AddComponent<FakeVip>();
    player->Step(dt);
    for (const Case& c : cases) {
        vip->subscribed = c.vip;
        Store(c.stored);
        MakeBox(c.hours, c.minutes);
        Tick(kNow);
        EXPECT_EQ(box->openPrice, c.price) << c.hours << " h, " << c.stored.ToString("O");
        engine::Destroy(&box->gameObject());
        player->Step(dt);
    }
}

// A stored time that does not parse counts as none: the first tick replaces it with now.
TEST_F(LootBoxTest, AStoredTimeThatDoesNotParseCountsAsNone) {
    for (const char* stored : {"not a time", "2027-01-05", "2027-13-45T99:00:00.0000000Z"}) {
        settings.SetString(Key(), stored);
        MakeBox(3, 0);
        Tick(kNow);
        EXPECT_EQ(Stored(), kNow) << stored;
        engine::Destroy(&box->gameObject());
        player->Step(dt);
    }
}

// Three videos on a box with 2 h 30 min left make it due: the price falls to 0 or less, the panel's video
// button goes off and the panel says the box is available.
TEST_F(LootBoxTest, ThreeSkipVideosMakeTheBoxAvailable) {
    Store(kNow + TimeSpan(2, 30, 0));
    MakeBox(3, 0);
    Tick(kNow);
    MakePanel();
    EXPECT_TRUE(panel->rewardSkipButton->interactable());
    for (int video = 0; video < 3; ++video) {
        panel->rewardSkipButton->Click();
        ASSERT_TRUE(ads->pending) << video;
        std::exchange(ads->pending, nullptr)();
    }
    EXPECT_EQ(ads->placements, std::vector<std::string>(3, "skipLootBoxTime ''"));
    EXPECT_EQ(Stored(), kNow - TimeSpan(0, 30, 0));
    Tick(kNow);
    EXPECT_TRUE(box->isAvailable);
    EXPECT_LE(box->openPrice, 0);
    EXPECT_FALSE(panel->rewardSkipButton->interactable());
    EXPECT_EQ(Text(panel->timeLeft), Translated("Available_Name"));
    EXPECT_FALSE(panel->skipPrice->gameObject().activeSelf());
}

// Without a box in the stock a press neither opens one nor restarts the wait.
TEST_F(LootBoxTest, AnEmptyStockOpensNothing) {
    Store(kNow - TimeSpan(1, 0, 0));
    MakeBox(3, 0, 0);
    Tick(kNow);
    box->CheckBox();
    ASSERT_TRUE(box->boxAvailable);
    box->OpenBox();
    box->BuySkip();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Stored(), kNow - TimeSpan(1, 0, 0));
}

// Before the clock has a time the button is off and a press neither opens a box nor the panel.
TEST_F(LootBoxTest, WithoutACloudTimeNothingOpens) {
    clock->IsLoaded = false;
    MakeBox(3, 0);
    EXPECT_FALSE(box->boxButton->interactable());
    MakePanel();
    panel->targetBox.reset();
    box->OpenBox();
    box->BuySkip();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(settings.HasKey(Key()));
    EXPECT_EQ(panel->targetBox.get(), nullptr);
    Tick(kNow);
    EXPECT_FALSE(box->boxButton->interactable());
}

// Turning VIP on moves the stored time earlier by 30 percent of the delay; the shown countdown keeps the
// old time until the box is next set up.
TEST_F(LootBoxTest, VipMovesTheStoredTimeEarlier) {
    FakeVip* vip = engine::GameObject::Create("Vip")->AddComponent<FakeVip>();
    Store(kNow + TimeSpan(3, 0, 0));
    MakeBox(4, 0);
    player->Step(dt);
    vip->subscribed = true;
    vip->subscribedEvent.Invoke();
    EXPECT_EQ(Stored(), kNow + TimeSpan(3, 0, 0) - TimeSpan(1, 12, 0));
    EXPECT_EQ(box->openBoxDate, kNow + TimeSpan(3, 0, 0));
    EXPECT_EQ(box->GetAdTime(), TimeSpan(2, 48, 0));
}

}  // namespace
}  // namespace Tovarin
