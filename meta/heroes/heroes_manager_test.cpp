/*
 * Checks the hero roster against an army, an inventory, a save hub and a settings store of the
 * fixture's own. A test writes the stored values first and calls MakeRoster, which attaches the
 * event recorders and steps one frame so the roster initializes; then it compares settings, lists
 * and recorded events. The order of events is part of what is checked: a first find is heard as
 * upgrade, find, activation.
 */
#include "meta/heroes/heroes_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/team_character.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/settings_store.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "meta/heroes/register_meta_heroes_types.h"
#include "shell/save/save_manager.h"

namespace Tovarin {
namespace {

// Registers the types when constructed; as a fixture member it does so before the constructor body
// makes the player and the components.
struct HeroesTestTypes {
    HeroesTestTypes() { RegisterMetaHeroesTypes(); }
};

// The army's three hero types and one troop type, the player's inventory, the save hub in a data folder
// of its own, and a roster that records every event it raises as "<event> <hero>".
class HeroesManagerTest : public ::testing::Test {
  protected:
    static constexpr float dt = 0.0625f;

    HeroesManagerTest() : settingsScope(settings) {
        engine::PersistentData::SetDataPath(temp.string());
        player = std::make_unique<engine::Player>();
        engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        army = engine::GameObject::Create("ArmyManager")->AddComponent<ArmyManager>();
        troop = std::make_shared<SquadInfo>("Archer");
        army->squadInfos.push_back(troop);
        // The order fixes the indexes the tests expect: Wizard 0, Golem 1, Mars 2.
        for (const char* name : {"Wizard", "Golem", "Mars"}) {
            auto hero = std::make_shared<SquadInfo>(name);
            hero->spells.emplace_back();
            army->heroInfos.push_back(hero);
        }
        engine::GameObject* team = engine::GameObject::Create("PlayerTeam");
        inventory = team->AddComponent<InventoryAbility>();
        team->AddComponent<TeamCharacter>();
    }
    ~HeroesManagerTest() override {
        // The player goes while the data path still points at the temporary folder; the path is
        // cleared only afterwards.
        player.reset();
        engine::PersistentData::SetDataPath("");
    }

    // The roster initializes on its first frame.
    HeroesManager* MakeRoster() {
        roster = engine::GameObject::Create("HeroesManager")->AddComponent<HeroesManager>();
        roster->playerInventory = inventory;
        // Recorders go on before the step, so the activation raised while the roster initializes
        // is caught too.
        Record(roster->HeroFound, "Found");
        Record(roster->HeroUpgraded, "Upgraded");
        Record(roster->HeroActivated, "Activated");
        Record(roster->HeroDeactivated, "Deactivated");
        Record(roster->HeroProgressChanged, "Progress");
        player->Step(dt);
        return roster;
    }

    void Record(engine::Event<SquadInfoPtr, HeroesManager*>& event, std::string name) {
        event.Add(
            [this, name](SquadInfoPtr hero, HeroesManager*) { events.push_back(name + " " + hero->name()); });
    }

    SquadInfoPtr Hero(const char* name) const { return army->GetHeroInfoByName(name); }
    static std::vector<std::string> Names(const std::vector<SquadInfoPtr>& heroes) {
        std::vector<std::string> names;
        for (const SquadInfoPtr& hero : heroes) names.push_back(hero->name());
        return names;
    }
    std::string SavedInventory() const {
        // A missing file gives a marker text, which a failed comparison then prints.
        return engine::File::ReadAllText(temp.string() + SaveManager::kInventoryFile).value_or("<none>");
    }

