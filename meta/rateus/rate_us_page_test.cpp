/*
 * Drives the rating prompt from the outside: a test sets the player's level and the time, makes
 * the page, announces the configuration, then ends a battle or raises the clock's event and looks
 * at the result. MakePage comes before the checks on the page, the panel and the menu button, as
 * it fills their pointers. State passes through data/rateUs.json, which tests read back or write
 * beforehand, and store openings are recorded in opened instead of launched.
 */
#include "meta/rateus/rate_us_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/url_opener.h"
#include "engine/storage/persistent_files.h"
#include "meta/battlefield/battlefield_test_fixture.h"
#include "meta/campaign/levels_manager.h"
#include "meta/rateus/rate_us_button.h"
#include "meta/rateus/register_meta_rateus_types.h"
#include "shell/testing/answered_sheets.h"

namespace Tovarin::battlefield_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// A moment in January 2027: Utc(5, 12) is noon on the 5th. The third argument is seconds, as
// minutes stay 0.
DateTime Utc(int day, int hour = 0, int second = 0) {
    return DateTime(2027, 1, day, hour, 0, second, DateTimeKind::Utc);
}

// Registered before the fixture's Player is made.
struct RateUsTypes {
    // Bases are constructed in the order they are listed, and RateUsTest lists this one before
    // BattlefieldFixture.
    RateUsTypes() {
        LifetimeManagement::RegisterLifetimeTypes();
        RegisterMetaRateUsTypes();
    }
};

// The prompt over the battlefield slice with the campaign, the clock, an end-battle button, the menu
// button and a recording store opener; the configuration is the test's to give.
class RateUsTest : private RateUsTypes, public BattlefieldFixture {
  protected:
    RateUsTest() {
        clock = engine::GameObject::Create("Clock")->AddComponent<CloudTimeManager>();
        Step(2);
        clock->IsLoaded = true;
        // SetNow goes through CloudTimeManager::Shared(), so the clock component has to exist by
        // now.
        SetNow(Utc(5, 12));
        engine::GameObject::Create("LevelsManager")->AddComponent<LevelsManager>();
        endObject = engine::GameObject::Create("Continue");
        endButton = endObject->AddComponent<EndBattleButton>();
        // Records the last argument, the address to open, and reports success.
        engine::Application::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        std::filesystem::create_directories(data.path + "/resources/Settings");
        std::ofstream(data.path + "/resources/Settings/application.json")
            << R"({"applicationIdentifier": "com.example.game"})";
        Step();
    }

    void SetNow(DateTime now) { CloudTimeManager::Shared()->now = now; }
    void SetLevel(int level) { ours.wallet->SetCurrentLevel(level); }

    // The page with its panel, set up with the screens, and the menu button.
    void MakePage() {
        engine::GameObject* object = engine::GameObject::Create("RateUsPage");
        object->SetActive(false);
        panel = object->AddComponent<UIPanel>();
        page = object->AddComponent<RateUsPage>();
        static_cast<IInitializableUI*>(page)->Initialize();
        // The file is read at the moment of the event, so the entry shows whether the save was
        // written before or after the announcement.
        page->Changed.Add([this](RateUsPage*) { events.push_back("Changed " + SaveText()); });
        engine::GameObject* buttonObject = engine::GameObject::Create("RateUsButton");
        menuButton = buttonObject->AddComponent<RateUsButton>();
        menuButton->button = buttonObject->AddComponent<engine::Button>();
        Step();
    }

    // The configuration service announced with one rate-us record.
    void Configure(const std::string& csv = "showDelaySeconds,minLevelToShow\n259200,4\n") {
        // The default record stands for a cool-down of three days (259200 = 3 × 86400 seconds) and
        // a minimum level of 4.
        auto* loader = engine::GameObject::Create("ConfigLoader")->AddComponent<ConfigLoader>();
        Step();
        testing::StartOnlineConfigs(*loader, csv);
        Step(3);
    }

    void EndBattle(bool won) {
        // Set before the event, because listeners get only the button and have to read the result
        // from it.
        endButton->isWin = won;
        endButton->EndBattleClicked.Invoke(endButton);
        Step();
    }

    bool PromptOpen() const { return panel->state == UIPanel::State::IsOpen; }
    bool ButtonShown() const { return menuButton->gameObject().activeSelf(); }
    std::string SaveText() const {
        return engine::File::ReadAllText(data.path + "/data/rateUs.json").value_or("<none>");
    }

    CloudTimeManager* clock = nullptr;
    engine::GameObject* endObject = nullptr;
    EndBattleButton* endButton = nullptr;
    UIPanel* panel = nullptr;
    RateUsPage* page = nullptr;
    RateUsButton* menuButton = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> events;
};

// Level 20 is far above the usual minimum of 4, so only the missing configuration can hold the
// prompt back.
TEST_F(RateUsTest, WithoutConfigurationThePromptIsInert) {
    SetLevel(20);
    MakePage();
    Step(5);
    EXPECT_FALSE(page->CanOpen());
    EXPECT_FALSE(page->HoldsAdLocker());
    EXPECT_TRUE(controller->AdsAvailable());
    EXPECT_FALSE(ButtonShown());
    EndBattle(true);
    page->TryOpen();
    Step();
    EXPECT_FALSE(PromptOpen());
    clock->onLoadTimeData.Invoke();
    EXPECT_TRUE(controller->AdsAvailable());
    EXPECT_EQ(SaveText(), "<none>");
}

