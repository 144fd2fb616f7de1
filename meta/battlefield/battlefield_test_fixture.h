#pragma once

// Test support only (included by the *_test.cpp files of this folder): a battlefield slice with the
// character registry, the war manager, the game-state controller, the save manager on a temporary data
// folder, the player's team unit (field, inventory, wallet) and the enemy's, the army registry, the
// global screens, the battle manager and a source that records what it is asked.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/army/army_field_test_fixture.h"
#include "battle/army/battlefield_builder.h"
#include "battle/flow/game_state_controller.h"
#include "battle/testing/register_battle_testing_types.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_graph.h"
#include "engine/core/game_object.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player.h"
#include "engine/ui/button.h"
#include "meta/battlefield/army_setup_source.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/end_battle_button.h"
#include "meta/battlefield/register_meta_battlefield_types.h"
#include "meta/battlefield/result_page.h"
#include "meta/cards/cards_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "shell/config/config_loader.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::battlefield_test {

using army_test::kCells;
using army_test::kFrame;

// A mode that records its calls ("OnActivated", "SetupArmy EnemyTeam", "GetResult win", ...), lays one
// squad of `enemyType` into cell `enemyCell` and empties every other cell, and pays `rewards`.
class FakeSource : public ArmySetupSource {
  public:
    void SetupArmy(TeamCharacter* army) override {
        calls.push_back("SetupArmy " + army->gameObject().name());
        auto* field = army->GetAbility<ArmyFieldAbility>();
        for (int i = 0; i < static_cast<int>(field->armyCells.size()); ++i) {
            std::optional<Squad> squad;
            if (i == enemyCell && enemyType) squad = Squad(enemyType, 0);
            field->armyCells[static_cast<size_t>(i)]->Setup(std::move(squad), false);
        }
    }
    void OnActivated() override { calls.push_back("OnActivated"); }
    void OnDeactivated() override { calls.push_back("OnDeactivated"); }
    RewardList GetRewards(bool isWin) override {
        (void)isWin;
        return rewards;
    }
    void GetResult(ResultPage* resultPage, bool isWin) override {
        calls.push_back(std::string("GetResult ") + (isWin ? "win" : "loss"));
        resultPage->GiveRewards(GetRewards(isWin));
    }
    ArmySetupSourceKind Kind() const override { return kind; }

    ArmySetupSourceKind kind = ArmySetupSourceKind::Other;
    SquadInfoPtr enemyType;
    int enemyCell = 24;
    RewardList rewards;
    std::vector<std::string> calls;
};

// Records the ad requests: "ShowFullReward ''", "TryShowInterstitial AfterButtle",
// "ShowPlacedReward softad ''"; the last placed reward waits in `pendingReward` for the test to pay.
class RecordingAds : public IAdsFacade {
  public:
    void ShowPlacedReward(std::string_view placement, std::string_view position,
                          std::function<void()> reward) override {
        calls.push_back("ShowPlacedReward " + std::string(placement) + " '" + std::string(position) + "'");
        pendingReward = std::move(reward);
    }
    std::function<void()> pendingReward;
    void ShowFullReward(std::string_view position) override {
        calls.push_back("ShowFullReward '" + std::string(position) + "'");
    }
    void TryShowInterstitial(std::string_view placement) override {
        calls.push_back("TryShowInterstitial " + std::string(placement));
    }
    std::vector<std::string> calls;
};

// Records the coin flights: "Soft 100", "Hard 5".
class RecordingCoinsView : public IReceiveCoinsView {
  public:
    void OnReceiveSoftCoins(int count, engine::Vector3 from) override {
        (void)from;
        calls.push_back("Soft " + std::to_string(count));
    }
    void OnReceiveHardCoins(int count, engine::Vector3 from) override {
        (void)from;
        calls.push_back("Hard " + std::to_string(count));
    }
    std::vector<std::string> calls;
};

