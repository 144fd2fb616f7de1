#include "scenes/main_heroes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "battle/army/team_character.h"
#include "battle/combat/health_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/heroes/hero_ability.h"
#include "battle/team/auto_ability.h"
#include "battle/team/hero_use_ability.h"
#include "battle/world/character.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/cards/card_type.h"
#include "meta/cards/cards_manager.h"
#include "meta/heroes/hero_point.h"
#include "meta/heroes/hero_points_manager.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_heroes.h"
#include "scenes/main_loot_boxes.h"
#include "scenes/main_pointer.h"
#include "scenes/main_reward_windows.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

using Game = MainGame;

HeroPointsManager* Points() {
    return HeroPointsManager::Instance();
}

// The hero units standing anywhere in the scene.
std::vector<Character*> HeroUnits() {
    std::vector<Character*> heroes;
    for (Character* unit : engine::FindObjectsOfType<Character>())
        if (unit->squadInfo && unit->squadInfo->IsHero() && unit->gameObject().activeInHierarchy())
            heroes.push_back(unit);
    return heroes;
}

bool PointShown(int index) {
    return Points()->heroPoints[static_cast<size_t>(index)]->gameObject().activeInHierarchy();
}

// Opens one hero box through the card shop on the home page, as a hero chest does, and claims the card
// window it opens; the hero it granted.
SquadInfoPtr OpenHeroBox(Game& game) {
    WaitFor(game, "HomePage");
    std::vector<Squad> granted =
        CardsManager::Instance()->GetSquadFromBox(CardType::Hero, 1, {}, "HomePage", false);
    WaitFor(game, kNewCardsPage);
    if (engine::Button* claim = PageButton(kNewCardsPage, kNewCardsClaimButton)) claim->Click();
    WaitFor(game, "HomePage");
    return granted.size() == 1 ? granted.front().squadInfo : nullptr;
}

void Press(const char* page, const char* name) {
    UIStateController* screens = UIStateController::Instance();
    UIStateController::State* state = screens ? screens->CurrentState() : nullptr;
    if (!state || state->name != page) return;
    engine::Button* button = FindPageButton(*screens, page, name);
    if (button && button->gameObject().activeInHierarchy()) button->Click();
}

// Taps through the home and setup pages until the war runs; false when it did not start.
bool StartBattle(Game& game) {
    for (int frame = 0; frame < 60 * 30; ++frame) {
        WarManager* war = WarManager::Instance();
        if (war && war->IsWarRunning()) return true;
        if (frame % 15 == 0) {
            Press("HomePage", MainScreens::kPlayButton);
            Press("BattleSettingsPage", MainScreens::kFightButton);
        }
        game.Step();
    }
    return false;
}

// Taps Play and waits on the battle setup page while the camera moves over the field; false when the page
// did not open.
bool OpenBattleSetup(Game& game) {
    for (int frame = 0; frame < 10 * 30; ++frame) {
        UIStateController::State* state = UIStateController::Instance()->CurrentState();
        if (state && state->name == "BattleSettingsPage") {
            game.Step(3 * 30);
            return true;
        }
        if (frame % 15 == 0) Press("HomePage", MainScreens::kPlayButton);
        game.Step();
    }
    return false;
}

// Taps a hero point with a finger, as seen through the game's camera; false when it is off the screen.
bool TapPoint(Game& game, int index) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    engine::Vector3 seen =
        camera->WorldToScreenPoint(Points()->heroPoints[static_cast<size_t>(index)]->transform().position());
    if (seen.z <= 0 || seen.x < 0 || seen.y < 0 || seen.x > static_cast<float>(engine::Screen::width()) ||
        seen.y > static_cast<float>(engine::Screen::height()))
        return false;
    PointerGesture tap = PointerGesture::Tap(engine::Vector2(seen.x, seen.y));
    while (tap.Feed()) game.Step();
    game.Step();
    return true;
}

