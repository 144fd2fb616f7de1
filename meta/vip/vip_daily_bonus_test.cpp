/*
 * Exercises the VIP status, its daily bonus and the screens that show them, with real components
 * running on a clock the test sets and a temporary save folder. The bonus cases choose plans, save
 * text and time first and then call MakeUnit, since the unit takes its status from the plans as it
 * is constructed. Claims are judged by TryGetBonus and by the text left in the save file. The
 * panel cases fill an inactive object before activating it, so that its start-up callbacks find
 * their fields set.
 */
#include "meta/vip/vip_daily_bonus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/localization/localization.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/settings_store.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "meta/vip/daily_reset.h"
#include "meta/vip/register_meta_vip_types.h"
#include "meta/vip/vip_daily_bonus_panel.h"
#include "meta/vip/vip_subscription.h"
#include "meta/vip/vip_subscription_panel.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// The month and year are fixed at January 2027, so Utc(6, 0, 0) is midnight at the start of 6
// January. Anything in another month needs the full DateTime constructor.
DateTime Utc(int day, int hour, int minute, int second = 0) {
    return DateTime(2027, 1, day, hour, minute, second, DateTimeKind::Utc);
}

// A VIP unit over two plans with its daily bonus, a save folder of its own and the cloud clock held by
// the test.
class VipTest : public ::testing::Test {
  protected:
    static constexpr float dt = 1.0f / 30;

    VipTest() : settingsScope(settings) {
        RegisterMetaVipTypes();
        // Set before any unit exists, so that loading and saving the bonus happen in this test's
        // own folder and not in one shared with other tests.
        engine::PersistentData::SetDataPath(temp.string());
        player = std::make_unique<engine::Player>();
        clock = engine::GameObject::Create("Clock")->AddComponent<CloudTimeManager>();
        player->Step(dt);
        player->Step(dt);
        clock->IsLoaded = true;
        // Set after the two frames because running frames moves the clock on. Tests that choose no
        // time of their own start at noon on the 5th.
        SetNow(Utc(5, 12, 0));
        for (int i = 0; i < 2; ++i) plans.push_back(std::make_shared<Subscription>());
    }
    ~VipTest() override {
        // The player goes first, while the data path still names the temporary folder and the
        // members captured by the event handlers are still alive.
        player.reset();
        engine::PersistentData::SetDataPath("");
    }

    void SetNow(DateTime now) { CloudTimeManager::Shared()->now = now; }

    // The object stays inactive until the plans, the listeners and the child bonus are in place,
    // so the evaluation done during construction already sees them. The frame at the end moves the
    // clock slightly past the time given to SetNow, which matters to tests that compare exact
    // spans.
    VIPSubscription* MakeUnit() {
        engine::GameObject* object = engine::GameObject::Create("VIP");
        object->SetActive(false);
        vip = object->AddComponent<VIPSubscription>();
        vip->subscriptions = plans;
        vip->Subscribed().Add([this] { events.push_back("Subscribed"); });
        vip->Changed().Add([this](IVipSubscription*) { events.push_back("Changed"); });
        bonus = engine::GameObject::Create("Bonus", object)->AddComponent<VIPDailyBonus>();
        object->SetActive(true);
        player->Step(dt);
        return vip;
    }

    void WriteSave(const std::string& text) {
        // A fatal assertion needs a void function and leaves only this helper, so after a failed
        // write the calling test still runs on.
        ASSERT_TRUE(engine::File::WriteAllText(temp.string() + "/VIP_DailyBonus.json", text));
    }
    std::string SavedText() const {
        // A file that cannot be read gives a marker text that holds none of the searched
        // fragments, and the failure message then shows it.
        return engine::File::ReadAllText(temp.string() + "/VIP_DailyBonus.json").value_or("<none>");
    }

    engine::TempFolder temp{"tovarin-vip"};
    engine::SettingsStore settings;
    engine::SettingsStore::Scope settingsScope;
    std::unique_ptr<engine::Player> player;
    CloudTimeManager* clock = nullptr;
    // The unit receives a copy of this list, but the pointers in it are shared. Marking a plan
    // here therefore reaches the unit even after it was built.
    std::vector<SubscriptionPtr> plans;
    std::vector<std::string> events;
    VIPSubscription* vip = nullptr;
    VIPDailyBonus* bonus = nullptr;
};

// The result is strictly later than the given time. The last row crosses a year: 23:00 on 31
// December 2026 leads to midnight on 1 January 2027.
TEST(VipDailyResetTest, TheNextResetIsTheNextUtcMidnight) {
    const std::pair<DateTime, DateTime> cases[] = {
        {Utc(5, 23, 59, 59), Utc(6, 0, 0)},
        {Utc(6, 0, 0, 0), Utc(7, 0, 0)},  // at midnight exactly, the next one
        {Utc(5, 12, 0, 0), Utc(6, 0, 0)},
        {DateTime(2026, 12, 31, 23, 0, 0, DateTimeKind::Utc), Utc(1, 0, 0)},
    };
    for (const auto& [now, next] : cases)
        EXPECT_EQ(VipDailyReset::NextResetTime(now), next) << now.ToString("O");
}

