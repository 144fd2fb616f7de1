#pragma once

// Test support only (included by the *_test.cpp files of this folder): a main-scene slice with the
// character registry, the war manager, the save manager, the player's and the enemy's team units with
// full 7 by 7 fields, and the army registry, over two tiny troop types and one hero type built in code.
// Saves go to a temporary data folder that outlives one world, so a test can restart the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/battlefield_builder.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/register_battle_army_types.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "battle/army/team_character.h"
#include "battle/army/unit_levels_setup.h"
#include "battle/flow/game_state_controller.h"
#include "battle/flow/war_manager.h"
#include "battle/testing/register_battle_testing_types.h"
#include "battle/testing/soldier_builder.h"
#include "battle/testing/stand_in_attack.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_graph.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/input/input.h"
#include "engine/jobs/jobs.h"
#include "engine/physics/box_collider.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/resources.h"
#include "engine/storage/settings_store.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"
#include "frameworks/units/register_unit_framework_types.h"
#include "shell/save/save_manager.h"
#include "shell/ui/register_ui_types.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::army_test {

constexpr float kFrame = 0.25f;
constexpr int kCells = 49;

// A data folder with a new-game army default of its own; removed at the end of the test.
class TempDataFolder {
  public:
    TempDataFolder() {
        std::filesystem::create_directories(path + "/resources/SaveData");
        const std::string defaults = path + "/resources/SaveData/";
        std::ofstream(defaults + "army.json") << R"({"squads":[],"foundSquads":[]})";
        std::ofstream(defaults + "inventory.json") << R"({"squads":[],"heroes":[]})";
        std::ofstream(defaults + "settings.json") << R"({"music":true,"sfx":true})";
        std::ofstream(defaults + "main.json")
            << R"({"softCoin":0,"hardCoin":0,"doubleCoin":0,"flagPosition":{"x":0.0,"y":0.0,"z":0.0},)"
               R"("simpleBoxCount":0,"heroBoxCount":0,"currentLevel":0,"cardsBoughtCount":0,)"
               R"("firstPurchase":false})";
        engine::PersistentData::SetDataPath(path + "/data");
        engine::Resources::SetRoot(path + "/resources");
    }
    ~TempDataFolder() {
        engine::PersistentData::SetDataPath("");
        engine::Resources::SetRoot("");
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    std::string ArmyFile() const { return path + "/data/army.json"; }
    bool HasArmyFile() const { return std::filesystem::exists(ArmyFile()); }
    std::string ReadArmyFile() const { return engine::File::ReadAllText(ArmyFile()).value_or("<none>"); }
    void WriteArmyFile(const std::string& text) const {
        std::filesystem::create_directories(path + "/data");
        std::ofstream(ArmyFile()) << text;
    }

    engine::TempFolder temp{"tovarin-army"};
    const std::string& path = temp.string();
};

// The types registered; runs before the world's Player.
struct ArmyTestTypes {
    ArmyTestTypes() {
        LifetimeManagement::RegisterLifetimeTypes();
        RegisterShellUiTypes();
        RegisterBattleArmyTypes();
        RegisterBattleTestingTypes();
    }
};

inline CharactersGroupPtr MakeSide(const std::string& name) {
    auto group = std::make_shared<CharactersGroup>();
    group->set_name(name);
    return group;
}

// A type whose formation of level i has units on the places formations[i] (row * 3 + column).
inline std::shared_ptr<SquadInfo> MakeType(const std::string& name, std::vector<std::vector<int>> formations,
                                           bool hero = false) {
    auto info = std::make_shared<SquadInfo>(name);
    // A soldier: a character with an agent and the stand-in attack.
    info->template_ = SoldierBuilder(name + "Unit").AttackStandIn().Build();
    info->unitStats = {100, 0, 10, 1};
    auto levels = std::make_shared<UnitLevelsSetup>();
    levels->levelModifiers = {{1.5f, 1.2f, 2}};
    info->levelsSetup = levels;
    for (const std::vector<int>& places : formations) {
        SquadInfo::SquadBuild build;
        for (int place : places) build.squadBuilding[static_cast<size_t>(place)] = true;
        info->squadLevels.push_back(build);
    }
    if (hero) info->spells.push_back({});
    return info;
}

// Records what the registry gives the new-card window.
class RecordingCardsWindow : public engine::Behaviour, public INewCardsWindow {
  public:
    void SetupFound(const SquadInfoPtr& squadInfo) override {
        calls.push_back("SetupFound " + (squadInfo ? squadInfo->name() : std::string("null")));
    }
    void SetTargetPage(std::string_view pageName) override {
        calls.push_back("SetTargetPage " + std::string(pageName));
    }
    std::vector<std::string> calls;
};

inline constexpr const char* kPagesGraph = R"({
  "name": "Pages",
  "defaultState": "HomePage",
  "triggers": ["GameTroopsNewCard"],
  "states": [ { "name": "HomePage" }, { "name": "NewCardPage" } ],
  "anyStateTransitions": [ { "trigger": "GameTroopsNewCard", "to": "NewCardPage" } ]
})";

