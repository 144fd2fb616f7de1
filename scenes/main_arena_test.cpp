/*
 * Plays the arena through its screens as a player would: open it from the home page, press
 * buttons, step frames and look at what is shown. Start has to come first, because it lets the
 * service load its record and finds the page that the helpers and checks use. Open then goes from
 * the home page to the arena and can be repeated after a return. The checks read panels, labels
 * and rows, and ask the service about tries and the chosen opponent.
 */
#include "scenes/main_arena.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/text/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/arena/arena_challenge_page.h"
#include "meta/arena/arena_online_manager.h"
#include "meta/arena/arena_page.h"
#include "meta/arena/arena_user_view.h"
#include "meta/arena/enter_nickname_page.h"
#include "meta/arena/territory_page.h"
#include "meta/battlefield/army_setup_source.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/campaign/levels_manager.h"
#include "meta/shop/shop_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/clock/cloud_time_manager.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

const engine::DateTime kNow(2027, 1, 5, 12, 0, 0, engine::DateTimeKind::Utc);
// Longer than the simulated load of the ladder (at most 2 s) and the eleven frames that fill it.
constexpr int kLoadFrames = 100;

// A panel counts as open only when its own state says so and its object is active together with
// all its parents, so an open panel on a closed page gives false. An empty reference gives false
// too.
bool IsOpen(const engine::Ref<UIPanel>& panel) {
    return panel && panel->state == UIPanel::State::IsOpen && panel->gameObject().activeInHierarchy();
}

// Asks for the base type, so these tests do not depend on the simulated service behind it.
ArenaOnlineManager* Service() {
    return LifetimeManagement::Lifetime::GetCached<ArenaOnlineManager>();
}

// A new game on the home page with the clock held, so the arena's record loads, at a campaign level index.
class MainArenaTest : public ::testing::Test {
  protected:
    // The clock is set before the thirty frames because the service reads its record in them. The
    // page is still closed at the end, so it is searched for among inactive objects too.
    void Start(int level) {
        WaitFor(game, "HomePage");
        HoldCloudClock(game, kNow);
        CloudTimeManager::Shared()->currentState = CloudTimeManager::State::Initialized;
        game.Step(30);
        LevelsManager::Instance()->SetCurrentLevel(level);
        ASSERT_NE(Service(), nullptr);
        ASSERT_TRUE(Service()->HasRecord());
        page = engine::FindObjectOfType<ArenaPage>(true);
        ASSERT_NE(page, nullptr);
    }

    // Waits for the home page first, so it can follow directly on a press of the arena's back
    // button.
    void Open() {
        WaitFor(game, "HomePage");
        engine::Button* button = PageButton("HomePage", kArenaButton);
        ASSERT_NE(button, nullptr);
        button->Click();
        WaitFor(game, kArenaPage);
        game.Step(3);
    }

    // The page refers to the entry view as a panel; the component with the text field and the
    // button sits on the same object.
    EnterNicknamePage* Nickname() const {
        return page->enterNicknamePage->gameObject().GetComponent<EnterNicknamePage>();
    }

    void EnterName(const std::string& name) {
        EnterNicknamePage* entry = Nickname();
        ASSERT_TRUE(IsOpen(page->enterNicknamePage));
        // The text goes in before the click, as the button cannot be pressed while the field is
        // empty.
        entry->inputField->set_text(name);
        entry->okButton->Click();
        game.Step(2);
    }

    MainGame game;
    ArenaPage* page = nullptr;
};

// Index 29 is the last locked level. Even a player without a name is not asked for one here.
TEST_F(MainArenaTest, AtLevelIndex29TheArenaIsLockedAndAsksForNoName) {
    Start(29);
    Open();
    EXPECT_TRUE(page->lockedLevelPage->activeSelf());
    EXPECT_FALSE(IsOpen(page->enterNicknamePage));
    // The ladder still loads behind the lock.
    game.Step(kLoadFrames);
    EXPECT_TRUE(IsOpen(page->mainPanel));
    EXPECT_TRUE(page->lockedLevelPage->activeSelf());
}

