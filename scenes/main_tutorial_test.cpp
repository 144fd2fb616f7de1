#include "scenes/main_tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/combat/health_ability.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/flow/game_state_controller.h"
#include "battle/team/auto_ability.h"
#include "battle/team/flag_ability.h"
#include "battle/world/character.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/campaign/levels_manager.h"
#include "meta/lootbox/loot_box.h"
#include "meta/lootbox/loot_box_panel.h"
#include "meta/tutorial/battle_tutorials.h"
#include "meta/tutorial/cards_tutorial.h"
#include "meta/tutorial/chest_tutorial.h"
#include "meta/tutorial/first_run_tutorial.h"
#include "meta/tutorial/tutorial.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_loot_boxes.h"
#include "scenes/main_pointer.h"
#include "scenes/main_reward_windows.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/clock/game_time_controller.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

using Settings = engine::SettingsStore;

int Stored(const char* key) {
    return Settings::Current().GetInt(key, -1);
}

// Moves the campaign to `level` and lays its enemy field out, as the end of a battle does.
void SetUpLevel(MainGame& game, int level) {
    // The campaign reads its sheets on demand.
    const LevelsManager::Level* loaded = nullptr;
    ASSERT_TRUE(LevelsManager::Instance()->TryGetLevel(level, loaded));
    MainGame::Wallet()->SetCurrentLevel(level);
    BattleManager::Instance()->UpdateStages();
    game.Step();
}

// A tap where the button shows, through the pointer input like a player's.
void TapAt(MainGame& game, engine::Button& button) {
    auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    PointerGesture tap = PointerGesture::Tap(ScreenPointOf(*rect));
    while (tap.Feed()) game.Step();
    game.Step();
}

template <class T>
T* Step() {
    return engine::FindObjectOfType<T>(true);
}