TEST_F(VipTest, StatusFollowsThePlansAndSubscribedComesBeforeChanged) {
    MakeUnit();
    EXPECT_FALSE(vip->IsSubscribed());
    // Construction evaluates the plans once and has already recorded a Changed, so the list is
    // emptied to keep only what the next mark raises.
    events.clear();
    plans[1]->SetIsSubscribed(true);
    EXPECT_TRUE(vip->IsSubscribed());
    EXPECT_EQ(events, (std::vector<std::string>{"Subscribed", "Changed"}));
    events.clear();
    plans[0]->SetIsSubscribed(true);  // still VIP: re-evaluated, not subscribed again
    plans[0]->SetIsSubscribed(true);  // the same mark: no event at all
    EXPECT_EQ(events, (std::vector<std::string>{"Changed"}));
}

TEST_F(VipTest, WithoutVipNothingIsLoadedOrOffered) {
    // The stored bonus is marked as waiting and its refresh time is long past, so a unit that read
    // this file would have something to offer.
    WriteSave(R"({"refreshBonusTime":"2027-01-01T00:00:00Z","hasBonus":true})");
    MakeUnit();
    EXPECT_FALSE(bonus->HasBonus());
    // Starting at -1 shows that a refused claim writes 0 to both outputs and does not leave them
    // untouched.
    int soft = -1, hard = -1;
    EXPECT_FALSE(bonus->TryGetBonus(soft, hard));
    EXPECT_EQ(soft, 0);
    EXPECT_EQ(hard, 0);
}

// No save exists here, so the bonus comes from the subscription alone. The first claim pays 5000
// and 150, the second is refused and zeroes both outputs. Claimed at noon on the 5th, the file
// must hold a spent bonus and a refresh time at midnight of the 6th.
TEST_F(VipTest, ANewVipGetsABonusAtOnceAndClaimsItOnce) {
    plans[0]->SetIsSubscribed(true);
    MakeUnit();
    ASSERT_TRUE(bonus->HasBonus());
    int soft = 0, hard = 0;
    EXPECT_TRUE(bonus->TryGetBonus(soft, hard));
    EXPECT_EQ(soft, 5000);
    EXPECT_EQ(hard, 150);
    EXPECT_FALSE(bonus->TryGetBonus(soft, hard));
    EXPECT_EQ(soft, 0);
    EXPECT_EQ(hard, 0);
    EXPECT_NE(SavedText().find(R"("hasBonus":false)"), std::string::npos) << SavedText();
    EXPECT_NE(SavedText().find("2027-01-06T00:00:00"), std::string::npos) << SavedText();
}

// Claimed a minute before midnight, the next bonus waits for midnight to have passed.
TEST_F(VipTest, AClaimAt2359IsAvailableAgainOnceMidnightHasPassed) {
    plans[0]->SetIsSubscribed(true);
    SetNow(Utc(5, 23, 59));
    MakeUnit();
    int soft = 0, hard = 0;
    ASSERT_TRUE(bonus->TryGetBonus(soft, hard));
    struct Case {
        DateTime now;
        bool available;
    };
    const Case cases[] = {
        {Utc(5, 23, 59, 30), false},
        {Utc(6, 0, 0, 0), false},  // exactly the refresh time: not past yet
        {Utc(6, 0, 0, 1), true},
        {Utc(6, 0, 1, 0), true},
    };
    // No frame runs between the times, so HasBonus has to work out its answer from the clock when
    // asked and cannot rely on an update.
    for (const Case& c : cases) {
        SetNow(c.now);
        EXPECT_EQ(bonus->HasBonus(), c.available) << c.now.ToString("O");
    }
}

// The midnights of the 6th, 7th and 8th have passed, yet the first claim uses up everything. The
// next refresh is counted from the current time, 09:00 on the 8th, which gives the 9th. Counting
// on from the stored 6th would give the 7th and leave another bonus due at once.
TEST_F(VipTest, ThreeDaysAwayLeaveOneBonus) {
    plans[0]->SetIsSubscribed(true);
    // Claimed on the 5th: the next was due at the 6th's midnight; back on the 8th.
    WriteSave(R"({"refreshBonusTime":"2027-01-06T00:00:00Z","hasBonus":false})");
    SetNow(Utc(8, 9, 0));
    MakeUnit();
    int soft = 0, hard = 0;
    EXPECT_TRUE(bonus->TryGetBonus(soft, hard));
    EXPECT_FALSE(bonus->TryGetBonus(soft, hard));
    EXPECT_FALSE(bonus->HasBonus());
    EXPECT_NE(SavedText().find("2027-01-09T00:00:00"), std::string::npos) << SavedText();
}

