/*
 * Drives the arena page, its rows and the nickname page inside a running engine player, against a
 * fake service that counts what they ask of it. A tap on a row pays through the service and starts
 * a fight on the page, which then reports the opponent to the service, so payments and started
 * fights can be compared. Time moves only when a test steps the player.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/time/player.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/arena/arena_online_manager.h"
#include "meta/arena/arena_page.h"
#include "meta/arena/arena_user_view.h"
#include "meta/arena/enter_nickname_page.h"
#include "meta/arena/register_meta_arena_page_types.h"

namespace Tovarin {
namespace {

// An arena service that counts what the pages ask of it.
class CountingArena : public ArenaOnlineManager {
  public:
    // Tests set these two to choose which means of payment are left.
    int leftTries = 5;
    int hardCoins = 0;
    int triesSpent = 0;
    int coinsSpent = 0;
    // One entry per SetEnemy call, so the size is the number of fights started.
    std::vector<std::string> enemies;
    // Empty until SetNickname is called, which is also what makes PlayerInitialized true.
    std::optional<std::string> nickname;
    bool hasRecord = true;

    bool IsLoaded() override { return true; }
    void SetIsLoaded(bool) override {}
    std::vector<std::optional<Squad>> GetEnemySquadSetup() override { return {}; }
    std::vector<ArenaUser> GetArenaUsers() override { return {}; }
    std::vector<ArenaUser> GetChallengeUsers() override { return {}; }
    void SetEnemy(const ArenaUser& enemy) override { enemies.push_back(enemy.nickname); }
    std::optional<ArenaUser> GetEnemyUser() override { return std::nullopt; }
    SquadInfoPtr GetEnemyHero() override { return nullptr; }
    std::optional<ArenaUser> GetPlayerUser() override {
        if (!hasRecord) return std::nullopt;
        ArenaUser user;
        // The fallback name is what the nickname page is expected to offer a new player.
        user.nickname = nickname.value_or("Player8200");
        user.ratingPosition = 8200;
        return user;
    }
    bool PlayerInitialized() override { return nickname.has_value(); }
    void SetNickname(const std::string& value) override { nickname = value; }
    void AddPlayerRating(int) override {}
    void GetDailyTries(int& left, int& total) override {
        left = leftTries;
        total = 5;
    }
    bool HasDailyTries() override { return leftTries > 0; }
    bool HasHardcoinTries() override { return hardCoins > 0; }
    // A free try goes first and a coin only when none is left. With one of each, the first call
    // takes the try, the second the coin, and the third returns false.
    bool TryUseDailyTry() override {
        if (leftTries > 0) {
            --leftTries;
            ++triesSpent;
            return true;
        }
        if (hardCoins <= 0) return false;
        --hardCoins;
        ++coinsSpent;
        return true;
    }
    engine::TimeSpan GetDailyTriesRefreshTime() override { return engine::TimeSpan::FromHours(3); }
    bool HasRecord() const override { return hasRecord; }
};

class ArenaPagesTest : public ::testing::Test {
  protected:
    // Thirty steps make a second, so 90 frames are 3 seconds.
    static constexpr float dt = 1.0f / 30;

    ArenaPagesTest() {
        RegisterMetaArenaPageTypes();
        // Registered under ArenaOnlineManager, the type the page looks the service up by, so the
        // fake is found in place of a real one. This comes before the component is made.
        LifetimeManagement::Lifetime::RegisterType<CountingArena, ArenaOnlineManager>();
        player = std::make_unique<engine::Player>();
        arena = engine::GameObject::Create("Arena")->AddComponent<CountingArena>();
        player->Step(dt);
    }

    // A challenger row with every part, the way the challenge page's rows are made.
    ArenaUserView* MakeRow(bool withButtons) {
        engine::GameObject* row = engine::GameObject::Create("Row");
        // Inactive while its parts are attached, so the view becomes active with its references
        // already set.
        row->SetActive(false);
        auto* view = row->AddComponent<ArenaUserView>();
        view->positionSprites = {"P1", "P2", "P3"};
        view->avatarBorderSprites = {"B1", "B2", "B3", "B4"};
        view->medalSprites = {"Gold", "Silver", "Bronze"};
        auto part = [row](const char* name) { return engine::GameObject::Create(name, row); };
        view->positionImage = part("PositionImage")->AddComponent<engine::Image>();
        view->positionText = part("PositionText")->AddComponent<engine::Text>();
        view->avatarImage = part("Avatar")->AddComponent<engine::Image>();
        view->avatarBorderImage = part("Border")->AddComponent<engine::Image>();
        view->medalImage = part("Medal")->AddComponent<engine::Image>();
        view->nicknameText = part("Nickname")->AddComponent<engine::Text>();
        view->ratingText = part("Rating")->AddComponent<engine::Text>();
        view->armyRatingText = part("ArmyRating")->AddComponent<engine::Text>();
        // Without buttons the row only displays, which is enough for the picture and medal checks.
        if (withButtons) {
            engine::GameObject* free = part("Free");
            free->AddComponent<engine::Button>();
            engine::GameObject* paid = part("Paid");
            paid->AddComponent<engine::Button>();
            view->dailyTryChallengeButton = free;
            view->paidChallengeButton = paid;
        }
        row->SetActive(true);
        return view;
    }

    // No panel, template or row target is set. The page copes: opening or closing an empty panel
    // reference does nothing, and no ladder rows are made without a target. With no UIPanel on the
    // object the load is not started either, which leaves just the fight to test.
    ArenaPage* MakePage() {
        engine::GameObject* object = engine::GameObject::Create("ArenaPage");
        return object->AddComponent<ArenaPage>();
    }

    std::unique_ptr<engine::Player> player;
    // Not owned here; the component belongs to its game object.
    CountingArena* arena = nullptr;
};

TEST_F(ArenaPagesTest, RowsShowPodiumPicturesMedalsAndFramesByPosition) {
    struct Case {
        int position;
        const char* picture;  // nullptr: the number shows instead
        const char* medal;
        const char* border;
    };
    // The positions sit on both sides of each change: 3 and 4 for the picture and the last border,
    // 10 and 11 for gold to silver, 50 and 51 for silver to bronze.
    const Case cases[] = {
        {-1, nullptr, "Gold", "B1"},  // a challenger of the leader: no picture is looked up
        {0, nullptr, "Gold", "B1"},      {1, "P1", "Gold", "B1"},       {2, "P2", "Gold", "B2"},
        {3, "P3", "Gold", "B3"},         {4, nullptr, "Gold", "B4"},    {10, nullptr, "Gold", "B4"},
        {11, nullptr, "Silver", "B4"},   {50, nullptr, "Silver", "B4"}, {51, nullptr, "Bronze", "B4"},
        {9000, nullptr, "Bronze", "B4"},
    };
    // One row serves all cases, so a later user must undo what an earlier one switched on. Going
    // from 3 to 4, the picture has to disappear and the number come back.
    ArenaUserView* row = MakeRow(false);
    for (const Case& c : cases) {
        ArenaUser user;
        user.nickname = "Rival";
        user.ratingPosition = c.position;
        user.rating = 1234;
        user.armyRating = 567;
        row->SetUser(user);
        SCOPED_TRACE(c.position);
        EXPECT_EQ(row->positionImage->gameObject().activeSelf(), c.picture != nullptr);
        EXPECT_EQ(row->positionText->gameObject().activeSelf(), c.picture == nullptr);
        if (c.picture)
            EXPECT_EQ(row->positionImage->sprite, c.picture);
        else
            EXPECT_EQ(row->positionText->text(), std::to_string(c.position));
        EXPECT_EQ(row->medalImage->sprite, c.medal);
        EXPECT_EQ(row->avatarBorderImage->sprite, c.border);
        EXPECT_EQ(row->nicknameText->text(), "Rival");
        EXPECT_EQ(row->ratingText->text(), "1234");
        EXPECT_EQ(row->armyRatingText->text(), "567");
    }
}

TEST_F(ArenaPagesTest, TheFreeButtonShowsWhileFreeTriesAreLeftAndThePaidOneAfter) {
    ArenaUserView* row = MakeRow(true);
    ArenaUser user;
    user.ratingPosition = 40;
    row->SetUser(user);
    EXPECT_TRUE(row->dailyTryChallengeButton->activeSelf());
    EXPECT_FALSE(row->paidChallengeButton->activeSelf());
    arena->leftTries = 0;
    // The user is set again after the count drops, because the test expects the button choice to
    // follow the service's tries at that moment.
    row->SetUser(user);
    EXPECT_FALSE(row->dailyTryChallengeButton->activeSelf());
    EXPECT_TRUE(row->paidChallengeButton->activeSelf());
}

// Tapping a challenger twice before the first fight is under way starts one fight and pays one try.
TEST_F(ArenaPagesTest, ADoubleTapSpendsOneTry) {
    // The row is not handed the page, but one must exist, since the fight runs on it.
    MakePage();
    ArenaUserView* row = MakeRow(true);
    ArenaUser user;
    user.nickname = "Rival";
    user.ratingPosition = 41;
    row->SetUser(user);
    row->dailyTryChallengeButton->GetComponent<engine::Button>()->Click();
    // No frame passes between the clicks, so the first fight is still in its wait and the page
    // refuses the second.
    row->dailyTryChallengeButton->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(arena->triesSpent, 1);
    // The opponent is recorded although no frame was stepped, so the fight routine runs up to its
    // first wait within the call that starts it.
    EXPECT_EQ(arena->enemies, std::vector<std::string>{"Rival"});
}

// Once a fight has run to its end, the next tap starts another and pays again; with neither tries nor
// gems nothing starts and nothing is paid.
TEST_F(ArenaPagesTest, AFightEndsItsGuardAndAChallengeWithoutMeansStartsNothing) {
    ArenaPage* page = MakePage();
    ArenaUserView* row = MakeRow(true);
    ArenaUser user;
    user.ratingPosition = 41;
    row->SetUser(user);
    row->OnChallengeButtonClick();
    EXPECT_TRUE(page->Fighting());
    // The extra second covers the frame the routine still waits after the search before it empties
    // its handle.
    player->StepFrames(90, dt);  // the simulated search lasts at most 2 s
    EXPECT_FALSE(page->Fighting());
    // Leaves a single free try, which this challenge uses up: the second try spent in all.
    arena->leftTries = 1;
    row->OnChallengeButtonClick();
    EXPECT_EQ(arena->triesSpent, 2);
    player->StepFrames(90, dt);

    arena->leftTries = 0;
    // With no free try left, the single coin has to pay for the third fight.
    arena->hardCoins = 1;
    row->OnChallengeButtonClick();
    EXPECT_EQ(arena->coinsSpent, 1);
    player->StepFrames(90, dt);
    // Tries and coins are both at 0 now, so the coin count must stay at 1.
    row->OnChallengeButtonClick();
    EXPECT_EQ(arena->coinsSpent, 1);
    EXPECT_FALSE(page->Fighting());
    // Two fights were paid with tries and one with a coin; the fourth challenge never reached
    // SetEnemy.
    EXPECT_EQ(arena->enemies.size(), 3u);
}

TEST_F(ArenaPagesTest, TheNicknamePageTakesOnlyANonEmptyName) {
    engine::GameObject* object = engine::GameObject::Create("Nickname");
    // Kept inactive until the input and button are assigned, as the page works with both once it
    // is active.
    object->SetActive(false);
    auto* input = engine::GameObject::Create("Input", object)->AddComponent<engine::InputField>();
    auto* ok = engine::GameObject::Create("Ok", object)->AddComponent<engine::Button>();
    auto* page = object->AddComponent<EnterNicknamePage>();
    page->inputField = input;
    page->okButton = ok;
    object->SetActive(true);
    // One frame passes before the offered name and the button state are read.
    player->Step(dt);
    EXPECT_EQ(input->text(), "Player8200");
    EXPECT_TRUE(ok->interactable());

    input->set_text("");
    EXPECT_FALSE(ok->interactable());
    // Called directly to get round the disabled button: the page itself must also refuse an empty
    // name, neither raising the flag nor storing a nickname.
    page->OnEnterText();
    EXPECT_FALSE(page->okButtonPressed);
    EXPECT_FALSE(arena->PlayerInitialized());

    input->set_text("Sam");
    EXPECT_TRUE(ok->interactable());
    ok->Click();
    // This is the flag ArenaPage::RenameRoutine polls to learn that the entry is done.
    EXPECT_TRUE(page->okButtonPressed);
    EXPECT_EQ(arena->nickname, "Sam");
}

}  // namespace
}  // namespace Tovarin