// A new install goes straight to the battle setup, through the real screen controller and its switch
// lock; a returning one gets the home page.
TEST(MainTutorialTest, TheFirstLaunchOpensTheSetupPageAndAReturningPlayerGetsTheHomePage) {
    struct Case {
        MainGame::Tutorial tutorial;
        const char* page;
    } cases[] = {{MainGame::Tutorial::New, "BattleSettingsPage"}, {MainGame::Tutorial::Finished, "HomePage"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        MainGame game(true, c.tutorial);
        WaitFor(game, c.page);
        // A few more frames: the page holds, the screen graph agrees and the game runs at full speed.
        game.Step(10);
        EXPECT_EQ(CurrentPage(), c.page);
        UIStateController* screens = UIStateController::Instance();
        ASSERT_NE(screens, nullptr);
        // The graph agrees, so the page's own behaviours ran: squads can be edited on the setup page.
        ASSERT_NE(screens->animator(), nullptr);
        EXPECT_EQ(screens->animator()->GetCurrentStateName(), c.page);
        EXPECT_EQ(GameStateController::Instance()->canControlArmy, c.tutorial == MainGame::Tutorial::New);
        EXPECT_EQ(Stored(Tutorial::kStartedKey), 1);
        EXPECT_EQ(Stored(FirstRunTutorial::kFirstRunKey), 0);
        EXPECT_FALSE(Step<FirstRunTutorial>()->IsRunning());
        EXPECT_TRUE(GameTimeController::Instance()->modifiers.empty());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

// The lock of the screens refuses the first-run switch while the first page has just been entered; the
// step asks again until the setup page shows, and only then is the first run over.
TEST(MainTutorialTest, TheFirstRunIsOverOnlyOnceTheSetupPageReallyShows) {
    MainGame game(false, MainGame::Tutorial::New);
    game.Start();
    FirstRunTutorial* firstRun = Step<FirstRunTutorial>();
    ASSERT_NE(firstRun, nullptr);
    for (int frame = 0; frame < 60 && firstRun->IsRunning(); ++frame) {
        EXPECT_EQ(Stored(FirstRunTutorial::kFirstRunKey), -1) << "over before the page showed";
        game.Step();
    }
    EXPECT_FALSE(firstRun->IsRunning());
    EXPECT_EQ(CurrentPage(), "BattleSettingsPage");
    EXPECT_EQ(Stored(FirstRunTutorial::kFirstRunKey), 0);
}

// Level 0 hides the card button; level 1 shows it with the pointer; the press stores the step and, once
// the new cards have landed, the merge prompt comes; from level 2 the button is always shown.
TEST(MainTutorialTest, TheCardButtonIsHiddenThenPointedAtThenPromptsTheMerge) {
    MainGame game(false, MainGame::Tutorial::New);
    game.Start();
    WaitFor(game, "BattleSettingsPage");
    CardsTutorial* cards = Step<CardsTutorial>();
    ASSERT_NE(cards, nullptr);
    engine::Button* button = PageButton("BattleSettingsPage", MainScreens::kBuyCardButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gameObject().name(), CardsTutorial::kButtonName);
    EXPECT_EQ(cards->BuyTroopCardButton(), button);
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_FALSE(cards->HasPointer());

    MainGame::Wallet()->SoftCoin.SetValue(100000);
    SetUpLevel(game, 1);
    game.Step(2);
    EXPECT_TRUE(button->gameObject().activeSelf());
    ASSERT_TRUE(cards->HasPointer());
    EXPECT_EQ(cards->cursorInstance->transform().parent(), button->transform().parent());

    TapAt(game, *button);
    EXPECT_EQ(Stored(CardsTutorial::kDoneKey), 1);
    EXPECT_FALSE(cards->HasPointer());
    EXPECT_FALSE(cards->IsActive());
    // The new card is shown and claimed; its squad flies into the inventory, then the prompt comes.
    for (int frame = 0; frame < 400 && !cards->mergeWindowInstance.get(); ++frame) {
        if (CurrentPage() == kNewCardsPage && UIStateController::Instance()->delay <= 0)
            if (engine::Button* claim = PageButton(kNewCardsPage, kNewCardsClaimButton)) claim->Click();
        game.Step();
    }
    ASSERT_NE(cards->mergeWindowInstance.get(), nullptr) << "the merge prompt did not come";
    EXPECT_EQ(cards->mergeWindowInstance->transform().parent(), button->transform().parent());

    // Done: level 0 no longer hides the button, and level 2 ends the step.
    SetUpLevel(game, 0);
    EXPECT_TRUE(button->gameObject().activeSelf());
    SetUpLevel(game, 2);
    EXPECT_TRUE(button->gameObject().activeSelf());
    EXPECT_FALSE(cards->IsListening());
}

class MainTutorialChestTest : public ::testing::Test {
  protected:
    MainTutorialChestTest() : game(false) {
        game.settings.SetInt(ChestTutorial::kDoneKey, 0);
        game.settings.SetInt(HeroChestTutorial::kDoneKey, 0);
        game.Start();
        WaitFor(game, "HomePage");
        HoldCloudClock(game, engine::DateTime(2027, 1, 5, 12, 0, 0, engine::DateTimeKind::Utc));
        game.Step(2);
    }

    MainGame game;
};

// At level 5 the troop box is pointed at under a lock window that swallows other taps; the pointer is
// there only on the home page, and pressing the box finishes the step.
TEST_F(MainTutorialChestTest, TheTroopBoxIsPointedAtBehindALockWindowUntilItIsPressed) {
    ChestTutorial* chest = nullptr;
    for (ChestTutorial* found : engine::FindObjectsOfType<ChestTutorial>(true))
        if (!dynamic_cast<HeroChestTutorial*>(found)) chest = found;
    ASSERT_NE(chest, nullptr);
    MainGame::Wallet()->SetSimpleBoxCount(1);
    SetUpLevel(game, 4);
    EXPECT_FALSE(chest->IsActive());
    SetUpLevel(game, 5);
    game.Step();
    ASSERT_TRUE(chest->HasPointer());
    ASSERT_NE(chest->lockWindowInstance.get(), nullptr);
    engine::Button* box = PageButton("HomePage", kTroopBoxButton);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(chest->simpleBoxInfoButton.get(), box);
    EXPECT_NE(box->gameObject().GetComponent<engine::Canvas>(), nullptr) << "the box is lifted";

    // The play button under the veil does not take the tap.
    TapAt(game, *PageButton("HomePage", MainScreens::kPlayButton));
    game.Step(5);
    EXPECT_EQ(CurrentPage(), "HomePage");

    TapAt(game, *box);
    EXPECT_EQ(Stored(ChestTutorial::kDoneKey), 1);
    EXPECT_FALSE(chest->HasPointer());
    EXPECT_EQ(chest->lockWindowInstance.get(), nullptr);
    EXPECT_FALSE(chest->IsActive());
    game.Step(15);
    EXPECT_EQ(box->gameObject().GetComponent<engine::Canvas>(), nullptr);
}

// At level 10 the hero box's press opens its video panel, showing "Free" and no close button, instead of
// opening the box; the box gets its normal action back.
TEST_F(MainTutorialChestTest, TheHeroBoxOpensItsVideoPanelOnceAndGetsItsActionBack) {
    HeroChestTutorial* hero = Step<HeroChestTutorial>();
    ASSERT_NE(hero, nullptr);
    SetUpLevel(game, 10);
    game.Step();
    ASSERT_TRUE(hero->HasPointer());
    engine::Button* button = PageButton("HomePage", kHeroBoxButton);
    ASSERT_NE(button, nullptr);
    LootBox* box = button->gameObject().GetComponent<LootBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(button->onClick.Contains<&LootBox::OpenBox>(box));
    LootBoxPanel* panel = box->lootBoxPanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->timeLeft->text(), HeroChestTutorial::kFreeText);
    EXPECT_FALSE(panel->closeButton->activeSelf());

    const int boxes = MainGame::Wallet()->HeroBoxCount();
    TapAt(game, *button);
    WaitFor(game, kLootBoxPanelPage);
    EXPECT_EQ(MainGame::Wallet()->HeroBoxCount(), boxes) << "the box was opened";
    EXPECT_EQ(Stored(HeroChestTutorial::kDoneKey), 1);
    EXPECT_FALSE(hero->HasPointer());
    EXPECT_TRUE(button->onClick.Contains<&LootBox::OpenBox>(box));
    EXPECT_TRUE(panel->closeButton->activeSelf());
}

// Switched off by a later level without a press, the hero box step still gives the box its own action
// back, and the lock window goes with the pointer.
TEST_F(MainTutorialChestTest, ALaterLevelWithoutAPressGivesTheHeroBoxItsActionBack) {
    HeroChestTutorial* hero = Step<HeroChestTutorial>();
    ASSERT_NE(hero, nullptr);
    SetUpLevel(game, 10);
    game.Step();
    ASSERT_TRUE(hero->HasPointer());
    engine::Button* button = PageButton("HomePage", kHeroBoxButton);
    LootBox* box = button->gameObject().GetComponent<LootBox>();
    SetUpLevel(game, 11);
    EXPECT_FALSE(hero->IsActive());
    EXPECT_FALSE(hero->HasPointer());
    EXPECT_EQ(hero->lockWindowInstance.get(), nullptr);
    EXPECT_TRUE(button->onClick.Contains<&LootBox::OpenBox>(box));
    EXPECT_TRUE(box->lootBoxPanel->closeButton->activeSelf());
    EXPECT_EQ(Stored(HeroChestTutorial::kDoneKey), 0);
}

// Auto-cast is blocked below level 20 and released there, with a pointer at its button in the fight.
TEST(MainTutorialTest, AutoCastIsBlockedAtLevelNineteenAndReleasedAtTwenty) {
    MainGame game(false);
    game.settings.SetInt(AutoTutorial::kDoneKey, 0);
    game.Start();
    WaitFor(game, "HomePage");
    AutoTutorial* step = Step<AutoTutorial>();
    ASSERT_NE(step, nullptr);
    AutoAbility* autoCast = step->autoAbility.get();
    ASSERT_NE(autoCast, nullptr);

    SetUpLevel(game, 19);
    EXPECT_TRUE(step->IsBlocking());
    EXPECT_FALSE(autoCast->IsActive());

    SetUpLevel(game, 20);
    EXPECT_FALSE(step->IsBlocking());
    EXPECT_TRUE(autoCast->IsActive());
    EXPECT_FALSE(step->HasPointer()) << "only on the fight page";
    ASSERT_TRUE(StartCampaignWar(game));
    game.Step();
    ASSERT_TRUE(step->HasPointer());

    autoCast->button->Click();
    EXPECT_EQ(Stored(AutoTutorial::kDoneKey), 1);
    EXPECT_FALSE(step->HasPointer());
    EXPECT_FALSE(step->IsActive());
    EXPECT_TRUE(autoCast->IsActive());
}

// At level 2 the fight shows where to tap for the flag until it is set.
TEST(MainTutorialTest, TheFlagPointerShowsInTheFightAtLevelTwoUntilTheFlagIsSet) {
    MainGame game;
    WaitFor(game, "HomePage");
    FlagTutorial* step = Step<FlagTutorial>();
    ASSERT_NE(step, nullptr);
    ASSERT_NE(step->flagAbility.get(), nullptr);
    SetUpLevel(game, 2);
    EXPECT_TRUE(step->IsActive());
    EXPECT_FALSE(step->HasPointer());
    ASSERT_TRUE(StartCampaignWar(game));
    game.Step();
    ASSERT_TRUE(step->HasPointer());
    FlagAbility* flag = step->flagAbility.get();
    flag->FlagSetUp.Invoke(flag);
    EXPECT_FALSE(step->HasPointer());
    EXPECT_FALSE(step->IsActive());
}

// Every enemy that arrives is weakened once, after its level stats: 100/10/20 becomes 80/8/16, again on
// each arrival of a pooled copy; the player's side is left alone.
TEST(MainTutorialTest, EachArrivingEnemyIsWeakenedOnceAfterItsLevelStats) {
    MainGame game;
    WaitFor(game, "HomePage");
    EnemiesNerfTutorial* nerf = Step<EnemiesNerfTutorial>();
    ASSERT_NE(nerf, nullptr);
    ASSERT_NE(nerf->enemyGroup, nullptr);
    auto levels = std::make_shared<CharacterLevelsProgress>();
    levels->healthProgress = {1.0f};
    levels->attackProgress = {1.0f};
    levels->defenseAddProgress = {0};
    struct Case {
        const char* name;
        bool enemy;
        bool levelled;
        float health, defense, damage;
    } cases[] = {{"levelled enemy", true, true, 80, 8, 16},
                 {"enemy without level stats", true, false, 80, 8, 16},
                 {"player's soldier", false, true, 100, 10, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharactersGroupPtr side = c.enemy ? nerf->enemyGroup : CharactersGroupPtr();
        CharacterLevelsProgressPtr progress = c.levelled ? levels : CharacterLevelsProgressPtr();
        engine::Template soldier(c.name, [side, progress](engine::GameObject& object) {
            auto* character = object.AddComponent<Character>();
            character->group = side;
            character->levelsProgress = progress;
            auto* health = engine::GameObject::Create("health", &object)->AddComponent<HealthAbility>();
            health->startHealth = 100;
            health->defense = 10;
            engine::GameObject::Create("attack", &object)->AddComponent<MeleeAttackAbility>()->damage = 20;
        });
        for (int arrival = 0; arrival < 2; ++arrival) {
            SCOPED_TRACE(arrival);
            auto* unit = LifetimeManagement::LifetimePool::GetInstance<Character>(
                soldier, engine::Vector3(0, 0, 200), engine::Quaternion::identity);
            ASSERT_NE(unit, nullptr);
            game.Step();
            auto* health = unit->GetAbility<HealthAbility>();
            auto* attack = unit->GetAbility<IAttackAbility>();
            ASSERT_TRUE(health && attack);
            EXPECT_FLOAT_EQ(health->StartHealth(), c.health);
            EXPECT_FLOAT_EQ(health->Defense(), c.defense);
            EXPECT_FLOAT_EQ(attack->Damage(), c.damage);
            LifetimeManagement::LifetimePool::RestoreInstance(unit);
            game.Step();
        }
    }
}

}  // namespace
}  // namespace Tovarin::Scenes
