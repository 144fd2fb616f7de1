/*
 * Runs the manager against save files written by each test and compares the resulting inventory,
 * the stored settings, the hero roster and the log. The fixture supplies a registry with three
 * troop and three hero types and an empty inventory; a test writes its save, creates the manager
 * and steps one frame, which triggers the load. No bag is assigned, so the manager cannot judge
 * the army and the new-game army is never restored here. The remaining cases cover tile making, a
 * missing registry and the lookup of the instance.
 */
#include "meta/wallet/inventory_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "battle/army/inventory_ability.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "meta/wallet/wallet_test_fixture.h"

namespace Tovarin::wallet_test {
namespace {

constexpr const char* kInventory = SaveManager::kInventoryFile;

// A hero type gets one default spell and a troop type none; that is the only difference between
// the two kinds made here.
std::shared_ptr<SquadInfo> MakeType(const char* name, bool hero) {
    auto info = std::make_shared<SquadInfo>(name);
    if (hero) info->spells.emplace_back();
    return info;
}

// Turns each squad into "name level", such as "Archer 2", so that one comparison covers types,
// levels and order, and a failure prints readable text.
std::vector<std::string> Describe(const std::vector<Squad>& squads) {
    std::vector<std::string> out;
    for (const Squad& squad : squads)
        out.push_back(squad.squadInfo->name() + " " + std::to_string(squad.level));
    return out;
}

class InventoryManagerTest : public WalletFixture {
  protected:
    InventoryManagerTest() {
        // The registry and its types exist before a test creates its manager, because the load
        // resolves the saved names through them.
        army = engine::GameObject::Create("ArmyManager")->AddComponent<ArmyManager>();
        for (const char* name : {"Archer", "Spearman", "Swordsman"})
            army->squadInfos.push_back(MakeType(name, false));
        for (const char* name : {"Wizard", "Golem", "Mars"}) army->heroInfos.push_back(MakeType(name, true));
        engine::GameObject* playerTeam = engine::GameObject::Create("PlayerTeam");
        inventory = playerTeam->AddComponent<InventoryAbility>();
        playerTeam->AddComponent<TeamCharacter>();
    }

    // The manager reads the save on its first frame.
    InventoryManager* MakeManager() {
        auto* manager = engine::GameObject::Create("InventoryManager")->AddComponent<InventoryManager>();
        // Assigned before the first step: the load runs in Start and gives up with an error when
        // there is no inventory.
        manager->playerInventory = inventory;
        return manager;
    }

    SquadInfoPtr Type(const char* name) const {
        // Troop types are tried first, then heroes. The army pointer is used directly, so this
        // must not be called once a test has destroyed the registry.
        SquadInfoPtr found = army->GetSuqadInfoByName(name);
        return found ? found : army->GetHeroInfoByName(name);
    }

    // The registry has no player field here and says so; the tests read their own lines.
    engine::CapturingLogSink quiet;
    ArmyManager* army = nullptr;
    InventoryAbility* inventory = nullptr;
};

TEST_F(InventoryManagerTest, LoadDropsUnknownTypesClampsLevelsAndMarksTheKnownOnes) {
    // The save mixes known names, unknown ones, a name with a space and levels on both sides of
    // the range. "Spear man" is expected to resolve to Spearman.
    WriteFile(
        kInventory,
        R"({"squads":[{"name":"Archer","level":2},{"name":"Dragon","level":1},)"
        R"({"name":"Spear man","level":150},{"name":"Swordsman","level":-3}],)"
        R"("heroes":[{"name":"Wizard","level":1},{"name":"Ghost","level":1},{"name":"Golem","level":4}]})");
    inventory->squads.emplace_back(Type("Archer"), 5);  // replaced by what the save holds
    InventoryManager* manager = MakeManager();
    // Created before the step, since the load and its warnings happen inside it.
    engine::CapturingLogSink sink;
    Step();

    // Dragon is gone and the others keep their saved order: 150 becomes 99 and -3 becomes 0. The
    // level 5 Archer added above must not survive beside the saved one.
    EXPECT_EQ(Describe(inventory->squads),
              (std::vector<std::string>{"Archer 2", "Spearman 99", "Swordsman 0"}));
    EXPECT_EQ(Describe(inventory->heroes), (std::vector<std::string>{"Wizard 1", "Golem 4"}));
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Warning,
                              "LoadInventory: no troop type is named 'Dragon'; the saved squad is dropped"));
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Warning,
                              "LoadInventory: no hero type is named 'Ghost'; the saved hero is dropped"));
    // The index is 2 although Spearman ends up second in the list, because positions are counted
    // in the save, dropped entries included.
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Warning,
                              "inventory.json: squads[2].level 150 out of range, set to 99"));
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Warning,
                              "inventory.json: squads[3].level -3 out of range, set to 0"));
    for (const char* key : {"Squad_Archer", "Squad_Spearman", "Squad_Swordsman", "Hero_Wizard", "Hero_Golem"})
        EXPECT_EQ(settings.GetInt(key), 1) << key;
    // Unknown names leave no mark, nor does the unresolved spelling "Spear man". Mars is a known
    // type but not in the save, and Wizard must be marked as a hero, not as a squad.
    for (const char* key : {"Squad_Dragon", "Squad_Spear man", "Hero_Ghost", "Hero_Mars", "Squad_Wizard"})
        EXPECT_FALSE(settings.HasKey(key)) << key;

    // Saving writes the inventory as it now stands: the type's own spelling, the clamped levels
    // and no dropped entries.
    manager->SaveInventory();
    const std::string expected = R"({"squads":[{"name":"Archer","level":2},{"name":"Spearman","level":99},)"
                                 R"({"name":"Swordsman","level":0}],)"
                                 R"("heroes":[{"name":"Wizard","level":1},{"name":"Golem","level":4}]})";
    EXPECT_EQ(ReadFile(kInventory), expected);
}