// The mode triggers stay set on this graph: it has no transitions for them.
inline constexpr const char* kScreensGraph = R"({
  "name": "Pages",
  "defaultState": "HomePage",
  "triggers": ["GameTroopsNewCard", "Levels", "Arena", "Missions", "Back", "BattleSettingsPage"],
  "states": [ { "name": "HomePage" } ]
})";

inline const std::vector<std::string> kModeTriggers = {"Levels", "Arena", "Missions"};

// The types registered; runs before the world's Player.
struct BattlefieldTestTypes {
    BattlefieldTestTypes() {
        LifetimeManagement::RegisterLifetimeTypes();
        RegisterMetaBattlefieldTypes();
        RegisterBattleTestingTypes();
        LifetimeManagement::Lifetime::RegisterType<FakeSource, ArmySetupSource>();
    }
};

class BattlefieldFixture : public ::testing::Test {
  protected:
    struct Team {
        TeamCharacter* unit = nullptr;
        ArmyFieldAbility* field = nullptr;
        BagAbility* wallet = nullptr;  // player's only
    };

    BattlefieldFixture() : settingsScope(settings), player(std::make_unique<engine::Player>()) {
        // The saves and the card shop before the wallet, as in the main scene.
        engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        engine::GameObject::Create("CardsManager")->AddComponent<CardsManager>();
        BattlefieldAssets assets(playerSide, enemySide);
        assets.troops = {swordsman, archer};
        assets.heroes = {wizard};
        BattlefieldOptions options;
        options.parts = BattlefieldParts::None();
        options.parts.war = true;
        options.parts.teams = true;
        options.withArmyManager = true;
        options.addPlayerAbilities = [this](engine::GameObject& team) {
            ours.wallet = team.AddComponent<BagAbility>();
            engine::GameObject::Create("Inventory", &team)->AddComponent<InventoryAbility>();
        };
        Battlefield field = BuildBattlefield(assets, options);
        world = field.characters;
        war = field.war;
        ours.unit = field.player;
        ours.field = field.playerField;
        theirs.unit = field.enemy;
        theirs.field = field.enemyField;
        army = field.armyManager;
        controller = engine::GameObject::Create("GameStateController")->AddComponent<GameStateController>();

        engine::GameObject* screensObject = engine::GameObject::Create("Screens");
        screens = screensObject->AddComponent<UIStateController>();
        screens->isGlobal = true;
        pages = screensObject->AddComponent<engine::Animator>();
        pages->SetGraph(
            std::make_shared<engine::StateGraph>(engine::StateGraph::Parse(kScreensGraph, "screens")));

        UnitFramework::PassiveSystem::InitializeOnLoad();
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
    }
    ~BattlefieldFixture() override { player.reset(); }

    void Step(int frames = 1) { player->StepFrames(frames, kFrame); }

    // The battle manager over both team units, with `source` current from the scene (or none).
    BattleManager* MakeBattleManager(ArmySetupSource* source) {
        engine::GameObject* object = engine::GameObject::Create("BattleManager");
        object->SetActive(false);
        manager = object->AddComponent<BattleManager>();
        manager->player = ours.unit;
        manager->enemy = theirs.unit;
        manager->enemySetupSource = source;
        manager->StagesUpdated.Add([this](BattleManager*) { ++stagesUpdated; });
        object->SetActive(true);
        Step();
        return manager;
    }

    // A source of that kind with a location object, hidden until it is current.
    FakeSource* MakeSource(const std::string& name, ArmySetupSourceKind kind = ArmySetupSourceKind::Other) {
        engine::GameObject* object = engine::GameObject::Create(name);
        auto* source = object->AddComponent<FakeSource>();
        source->kind = kind;
        source->enemyType = archer;
        engine::GameObject* location = engine::GameObject::Create(name + "Location");
        location->SetActive(false);
        source->location = location;
        return source;
    }