    engine::TempFolder temp{"tovarin-heroes"};
    // Declared before its scope, because members are built in this order and destroyed in reverse:
    // the scope ends before the store does.
    engine::SettingsStore settings;
    engine::SettingsStore::Scope settingsScope;
    HeroesTestTypes types;
    std::unique_ptr<engine::Player> player;
    engine::CapturingLogSink log;
    ArmyManager* army = nullptr;
    InventoryAbility* inventory = nullptr;
    HeroesManager* roster = nullptr;
    SquadInfoPtr troop;
    std::vector<std::string> events;
};

// The start sorts the heroes by their found flags and takes the stored active index when it names one.
TEST_F(HeroesManagerTest, TheStartSortsTheHeroesAndReadsTheActiveOne) {
    struct Case {
        int storedIndex;
        const char* active;  // "" for none
    };
    // -1 is the stored form of none, 0 and 2 are the first and last hero, 3 is one past the end
    // and -7 is below the range.
    const Case cases[] = {{-1, ""}, {0, "Wizard"}, {2, "Mars"}, {3, ""}, {-7, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedIndex);
        // The settings outlive the roster of the previous round, so the index is written anew for
        // each case.
        settings.SetInt("Hero_Golem", 1);
        settings.SetInt(HeroesManager::kActiveHeroIndexKey, c.storedIndex);
        MakeRoster();
        EXPECT_EQ(Names(roster->foundHeroes), (std::vector<std::string>{"Golem"}));
        EXPECT_EQ(Names(roster->notFoundHeroes), (std::vector<std::string>{"Wizard", "Mars"}));
        SquadInfoPtr active = roster->ActiveHeroTemplate();
        EXPECT_EQ(active ? active->name() : "", c.active);
        EXPECT_EQ(events, std::string(c.active).empty()
                              ? std::vector<std::string>{}
                              : std::vector<std::string>{"Activated " + std::string(c.active)});
        // The old roster is destroyed, with a frame to finish it, before the next round makes
        // another; the recorded events are cleared last.
        engine::Destroy(&roster->gameObject());
        player->Step(dt);
        events.clear();
    }
}

// The first hero found comes with its squad in the saved inventory, at level 1, and becomes the active
// one; a second find keeps the first active.
TEST_F(HeroesManagerTest, TheFirstFindMakesTheHeroActiveAndASecondKeepsIt) {
    MakeRoster();
    ASSERT_EQ(roster->ActiveHeroTemplate(), nullptr);

    roster->AddOrUpgrade(Hero("Golem"));
    // SetLevel raises the upgrade before the find, and SetFound activates only after SetLevel
    // returns.
    EXPECT_EQ(events, (std::vector<std::string>{"Upgraded Golem", "Found Golem", "Activated Golem"}));
    EXPECT_EQ(roster->ActiveHeroTemplate(), Hero("Golem"));
    EXPECT_EQ(settings.GetInt("Hero_Golem"), 1);
    EXPECT_EQ(settings.GetInt("Hero_Golem_level"), 1);
    // Golem is second among the army's heroes; the fallback -1 would show that nothing was stored.
    EXPECT_EQ(settings.GetInt(HeroesManager::kActiveHeroIndexKey, -1), 1);
    ASSERT_EQ(inventory->heroes.size(), 1u);
    EXPECT_EQ(inventory->heroes[0], Squad(Hero("Golem"), 1));
    EXPECT_NE(SavedInventory().find("Golem"), std::string::npos) << SavedInventory();
    EXPECT_EQ(Names(roster->foundHeroes), (std::vector<std::string>{"Golem"}));

    events.clear();
    roster->SetFound(Hero("Wizard"));
    // No activation this time, since activeHero is already set.
    EXPECT_EQ(events, (std::vector<std::string>{"Upgraded Wizard", "Found Wizard"}));
    EXPECT_EQ(roster->ActiveHeroTemplate(), Hero("Golem"));
    EXPECT_EQ(settings.GetInt(HeroesManager::kActiveHeroIndexKey, -1), 1);
    // Finds are appended, so Golem stays ahead of Wizard although the army lists Wizard first.
    EXPECT_EQ(Names(roster->foundHeroes), (std::vector<std::string>{"Golem", "Wizard"}));
    EXPECT_EQ(Names(roster->notFoundHeroes), (std::vector<std::string>{"Mars"}));
}

// A card for a found hero is one more upgrade card; a card of a type that is no hero type changes nothing.
TEST_F(HeroesManagerTest, ACardOfAFoundHeroAddsProgressAndAnotherTypesCardNothing) {
    // Flag and level are stored without progress, so the two cards count from 0 to 2.
    settings.SetInt("Hero_Wizard", 1);
    settings.SetInt("Hero_Wizard_level", 2);
    MakeRoster();
    roster->AddOrUpgrade(Hero("Wizard"));
    roster->AddOrUpgrade(Hero("Wizard"));
    EXPECT_EQ(roster->GetLevelProgress(Hero("Wizard")), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"Progress Wizard", "Progress Wizard"}));

