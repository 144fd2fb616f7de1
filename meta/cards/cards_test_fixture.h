/*
 * Builds a complete, wired scene in one constructor, so a test can start acting at once and read
 * results from public fields. CardsManager is given two recorders in place of real objects, and
 * these turn the calls they receive into lines of text, which a test can compare in order. The
 * wallet, the inventory and the armies of `game` are tied together by shared pointers to the same
 * objects, so a change made through one is seen through the others. Registration, seeding and
 * wiring run in a fixed order inside CardsWorld.
 */
#pragma once

// Test support only (included by the *_test.cpp files of this folder): the army world of battle/army with
// the player's wallet, the inventory manager with a tile template, the card manager, stand-ins for the
// granted-cards window and the heroes roster, and screens whose graph knows the card triggers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_test_fixture.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_graph.h"
#include "engine/math/random.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/cards/cards_manager.h"
#include "meta/editor/register_meta_editor_types.h"
#include "meta/editor/squad_info_ui.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "meta/wallet/register_meta_wallet_types.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::cards_test {

using army_test::ArmyWorld;
using army_test::TempDataFolder;

// Records what the grants show: "SetupGet Archer 0, Swordsman 1", "BuyAgain 600".
class RecordingGrantWindow : public engine::Behaviour, public ICardsGrantWindow {
  public:
    // The separator is a space before the first squad and a comma before later ones; an empty list
    // records just "SetupGet". Each squad must have a squadInfo, since its name is read without a
    // check.
    void SetupGet(const std::vector<Squad>& squads) override {
        std::string line = "SetupGet";
        for (size_t i = 0; i < squads.size(); ++i)
            line += (i ? ", " : " ") + squads[i].squadInfo->name() + " " + std::to_string(squads[i].level);
        calls.push_back(line);
    }
    void ShowBuyAgain(const std::string& priceText) override { calls.push_back("BuyAgain " + priceText); }
    std::vector<std::string> calls;
};

// Found heroes by name; records "AddOrUpgrade Wizard".
class RecordingHeroes : public engine::Behaviour, public IHeroesManager {
  public:
    // A hero added twice gets two entries in both lists. IsFound stops at the first match, so
    // duplicates in `found` do not change its answer, while `calls` still shows how often the hero
    // was granted.
    void AddOrUpgrade(const SquadInfoPtr& hero) override {
        calls.push_back("AddOrUpgrade " + hero->name());
        found.push_back(hero->name());
    }
    bool IsFound(const SquadInfoPtr& hero) const override {
        for (const std::string& name : found)
            if (name == hero->name()) return true;
        return false;
    }
    std::vector<std::string> calls;
    std::vector<std::string> found;
};

// Both transitions start from any state, so a test can fire a trigger without first returning to
// HomePage, and the state reached tells which trigger fired.
inline constexpr const char* kCardPagesGraph = R"({
  "name": "Pages",
  "defaultState": "HomePage",
  "triggers": ["GameTroopsNewCard", "LuckyTimeWindow"],
  "states": [ { "name": "HomePage" }, { "name": "NewCardPage" }, { "name": "LuckyTimePage" } ],
  "anyStateTransitions": [ { "trigger": "GameTroopsNewCard", "to": "NewCardPage" },
                           { "trigger": "LuckyTimeWindow", "to": "LuckyTimePage" } ]
})";