// An owned hero has been found, so its level is 1 at least.
TEST_F(InventoryManagerTest, ASavedHeroLevelOutOfRangeIsClampedAndLogged) {
    WriteFile(kInventory, R"({"squads":[],"heroes":[{"name":"Wizard","level":0},{"name":"Golem","level":-4},)"
                          R"({"name":"Mars","level":300}]})");
    MakeManager();
    engine::CapturingLogSink sink;
    Step();
    EXPECT_EQ(Describe(inventory->heroes), (std::vector<std::string>{"Wizard 1", "Golem 1", "Mars 99"}));
    // The whole list is compared, so an additional warning fails the test too. Unlike a troop
    // squad, a hero at 0 is out of range.
    EXPECT_EQ(sink.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"inventory.json: heroes[0].level 0 out of range, set to 1",
                                        "inventory.json: heroes[1].level -4 out of range, set to 1",
                                        "inventory.json: heroes[2].level 300 out of range, set to 99"}));
}

TEST_F(InventoryManagerTest, AFoundHeroWithoutAStoredLevelComesBackAtLevelOne) {
    WriteFile(kInventory, R"({"squads":[],"heroes":[{"name":"Wizard","level":1},{"name":"Golem","level":1},)"
                          R"({"name":"Mars","level":1}]})");
    auto* roster = engine::GameObject::Create("HeroesManager")->AddComponent<FakeRoster>();
    // Three situations in one load: a stored 0, a stored level above the saved one, and no entry.
    roster->levels = {{"Wizard", 0}, {"Golem", 3}};  // Mars has no stored level at all
    MakeManager();
    Step();

    // The calls are compared, not just the levels, which shows that Golem was not written at all;
    // its stored 3 is not lowered to the inventory's 1.
    EXPECT_EQ(roster->setCalls, (std::vector<std::string>{"Wizard 1", "Mars 1"}));
    EXPECT_EQ(roster->GetLevel(Type("Golem")), 3);
    EXPECT_EQ(Describe(inventory->heroes), (std::vector<std::string>{"Wizard 1", "Golem 1", "Mars 1"}));
}

TEST_F(InventoryManagerTest, TheTileSeamReplacesTheOldTilesWithOnePerSquadInOrder) {
    WriteFile(kInventory, R"({"squads":[{"name":"Swordsman","level":1},{"name":"Archer","level":0}],)"
                          R"("heroes":[{"name":"Wizard","level":1}]})");
    engine::GameObject* container = engine::GameObject::Create("SquadsContainer");
    // Stands for a tile left from an earlier build; the load has to remove it before adding new
    // ones.
    engine::GameObject::Create("OldTile", container);
    InventoryManager* manager = MakeManager();
    manager->squadsContainer = &container->transform();
    manager->squadInfo = engine::Template("SquadInfoUI", [](engine::GameObject&) {});
    std::vector<std::string> made;
    // The callback captures locals of the test by reference; they are still alive during the step
    // below, where the load calls it.
    manager->makeTile = [&](InventoryManager& owner, const Squad& squad) {
        engine::GameObject* tile = owner.squadInfo.Instantiate(owner.squadsContainer.get());
        tile->set_name(squad.squadInfo->name());
        made.push_back(squad.squadInfo->name() + " " + std::to_string(squad.level));
    };
    Step();

    // The hero in the save gets no tile, since tiles are made from the troop squads only.
    // Swordsman comes first because the order of the save is kept.
    EXPECT_EQ(made, (std::vector<std::string>{"Swordsman 1", "Archer 0"}));
    // Two children, not three: the old tile is gone by the end of the same step.
    ASSERT_EQ(container->childCount(), 2u);
    EXPECT_EQ(container->GetChild(0)->name(), "Swordsman");
    EXPECT_EQ(container->GetChild(1)->name(), "Archer");
}

TEST_F(InventoryManagerTest, WithoutTheArmyRegistryTheInventoryIsLeftAsItIs) {
    WriteFile(kInventory, R"({"squads":[{"name":"Archer","level":2}],"heroes":[]})");
    // The type is looked up before the registry is destroyed, as the lookup goes through it.
    inventory->heroes.emplace_back(Type("Golem"), 1);
    engine::Destroy(&army->gameObject());
    // Lets the destruction take effect before the manager is made, so its load finds no registry.
    Step();
    engine::CapturingLogSink sink;
    MakeManager();
    Step();

    EXPECT_EQ(Describe(inventory->heroes), std::vector<std::string>{"Golem 1"});
    // The save does hold an Archer; an empty list shows that the load stopped before adding
    // anything.
    EXPECT_TRUE(inventory->squads.empty());
    EXPECT_EQ(sink.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"LoadInventory: no army registry; the inventory is left as it is"});
}

TEST_F(InventoryManagerTest, InstanceIsLookedUpAgainOnceTheCachedOneIsGone) {
    InventoryManager* first = MakeManager();
    EXPECT_EQ(InventoryManager::Instance(), first);
    engine::Destroy(&first->gameObject());
    Step();
    // The destroyed manager must not be handed out; with no other in the scene the answer is null,
    // and that null must not hide the one made next.
    EXPECT_EQ(InventoryManager::Instance(), nullptr);
    InventoryManager* second = MakeManager();
    EXPECT_EQ(InventoryManager::Instance(), second);
}

}  // namespace
}  // namespace Tovarin::wallet_test