    // The result page (hidden, set up with the screens) with the continue and triple-reward buttons.
    ResultPage* MakeResultPage() {
        engine::GameObject* object = engine::GameObject::Create("ResultPage");
        object->SetActive(false);
        page = object->AddComponent<ResultPage>();
        page->adsFacade = &ads;
        page->receiveCoinsView = &coinsView;
        page->playersGroup = playerSide;
        page->windowTitle = engine::GameObject::Create("Title", object)->AddComponent<engine::Text>();
        page->windowTitleImage =
            engine::GameObject::Create("TitleImage", object)->AddComponent<engine::Image>();
        page->winRibbon = "WinRibbon";
        page->loseRibbon = "LoseRibbon";
        page->winEffect = engine::GameObject::Create("WinEffect", object);
        page->winParticles = engine::GameObject::Create("WinParticles", object);
        page->rewardsContainer = &engine::GameObject::Create("Rewards", object)->transform();
        page->doubleCoinsIcon = engine::GameObject::Create("DoubleCoins", object);
        page->doubleCoinsLeftText =
            engine::GameObject::Create("DoubleCoinsLeft", object)->AddComponent<engine::Text>();
        engine::GameObject* continueObject = engine::GameObject::Create("Continue", object);
        continueButton = continueObject->AddComponent<engine::Button>();
        page->endBattleButton = continueObject->AddComponent<EndBattleButton>();
        SetTriggers(*page->endBattleButton);
        engine::GameObject* tripleObject = engine::GameObject::Create("TripleReward", object);
        page->rewardButton = tripleObject->AddComponent<EndBattleButton>();
        SetTriggers(*page->rewardButton);
        static_cast<IInitializableUI*>(page)->Initialize();
        return page;
    }

    // The mode triggers, and the pages it selects recorded in selectedPages.
    void SetTriggers(EndBattleButton& button) {
        button.levelsTrigger = "Levels";
        button.arenaTrigger = "Arena";
        button.missionTrigger = "Missions";
        button.selectPage = [this](int selected) { selectedPages.push_back(selected); };
    }

    // The mode triggers now set on the screen graph, in kModeTriggers order.
    std::vector<std::string> SetModeTriggers() const {
        std::vector<std::string> set;
        for (const std::string& trigger : kModeTriggers)
            if (pages->GetTrigger(trigger)) set.push_back(trigger);
        return set;
    }

    // Live characters of a side.
    int LiveOn(const CharactersGroupPtr& side) const {
        int count = 0;
        for (Character* character : LifetimeManagement::Lifetime::GetList<Character>()->ToList())
            if (character->group == side) ++count;
        return count;
    }

    army_test::TempDataFolder data;
    engine::SettingsStore settings;
    engine::SettingsStore::Scope settingsScope;
    BattlefieldTestTypes types;
    std::unique_ptr<engine::Player> player;
    CharactersGroupPtr playerSide = army_test::MakeSide("Player");
    CharactersGroupPtr enemySide = army_test::MakeSide("Enemy");
    // Level 0: the middle place; level 1: the middle row.
    std::shared_ptr<SquadInfo> swordsman = army_test::MakeType("Swordsman", {{4}, {3, 4, 5}});
    // Level 0: top and bottom middle.
    std::shared_ptr<SquadInfo> archer = army_test::MakeType("Archer", {{1, 7}});
    std::shared_ptr<SquadInfo> wizard = army_test::MakeType("Wizard", {{4}}, true);

    CharacterSystem* world = nullptr;
    WarManager* war = nullptr;
    GameStateController* controller = nullptr;
    Team ours;
    Team theirs;
    ArmyManager* army = nullptr;
    UIStateController* screens = nullptr;
    engine::Animator* pages = nullptr;
    BattleManager* manager = nullptr;
    ResultPage* page = nullptr;
    engine::Button* continueButton = nullptr;
    int stagesUpdated = 0;
    RecordingAds ads;
    RecordingCoinsView coinsView;
    std::vector<int> selectedPages;
};

}  // namespace Tovarin::battlefield_test