// One run of the game with the card shop.
class CardsWorld {
  public:
    // The types are registered before any object is built from them, and the fixed seed makes
    // gameplay draws repeat from run to run, so tests can expect exact results.
    CardsWorld() : settingsScope(settings) {
        RegisterMetaWalletTypes();
        RegisterMetaEditorTypes();
        engine::Random::SeedGameplay(20240601);

        engine::GameObject* walletObject = engine::GameObject::Create("PlayerWallet");
        // Kept inactive while components are added, so that activation finds BagAbility and
        // TeamCharacter both present.
        walletObject->SetActive(false);
        bag = walletObject->AddComponent<BagAbility>();
        walletObject->AddComponent<TeamCharacter>();
        walletObject->SetActive(true);

        engine::GameObject* screensObject = engine::GameObject::Create("Screens");
        screensObject->AddComponent<UIStateController>()->isGlobal = true;
        pages = screensObject->AddComponent<engine::Animator>();
        pages->SetGraph(
            std::make_shared<engine::StateGraph>(engine::StateGraph::Parse(kCardPagesGraph, "pages")));

        list = &engine::GameObject::Create("List")->transform();
        inventory = engine::GameObject::Create("InventoryManager")->AddComponent<InventoryManager>();
        // The same inventory object that our side of the army world uses, so squads added through
        // the manager and squads seen by the battle code cannot drift apart.
        inventory->playerInventory = game.ours.inventory;
        inventory->playerBag = bag;
        inventory->squadsContainer = list;
        // The tile's RectTransform and CanvasGroup are added before SquadInfoUI, so they already
        // exist when that component arrives.
        inventory->squadInfo = engine::Template("SquadTile", [](engine::GameObject& object) {
            object.AddComponent<engine::RectTransform>();
            object.AddComponent<engine::CanvasGroup>();
            object.AddComponent<SquadInfoUI>();
        });

        window = engine::GameObject::Create("NewCardsWindow")->AddComponent<RecordingGrantWindow>();
        heroes = engine::GameObject::Create("Heroes")->AddComponent<RecordingHeroes>();
        continueButton = engine::GameObject::Create("Continue")->AddComponent<UIPanelButton>();

        engine::GameObject* cardsObject = engine::GameObject::Create("CardsManager");
        // The manager wakes only after its cards, window, roster and button are assigned;
        // activating it earlier would start it with these fields still unset.
        cardsObject->SetActive(false);
        cards = cardsObject->AddComponent<CardsManager>();
        cards->cards = {{CardType::Troops, 0, 20000, {100, 0, 0}}, {CardType::Troops, 1, 30000, {100, 0, 0}}};
        cards->simpleBoxCard = {CardType::Troops, 0, 0, {100, 0, 0}};
        cards->heroBoxCard = {CardType::Hero, 0, 0, {100, 0, 0}};
        cards->newCardsWindow = window;
        cards->heroesManager = heroes;
        cards->uIPanelButton = continueButton;
        cardsObject->SetActive(true);
        game.Step();
        // Assigned after the step, so a test begins with exactly these two squads open, whatever
        // the step itself did to the list.
        game.manager->openSquads = {game.swordsman, game.archer};
    }

    // Every cell of the player's field but `free` holds a swordsman (not saved).
    void FillField(int free) {
        // Filling starts at index 0, so the free cells are the last ones: with `free` 2, the final
        // two stay as they were. Zero fills the whole field; a negative value would run past the
        // last cell.
        for (int i = 0; i < army_test::kCells - free; ++i)
            game.ours.field->armyCells[static_cast<size_t>(i)]->Setup(Squad(game.swordsman, 0), false);
    }

    // Declaration order matters here: members are built from top to bottom and destroyed in
    // reverse. `settings` must precede the scope that takes it, and both stand before `game` is
    // built and outlast it.
    TempDataFolder data;
    engine::SettingsStore settings;
    engine::SettingsStore::Scope settingsScope;
    ArmyWorld game;
    // Plain pointers to components that live on their game objects; CardsWorld does not delete
    // them.
    BagAbility* bag = nullptr;
    engine::Animator* pages = nullptr;
    engine::Transform* list = nullptr;
    InventoryManager* inventory = nullptr;
    RecordingGrantWindow* window = nullptr;
    RecordingHeroes* heroes = nullptr;
    UIPanelButton* continueButton = nullptr;
    CardsManager* cards = nullptr;
};

}  // namespace Tovarin::cards_test