// At level index 30 a newcomer is offered "Player" + position, may not take an empty name, and after the
// name the loading view gives way to the 100 rivals and the player's row far down the ladder.
TEST_F(MainArenaTest, AtLevelIndex30ANewcomerNamesThemselvesAndSeesTheLadder) {
    Start(30);
    // Read before the page opens, because the offered name is built from this place: 8200 gives
    // "Player8200".
    std::optional<ArenaUser> self = Service()->GetPlayerUser();
    ASSERT_TRUE(self);
    Open();
    EXPECT_FALSE(page->lockedLevelPage->activeSelf());
    ASSERT_TRUE(IsOpen(page->enterNicknamePage));
    EnterNicknamePage* entry = Nickname();
    EXPECT_EQ(entry->inputField->text(), "Player" + std::to_string(self->ratingPosition));
    entry->inputField->set_text("");
    // The button must react to the empty text at once; no frame is stepped in between.
    EXPECT_FALSE(entry->okButton->interactable());

    EnterName("Sam");
    EXPECT_TRUE(Service()->PlayerInitialized());
    EXPECT_FALSE(IsOpen(page->enterNicknamePage));
    EXPECT_TRUE(IsOpen(page->loadingPanel));
    EXPECT_FALSE(IsOpen(page->mainPanel));
    game.Step(kLoadFrames);
    EXPECT_FALSE(IsOpen(page->loadingPanel));
    ASSERT_TRUE(IsOpen(page->mainPanel));
    ASSERT_EQ(page->userViews.size(), 100u);
    for (size_t i = 0; i < page->userViews.size(); ++i) {
        const std::optional<ArenaUser>& rival = page->userViews[i]->GetUser();
        ASSERT_TRUE(rival) << i;
        EXPECT_EQ(rival->ratingPosition, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(page->userViews[0]->positionImage->sprite, page->userViews[0]->positionSprites[0]);
    ArenaUserView* mine = page->playerUserView.get();
    ASSERT_TRUE(mine->GetUser());
    EXPECT_EQ(mine->nicknameText->text(), "Sam");
    // A newcomer starts thousands of places down, far outside the hundred rows, so the player's
    // own row is filled separately.
    EXPECT_GE(mine->GetUser()->ratingPosition, 1000);
    EXPECT_EQ(mine->positionText->text(), std::to_string(mine->GetUser()->ratingPosition));
    EXPECT_EQ(mine->medalImage->sprite, mine->medalSprites[2]);
}

// Closing the page while it loads stops the loading; the next opening starts it again, once.
TEST_F(MainArenaTest, LeavingDuringTheLoadStopsItAndComingBackLoadsOnce) {
    Start(30);
    // With a name set in advance the page skips the nickname entry and goes straight to loading.
    Service()->SetNickname("Sam");
    Open();
    EXPECT_TRUE(page->Loading());
    engine::Button* back = PageButton(kArenaPage, MainScreens::kBackButton);
    ASSERT_NE(back, nullptr);
    back->Click();
    WaitFor(game, "HomePage");
    EXPECT_FALSE(page->Loading());
    EXPECT_FALSE(IsOpen(page->loadingPanel));
    Open();
    EXPECT_TRUE(page->Loading());
    game.Step(kLoadFrames);
    EXPECT_FALSE(page->Loading());
    EXPECT_TRUE(IsOpen(page->mainPanel));
}

// Two taps on a challenger while the challenge panel closes: one fight, one try; the arena is the enemy
// source and the fight's two steps lead to the setup page.
TEST_F(MainArenaTest, ADoubleTapOnAChallengerSpendsOneTryAndLeadsToTheSetupPage) {
    Start(30);
    Service()->SetNickname("Sam");
    Open();
    game.Step(kLoadFrames);
    ASSERT_TRUE(IsOpen(page->mainPanel));
    engine::Button* challenge = PageButton(kArenaPage, kArenaChallengeButton);
    ASSERT_NE(challenge, nullptr);
    challenge->Click();
    game.Step(2);
    ASSERT_TRUE(IsOpen(page->challengePanel));
    auto* challengers = engine::FindObjectOfType<ArenaChallengePage>(true);
    ASSERT_NE(challengers, nullptr);
    EXPECT_EQ(challengers->leftTriesText->text(), "Free challenges: 5/5");
    // Noon when the clock was held, a few seconds of frames ago: the refill is at midnight.
    EXPECT_EQ(challengers->refreshInText->text().rfind("New offers in: 11:59:", 0), 0u)
        << challengers->refreshInText->text();
    ASSERT_EQ(challengers->userViews.size(), 5u);
    ArenaUserView* row = challengers->userViews[0].get();
    ASSERT_TRUE(row->GetUser());
    // Copied before the clicks, to be compared with the opponent once the panel has begun to
    // close.
    const std::string rival = row->GetUser()->nickname;
    auto* free = row->dailyTryChallengeButton->GetComponent<engine::Button>();
    ASSERT_TRUE(row->dailyTryChallengeButton->activeSelf());
    EXPECT_FALSE(row->paidChallengeButton->activeSelf());
    free->Click();
    // No frame passes between the two clicks, so the second one arrives before the panel can
    // finish closing. A second fight would leave 3 tries instead of 4.
    free->Click();
    int left = 0;
    int total = 0;
    Service()->GetDailyTries(left, total);
    EXPECT_EQ(left, 4);
    EXPECT_EQ(total, 5);
    ASSERT_TRUE(Service()->GetEnemyUser());
    EXPECT_EQ(Service()->GetEnemyUser()->nickname, rival);
    ArmySetupSource* source = BattleManager::Instance()->EnemySetupSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Kind(), ArmySetupSourceKind::Arena);
    WaitFor(game, kArenaSearchPage);
    // The search view leads on to the setup page without another click, and by then the page no
    // longer counts as fighting.
    WaitFor(game, "BattleSettingsPage", 120);
    EXPECT_FALSE(page->Fighting());
}

// With the free tries spent the rows offer the paid challenge; without a gem a tap opens the shortage
// window and starts nothing.
TEST_F(MainArenaTest, WithoutTriesOrGemsAChallengeStartsNoFight) {
    Start(30);
    Service()->SetNickname("Sam");
    while (Service()->HasDailyTries()) Service()->TryUseDailyTry();
    // Spends the whole balance, so the test holds whatever number of gems a new game gives.
    MainGame::Wallet()->HardCoin.Spend(MainGame::Wallet()->HardCoin.Value());
    Open();
    game.Step(kLoadFrames);
    page->Challenge();
    game.Step(2);
    auto* challengers = engine::FindObjectOfType<ArenaChallengePage>(true);
    EXPECT_EQ(challengers->leftTriesText->text(), "Free challenges: 0/5");
    ArenaUserView* row = challengers->userViews[0].get();
    EXPECT_FALSE(row->dailyTryChallengeButton->activeSelf());
    ASSERT_TRUE(row->paidChallengeButton->activeSelf());
    row->paidChallengeButton->GetComponent<engine::Button>()->Click();
    // Checked right after the click: the refusal comes in the same call, with the shortage window
    // open for the one missing gem.
    EXPECT_FALSE(page->Fighting());
    NotEnoughtCurrencyWindow* shortage = ShopManager::Instance()->notEnoughtCurrency.get();
    ASSERT_NE(shortage, nullptr);
    EXPECT_EQ(shortage->panel->state, UIPanel::State::IsOpen);
    EXPECT_EQ(shortage->targetCurrency, CurrencyType::Hard);
    EXPECT_EQ(shortage->currencyValue, 1);
    EXPECT_FALSE(Service()->GetEnemyUser());
    // Gives a wrongly started fight time to leave the arena page.
    game.Step(30);
    EXPECT_EQ(CurrentPage(), kArenaPage);
}

TEST_F(MainArenaTest, TheTerritoryPageIsLockedBelowLevelIndex10) {
    for (int level : {9, 10}) {
        SCOPED_TRACE(level);
        // Both levels share one game: the second pass only raises the level, which also shows that
        // the lock is worked out again when the territory page is reopened.
        if (level == 9) Start(level);
        LevelsManager::Instance()->SetCurrentLevel(level);
        Service()->SetNickname("Sam");
        Open();
        game.Step(kLoadFrames);
        PageButton(kArenaPage, kTerritoryButton)->Click();
        WaitFor(game, kTerritoryPage);
        auto* territory = engine::FindObjectOfType<TerritoryPage>(true);
        ASSERT_NE(territory, nullptr);
        EXPECT_EQ(territory->lockWindow->activeSelf(), level < 10);
        PageButton(kTerritoryPage, MainScreens::kBackButton)->Click();
        WaitFor(game, kArenaPage);
        // Returns to the home page, where the next pass's Open begins.
        PageButton(kArenaPage, MainScreens::kBackButton)->Click();
    }
}

}  // namespace
}  // namespace Tovarin::Scenes