TEST_F(VipTest, AClockBehindTheStoredTimeGivesNoBonus) {
    plans[0]->SetIsSubscribed(true);
    WriteSave(R"({"refreshBonusTime":"2027-01-06T00:00:00Z","hasBonus":false})");
    SetNow(Utc(5, 10, 0));
    MakeUnit();
    EXPECT_FALSE(bonus->HasBonus());
    // From 10:00 to midnight is 14 hours. The tolerance of 0.01 hours, or 36 seconds, covers the
    // frame that ran after the clock was set.
    EXPECT_NEAR(bonus->GetRefreshDelta().TotalHours(), 14.0, 0.01);
}

TEST_F(VipTest, TurningVipOnLoadsTheBonusAndRaisesItsStatus) {
    MakeUnit();
    int statuses = 0;
    bonus->StatusChanged.Add([&statuses](VIPDailyBonus*) { ++statuses; });
    plans[0]->SetIsSubscribed(true);
    // The number of raises is left open. What counts is that listeners hear of it during the mark
    // itself, with no frame run in between.
    EXPECT_GT(statuses, 0);
    EXPECT_TRUE(bonus->HasBonus());
}

TEST_F(VipTest, TheCountdownReadsTheLabelThenHoursMinutesSeconds) {
    plans[0]->SetIsSubscribed(true);
    SetNow(Utc(5, 21, 30));
    MakeUnit();
    int soft = 0, hard = 0;
    ASSERT_TRUE(bonus->TryGetBonus(soft, hard));
    SetNow(Utc(5, 21, 30));  // the frames moved the clock on
    const std::string label = engine::Localization::Instance().GetText("Arena_Refresh_In_Time");
    // From 21:30 to midnight is 2 hours 30 minutes, padded to two digits each. The label is looked
    // up the same way the panel does it, so the check does not depend on the wording of the
    // translation.
    EXPECT_EQ(VIPDailyBonusPanel::CountdownText(bonus->GetRefreshDelta()), label + ": 02:30:00");
}

TEST_F(VipTest, TheWeekPeriodIsPutInTheAccusative) {
    Subscription plan;
    plan.timePeriod = "неделя";  // a key without a text reads as itself
    EXPECT_EQ(VIPSubscriptionDescriptionPanel::PeriodText(plan), "неделю");
    plan.timePeriod = "месяц";
    EXPECT_EQ(VIPSubscriptionDescriptionPanel::PeriodText(plan), "месяц");
}

TEST_F(VipTest, TheDescriptionFillsItsParametersEachTimeItShowsAndItsButtonClosesIt) {
    engine::GameObject* object = engine::GameObject::Create("Description");
    object->SetActive(false);
    auto* panel = object->AddComponent<VIPSubscriptionDescriptionPanel>();
    auto* text = object->AddComponent<VIPLocalizedText>();
    text->key = "VIP_Description";
    text->text = object->AddComponent<engine::Text>();
    panel->localizes.push_back(text);
    panel->iapButton = object->AddComponent<engine::Button>();
    // The second round reuses the same panel, closed by the click of the first. Opening it enables
    // it again, and the new plan's price must replace the old one. The object has no UIPanel, so
    // opening and closing simply switch its active flag. No VIP unit exists either, and the click
    // must still close the panel.
    for (const char* price : {"$4.99", "$14.99"}) {
        auto plan = std::make_shared<Subscription>();
        plan->localizedPrice = price;
        plan->timePeriod = "VIP_Period_Week";
        plan->subscriptionTimePeriod = "VIP_TimePeriod_Week";
        panel->targetSubscription = plan;
        panel->Open();
        const std::string shown = text->text->text();
        EXPECT_NE(shown.find(std::string(price) + " a week"), std::string::npos) << shown;
        EXPECT_NE(shown.find("7 days"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Google Play"), std::string::npos) << shown;
        panel->iapButton->Click();
        EXPECT_FALSE(object->activeSelf());
    }
}

TEST_F(VipTest, TheVipPageShowsOnlyTheSubscribedPlansButton) {
    plans[1]->SetIsSubscribed(true);
    engine::GameObject* page = engine::GameObject::Create("Page");
    page->SetActive(false);
    auto* panel = page->AddComponent<VIPSubscriptionPanel>();
    panel->subscribeObject = engine::GameObject::Create("Subscribe", page);
    panel->subscribedObject = engine::GameObject::Create("Subscribed", page);
    std::vector<VIPSubscriptionButton*> buttons;
    for (const SubscriptionPtr& plan : plans) {
        auto* button = engine::GameObject::Create("Plan", page)->AddComponent<VIPSubscriptionButton>();
        button->subscription = plan;
        panel->subscriptionPlans.push_back(button);
        buttons.push_back(button);
    }
    page->SetActive(true);
    // Made after the page is active, so the page learns of the VIP status from the unit being
    // announced to it and not from anything it looked up at start.
    MakeUnit();
    player->Step(dt);
    EXPECT_FALSE(panel->subscribeObject->activeSelf());
    EXPECT_TRUE(panel->subscribedObject->activeSelf());
    EXPECT_FALSE(buttons[0]->gameObject().activeSelf());
    EXPECT_TRUE(buttons[1]->gameObject().activeSelf());
}

}  // namespace
}  // namespace Tovarin