TEST_F(RateUsTest, TheMinimumLevelItselfOpensThePrompt) {
    struct Case {
        int level;
        bool opens;
    };
    // Both cases share one page, made in the first pass. The refused level comes first, so no
    // opened prompt or saved cool-down reaches the second pass.
    for (const Case& c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.level);
        SetLevel(c.level);
        if (!page) {
            MakePage();
            Configure();
        }
        clock->onLoadTimeData.Invoke();
        EXPECT_EQ(page->CanOpen(), c.opens);
        // Only a prompt that may open holds back the ads.
        EXPECT_EQ(page->HoldsAdLocker(), c.opens);
        EXPECT_EQ(controller->AdsAvailable(), !c.opens);
        EndBattle(true);
        EXPECT_EQ(PromptOpen(), c.opens);
    }
}

TEST_F(RateUsTest, ALossNeverOpensItAndClosingCoolsItOff) {
    SetLevel(6);
    MakePage();
    Configure();
    EXPECT_TRUE(ButtonShown());
    EndBattle(false);
    EXPECT_FALSE(PromptOpen());
    EndBattle(true);
    ASSERT_TRUE(PromptOpen());
    ASSERT_TRUE(page->HoldsAdLocker());

    // Drops what was recorded during setup, so that only the events of closing are compared below.
    events.clear();
    // Read with no step before the click, since the stored time is compared exactly with this
    // moment plus the delay.
    const DateTime closedAt = CloudTimeManager::now();
    page->OnClickCloseWindow();
    Step(8);
    EXPECT_FALSE(PromptOpen());
    EXPECT_TRUE(controller->AdsAvailable());
    // The save is announced first, then written.
    EXPECT_EQ(events, (std::vector<std::string>{"Changed <none>"}));
    const DateTime next = closedAt.AddSeconds(259200);
    EXPECT_EQ(page->saveData.nextCloseShowTime, next);
    EXPECT_EQ(SaveText(), R"({"hasRatedGood":false,"nextCloseShowTime":")" + next.ToIsoString() + R"("})");
    // The cool-down holds back the prompt and its ad locker but not the menu button.
    EXPECT_TRUE(ButtonShown());

    SetNow(next);  // exactly T + 259200 s: not later
    EndBattle(true);
    EXPECT_FALSE(PromptOpen());
    // Set again because EndBattle steps the engine; the clock's event has to meet the exact
    // boundary too.
    SetNow(next);
    clock->onLoadTimeData.Invoke();
    EXPECT_TRUE(controller->AdsAvailable());
    // One second past the stored time is enough, so the comparison is strict.
    SetNow(next.AddSeconds(1));
    EndBattle(true);
    EXPECT_TRUE(PromptOpen());
    // A bad rating neither opens the store nor marks the player as having rated well.
    page->OnClickRateBad();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(page->saveData.hasRatedGood);
}

TEST_F(RateUsTest, AGoodRatingOpensTheStorePageOnceAndEndsThePrompt) {
    SetLevel(4);
    MakePage();
    Configure();
    EndBattle(true);
    ASSERT_TRUE(PromptOpen());
    page->OnClickRateGood();
    Step(8);
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.example.game"}));
    EXPECT_FALSE(page->CanOpen());
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(controller->AdsAvailable());
    EXPECT_NE(SaveText().find(R"("hasRatedGood":true)"), std::string::npos);

    // The 20th is well past three days from the 5th, so what still blocks the prompt is
    // hasRatedGood and not the cool-down.
    SetNow(Utc(20));
    clock->onLoadTimeData.Invoke();
    EndBattle(true);
    EXPECT_FALSE(PromptOpen());
    EXPECT_TRUE(controller->AdsAvailable());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(RateUsTest, TheStoredStateIsTakenUpAtStart) {
    std::filesystem::create_directories(data.path + "/data");
    // Written before MakePage, so the page finds it at start. The clock stands at noon on the 5th,
    // twelve hours short of the stored time.
    std::ofstream(data.path + "/data/rateUs.json")
        << R"({"hasRatedGood":false,"nextCloseShowTime":"2027-01-06T00:00:00Z"})";
    SetLevel(5);
    MakePage();
    Configure();
    // Cooling off until the 6th: no locker, no prompt; the button shows, time does not count for it.
    EXPECT_TRUE(ButtonShown());
    EXPECT_FALSE(page->HoldsAdLocker());
    EndBattle(true);
    EXPECT_FALSE(PromptOpen());
    // 01:00 on the 6th, one hour after the cool-down ends; the clock's event alone brings the
    // locker back.
    SetNow(Utc(6, 1));
    clock->onLoadTimeData.Invoke();
    EXPECT_TRUE(page->HoldsAdLocker());
}

TEST_F(RateUsTest, WithoutAnApplicationIdentifierNothingIsOpened) {
    engine::CapturingLogSink log;
    // Replaces the constructor's file with one whose identifier is a number, which must be refused
    // and logged, not turned into text.
    std::ofstream(data.path + "/resources/Settings/application.json") << R"({"applicationIdentifier": 3})";
    EXPECT_FALSE(RateUsPage::OpenURL());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains("Settings/application: applicationIdentifier: expected a non-empty text"));
}

}  // namespace
}  // namespace Tovarin::battlefield_test