// One run of the game over a data folder. Objects are made in the first frame's order of a scene: the
// saves, then the battlefield (the registry, the war, the two team units and the army registry).
class ArmyWorld {
  public:
    struct Team {
        TeamCharacter* unit = nullptr;
        ArmyFieldAbility* field = nullptr;
        engine::GameObject* grid = nullptr;
        InventoryAbility* inventory = nullptr;  // player's only
    };

    explicit ArmyWorld(bool withRegistry = true) : player(std::make_unique<engine::Player>()) {
        saves = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        BattlefieldAssets assets(playerSide, enemySide);
        assets.troops = {swordsman, archer};
        assets.heroes = {wizard};
        BattlefieldOptions options;
        options.parts = BattlefieldParts::None();
        options.parts.war = true;
        options.parts.teams = true;
        // Open at the start, so the tests see that the war leaves the enemy's field alone.
        options.editableEnemyField = true;
        options.withArmyManager = withRegistry;
        options.addPlayerAbilities = [this](engine::GameObject& team) {
            ours.inventory = engine::GameObject::Create("Inventory", &team)->AddComponent<InventoryAbility>();
        };
        Battlefield field = BuildBattlefield(assets, options);
        world = field.characters;
        war = field.war;
        ours.unit = field.player;
        ours.field = field.playerField;
        ours.grid = field.playerField->viewField.get();
        theirs.unit = field.enemy;
        theirs.field = field.enemyField;
        theirs.grid = field.enemyField->viewField.get();
        manager = field.armyManager;
        UnitFramework::PassiveSystem::InitializeOnLoad();
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
    }
    ~ArmyWorld() { player.reset(); }
    ArmyWorld(const ArmyWorld&) = delete;
    ArmyWorld& operator=(const ArmyWorld&) = delete;

    void Step(int frames = 1) { player->StepFrames(frames, kFrame); }

    // The global screens with a page graph that opens "NewCardPage" on the new-card trigger.
    engine::Animator* BuildScreens() {
        engine::GameObject* object = engine::GameObject::Create("Screens");
        auto* screens = object->AddComponent<UIStateController>();
        screens->isGlobal = true;
        auto* pages = object->AddComponent<engine::Animator>();
        pages->SetGraph(
            std::make_shared<engine::StateGraph>(engine::StateGraph::Parse(kPagesGraph, "pages")));
        return pages;
    }

    static std::vector<Character*> UnitsOf(const ArmyCell* cell) {
        engine::GameObject* object = cell->currentSquadObject.get();
        return object ? object->GetComponentsInChildren<Character>(true) : std::vector<Character*>{};
    }
    // "Swordsman 1" for a cell with a level-1 swordsman squad, "-" for an empty one.
    static std::string Describe(const ArmyCell* cell) {
        if (!cell->currentSquad) return "-";
        const Squad& squad = *cell->currentSquad;
        return (squad.squadInfo ? squad.squadInfo->name() : std::string("?")) + " " +
               std::to_string(squad.level);
    }

    ArmyTestTypes types;
    std::unique_ptr<engine::Player> player;
    CharactersGroupPtr playerSide = MakeSide("Player");
    CharactersGroupPtr enemySide = MakeSide("Enemy");
    // Level 0: the middle place; level 1: the middle row.
    std::shared_ptr<SquadInfo> swordsman = MakeType("Swordsman", {{4}, {3, 4, 5}});
    // Level 0: top and bottom middle.
    std::shared_ptr<SquadInfo> archer = MakeType("Archer", {{1, 7}});
    std::shared_ptr<SquadInfo> wizard = MakeType("Wizard", {{4}}, true);

    CharacterSystem* world = nullptr;
    WarManager* war = nullptr;
    SaveManager* saves = nullptr;
    Team ours;
    Team theirs;
    ArmyManager* manager = nullptr;
};

}  // namespace Tovarin::army_test