    events.clear();
    auto stranger = std::make_shared<SquadInfo>("Wizard");  // same name, not the army's type
    stranger->spells.emplace_back();
    // Both stop at the HeroIndex check, which compares pointers. The stranger shares Wizard's
    // setting keys, so a check by name would have let it raise the progress to 3.
    for (const SquadInfoPtr& card : {troop, SquadInfoPtr(stranger)}) roster->AddOrUpgrade(card);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(roster->GetLevelProgress(Hero("Wizard")), 2);
    EXPECT_EQ(settings.GetInt("Hero_Archer_level"), 0);
    EXPECT_TRUE(inventory->heroes.empty());
}

// Upgrading spends the cards of the current level: level L needs L cards.
TEST_F(HeroesManagerTest, AnUpgradeSpendsTheCardsOfTheLevel) {
    settings.SetInt("Hero_Mars", 1);
    settings.SetInt("Hero_Mars_level", 2);
    settings.SetInt("Hero_Mars_upgradeProgress", 1);
    MakeRoster();
    SquadInfoPtr mars = Hero("Mars");
    // Level 2 asks for 2 cards and 1 is stored, so the upgrade is refused.
    EXPECT_EQ(roster->GetNeededProgress(mars), 2);
    EXPECT_FALSE(roster->CanBeUpgrade(mars));
    // One card more than needed: 1 + 2 = 3, so spending 2 must leave 1.
    roster->AddLevelProgress(mars);
    roster->AddLevelProgress(mars);
    ASSERT_TRUE(roster->CanBeUpgrade(mars));
    events.clear();

    roster->UpgradeLevel(mars);
    EXPECT_EQ(roster->GetLevel(mars), 3);
    EXPECT_EQ(roster->GetLevelProgress(mars), 1);
    // The cards are spent before the level rises, hence this order.
    EXPECT_EQ(events, (std::vector<std::string>{"Progress Mars", "Upgraded Mars"}));
    // 1 card is left and level 3 asks for 3.
    EXPECT_FALSE(roster->CanBeUpgrade(mars));
    // Level 0 and no cards would satisfy 0 >= 0; the found check is what refuses.
    EXPECT_FALSE(roster->CanBeUpgrade(Hero("Golem"))) << "a hero not found";
}

// Lowering a level stores it and logs an error, raising nothing.
TEST_F(HeroesManagerTest, LoweringALevelLogsAndRaisesNothing) {
    settings.SetInt("Hero_Wizard", 1);
    settings.SetInt("Hero_Wizard_level", 4);
    MakeRoster();
    roster->SetLevel(Hero("Wizard"), 2);
    EXPECT_EQ(roster->GetLevel(Hero("Wizard")), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Lowering Wizard level"));
    EXPECT_TRUE(events.empty());
    // The same level again is neither.
    log.Clear();
    // Equal levels match neither the lowering nor the raising branch of SetLevel.
    roster->SetLevel(Hero("Wizard"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(events.empty());
}

// Changing the active hero tells both, and stores the new index; none stores -1.
TEST_F(HeroesManagerTest, ChangingTheActiveHeroTellsBothAndStoresTheIndex) {
    settings.SetInt(HeroesManager::kActiveHeroIndexKey, 0);
    MakeRoster();
    // Drops the activation of Wizard that reading index 0 raised at the start.
    events.clear();
    roster->SetActiveHeroTemplate(Hero("Wizard"));
    EXPECT_TRUE(events.empty()) << "already active";

    roster->SetActiveHeroTemplate(Hero("Mars"));
    EXPECT_EQ(events, (std::vector<std::string>{"Deactivated Wizard", "Activated Mars"}));
    EXPECT_EQ(settings.GetInt(HeroesManager::kActiveHeroIndexKey, -1), 2);

    events.clear();
    roster->SetActiveHeroTemplate(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"Deactivated Mars"}));
    // The fallback is 0 here, so the -1 must come from the store.
    EXPECT_EQ(settings.GetInt(HeroesManager::kActiveHeroIndexKey, 0), -1);
}

// Stored 0 and 1 both give 0, because the result is held at 0 or above; from there on it is one
// less, as 5 gives 4.
TEST(HeroesManagerLevelTest, TheFightingLevelIsOneBelowTheStoredOne) {
    const int stored[] = {0, 1, 2, 5};
    const int fighting[] = {0, 0, 1, 4};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(HeroesManager::FightingLevel(stored[i]), fighting[i]) << stored[i];
}

}  // namespace
}  // namespace Tovarin