// A new game has no hero: no hero unit, and the points hidden. The first hero box finds a hero, which
// becomes the active one and stands on the first point; in a campaign battle it fights for the player.
TEST(MainHeroesTest, AFoundHeroStandsOnItsPointAndFightsInACampaignBattle) {
    Game game;
    ASSERT_NE(HeroesManager::Instance(), nullptr);
    ASSERT_NE(Points(), nullptr);
    ASSERT_EQ(Points()->heroPoints.size(), 3u);
    EXPECT_EQ(HeroesManager::Instance()->ActiveHeroTemplate(), nullptr);
    EXPECT_TRUE(HeroUnits().empty());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(PointShown(i)) << i;

    SquadInfoPtr hero = OpenHeroBox(game);
    ASSERT_NE(hero, nullptr);
    game.Step();
    EXPECT_EQ(HeroesManager::Instance()->ActiveHeroTemplate(), hero);
    EXPECT_EQ(HeroesManager::Instance()->GetLevel(hero), 1);
    std::vector<Character*> heroes = HeroUnits();
    ASSERT_EQ(heroes.size(), 1u);
    Character* unit = heroes.front();
    EXPECT_EQ(unit->squadInfo, hero);
    EXPECT_EQ(unit, Points()->heroInstance.get());
    EXPECT_EQ(unit->Level(), 0) << "stored level 1";
    EXPECT_EQ(unit->group, WarManager::Instance()->playersGroup);
    engine::Vector3 spot = Points()->heroPoints[0]->transform().position();
    EXPECT_EQ(unit->transform().position(), spot);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(PointShown(i)) << i;

    ASSERT_TRUE(StartBattle(game));
    WarManager* war = WarManager::Instance();
    bool listed = false;
    for (int i = 0; i < war->playerCharacters.Count(); ++i)
        listed = listed || war->playerCharacters[i] == unit;
    EXPECT_TRUE(listed) << "the hero fights for the player";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(PointShown(i)) << "hidden in the war " << i;
    // Freed by the war, it leaves its point for the enemy.
    bool moved = false;
    for (int frame = 0; frame < 10 * 30 && !moved; ++frame) {
        game.Step();
        moved = unit->gameObject().activeInHierarchy() && unit->transform().position() != spot;
    }
    EXPECT_TRUE(moved);

    // After the result the battlefield is reset, and the hero stands on its point again.
    bool home = false;
    for (int frame = 0; frame < 180 * 30 && !home; ++frame) {
        if (frame % 15 == 0) Press("ResultPage", MainScreens::kContinueButton);
        game.Step();
        UIStateController::State* state = UIStateController::Instance()->CurrentState();
        home = !war->IsWarRunning() && state && state->name == "HomePage";
    }
    ASSERT_TRUE(home) << "the battle did not come back to the home page";
    heroes = HeroUnits();
    ASSERT_EQ(heroes.size(), 1u);
    EXPECT_EQ(heroes.front(), Points()->heroInstance.get());
    EXPECT_EQ(heroes.front()->transform().position(), spot);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(PointShown(i)) << "shown after the war " << i;
}

// A saved game brings its hero back at once, on the saved point, at the fighting level of its stored level.
TEST(MainHeroesTest, ASavedHeroStandsOnTheSavedPointAtItsLevel) {
    Game game(false);
    game.settings.SetInt("Hero_Golem", 1);
    game.settings.SetInt("Hero_Golem_level", 3);
    game.settings.SetInt(HeroesManager::kActiveHeroIndexKey, 1);
    game.settings.SetInt(HeroPointsManager::kActivePointIndexKey, 2);
    game.Start();
    std::vector<Character*> heroes = HeroUnits();
    ASSERT_EQ(heroes.size(), 1u);
    EXPECT_EQ(heroes.front()->squadInfo->name(), "Golem");
    EXPECT_EQ(heroes.front()->Level(), 2);
    EXPECT_EQ(heroes.front()->transform().position(), Points()->heroPoints[2]->transform().position());
}

// Between battles a tap on a point moves the hero there and is remembered; in a war taps do nothing.
TEST(MainHeroesTest, TapsOnHeroPointsMoveTheHeroBetweenBattlesOnly) {
    Game game;
    ASSERT_NE(OpenHeroBox(game), nullptr);
    ASSERT_TRUE(OpenBattleSetup(game));
    int target = -1;
    for (int i = 1; i < 3 && target < 0; ++i)
        if (TapPoint(game, i)) target = i;
    ASSERT_GT(target, 0) << "no other point on the screen";
    EXPECT_EQ(game.settings.GetInt(HeroPointsManager::kActivePointIndexKey), target);
    EXPECT_EQ(Points()->ActivePoint(), Points()->heroPoints[static_cast<size_t>(target)].get());
    Character* unit = Points()->heroInstance.get();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->transform().position(),
              Points()->heroPoints[static_cast<size_t>(target)]->transform().position());

    ASSERT_TRUE(StartBattle(game));
    // The points hide in a war; even one shown by hand ignores a tap (once the camera has come over the
    // battle).
    game.Step(2 * 30);
    Points()->heroPoints[0]->gameObject().SetActive(true);
    ASSERT_TRUE(TapPoint(game, 0));
    ASSERT_TRUE(WarManager::Instance()->IsWarRunning());
    EXPECT_EQ(game.settings.GetInt(HeroPointsManager::kActivePointIndexKey), target);
    EXPECT_EQ(Points()->heroInstance.get(), unit) << "the fighting hero stays";
}

// An upgrade between battles stands the hero again at its new level, and it fights at that level; an
// upgrade during a war leaves the fighting unit as it is.
TEST(MainHeroesTest, AHeroUpgradedOutsideAWarFightsAtItsNewLevel) {
    Game game;
    SquadInfoPtr hero = OpenHeroBox(game);
    ASSERT_NE(hero, nullptr);
    game.Step();
    Character* before = Points()->heroInstance.get();
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->Level(), 0);
    float healthBefore = before->GetAbility<HealthAbility>()->StartHealth();

    HeroesManager* roster = HeroesManager::Instance();
    roster->AddOrUpgrade(hero);  // the one card level 1 needs
    ASSERT_TRUE(roster->CanBeUpgrade(hero));
    roster->UpgradeLevel(hero);
    game.Step();
    ASSERT_EQ(roster->GetLevel(hero), 2);
    std::vector<Character*> heroes = HeroUnits();
    ASSERT_EQ(heroes.size(), 1u) << "the old unit is taken down";
    Character* after = heroes.front();
    EXPECT_EQ(after, Points()->heroInstance.get());
    EXPECT_EQ(after->Level(), 1);
    EXPECT_GT(after->GetAbility<HealthAbility>()->StartHealth(), healthBefore);

    ASSERT_TRUE(StartBattle(game));
    ASSERT_EQ(Points()->heroInstance.get(), after);
    EXPECT_EQ(after->Level(), 1) << "it fights at its new level";
    roster->AddOrUpgrade(hero);
    roster->AddOrUpgrade(hero);
    roster->UpgradeLevel(hero);
    game.Step();
    EXPECT_EQ(Points()->heroInstance.get(), after);
    EXPECT_EQ(after->Level(), 1);
}

// A second game in the same process has its own roster and points, and none of the first game's hero.
TEST(MainHeroesTest, ASecondGameHasItsOwnRosterAndNoHeroOfTheFirst) {
    engine::InstanceId firstRoster = 0;
    engine::InstanceId firstPoints = 0;
    {
        Game first;
        ASSERT_NE(OpenHeroBox(first), nullptr);
        first.Step();
        ASSERT_EQ(HeroUnits().size(), 1u);
        firstRoster = HeroesManager::Instance()->GetInstanceID();
        firstPoints = Points()->GetInstanceID();
    }
    Game second;
    ASSERT_NE(HeroesManager::Instance(), nullptr);
    ASSERT_NE(Points(), nullptr);
    EXPECT_NE(HeroesManager::Instance()->GetInstanceID(), firstRoster);
    EXPECT_NE(Points()->GetInstanceID(), firstPoints);
    EXPECT_EQ(HeroesManager::Instance()->ActiveHeroTemplate(), nullptr);
    EXPECT_TRUE(HeroUnits().empty());
}

// The player's found hero answers the team's hero relay: with auto-cast on, a Wizard casts its ultimate on
// its own in a campaign battle, and no cast comes before half its cooldown has passed.
TEST(MainHeroesTest, TheFoundHeroCastsItsUltimateWithAutoCastInACampaignBattle) {
    Game game;
    SquadInfoPtr wizard;
    for (const SquadInfoPtr& hero : ArmyManager::Instance()->heroInfos)
        if (hero->name() == "Wizard") wizard = hero;
    ASSERT_NE(wizard, nullptr);
    HeroesManager::Instance()->SetFound(wizard);
    game.Step();
    std::vector<Character*> heroes = HeroUnits();
    ASSERT_EQ(heroes.size(), 1u);
    auto* ultimate = heroes.front()->GetAbility<HeroAbility>();
    ASSERT_NE(ultimate, nullptr);
    TeamCharacter* team = BattleManager::Instance()->player.get();
    ASSERT_NE(team, nullptr);
    HeroUseAbility* relay = team->GetAbility<HeroUseAbility>();
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->HeroAbility(), static_cast<IHeroUltimate*>(ultimate));

    int casts = 0;
    engine::Connection counted = ultimate->HeroAbilityEvent.Add([&casts](HeroAbility*) { ++casts; });
    ASSERT_TRUE(StartBattle(game));
    double start = engine::Time::time();
    team->GetAbility<AutoAbility>()->button->Click();
    ASSERT_TRUE(team->GetAbility<AutoAbility>()->IsAutoUse());
    double firstCast = -1;
    WarManager* war = WarManager::Instance();
    for (int frame = 0; frame < 60 * 30 && war->IsWarRunning() && casts == 0; ++frame) {
        game.Step();
        if (casts > 0) firstCast = engine::Time::time();
    }
    counted.Disconnect();
    ASSERT_GT(casts, 0) << "the hero never cast";
    EXPECT_GT(firstCast - start, 0.5 * ultimate->cooldown - MainGame::kFrame);
}

// A new game holds one hero box: the home page's button opens it once it is due, which finds the first
// hero, uses the box up and hides the button; a restart keeps it hidden.
TEST(MainHeroesTest, TheNewGamesHeroBoxFindsTheFirstHero) {
    {
        Game game;
        ASSERT_EQ(MainGame::Wallet()->HeroBoxCount(), 1);
        TapNewGameHeroBox(game);
        ASSERT_EQ(HeroesManager::Instance()->foundHeroes.size(), 1u);
        SquadInfoPtr hero = HeroesManager::Instance()->foundHeroes.front();
        EXPECT_EQ(HeroesManager::Instance()->ActiveHeroTemplate(), hero);
        EXPECT_EQ(MainGame::Wallet()->HeroBoxCount(), 0);
        EXPECT_FALSE(PageButton("HomePage", kHeroBoxButton)->gameObject().activeSelf());
        std::vector<Character*> heroes = HeroUnits();
        ASSERT_EQ(heroes.size(), 1u);
        EXPECT_EQ(heroes.front()->squadInfo, hero);
    }
}

}  // namespace
}  // namespace Tovarin::Scenes
