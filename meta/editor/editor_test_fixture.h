/*
 * Builds a whole editor scene in one constructor, so that a test can drag inventory tiles with
 * made-up pointer events and read back what became of the squads. Lifetime types are registered
 * before components are created, and the panel is switched on only after the manager it depends on
 * is wired. AddOwned puts a squad into the inventory and a tile into the list, DragItem drives a
 * tile through its own handlers, and Items, LiveUnits and Inventory report the tiles, units and
 * data separately, so a test can check that they agree.
 */
#pragma once

// Test support only: the army test world (fields, saves, army registry) plus the battle-setup editor: a
// camera looking straight down on the player's field, the inventory manager with its item template and
// list, the inventory panel across the top of the screen, and the cell drag handler.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/army/army_field_test_fixture.h"
#include "battle/flow/game_state_controller.h"
#include "engine/camera/camera.h"
#include "engine/input/screen.h"
#include "engine/physics/physics_queries.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "meta/editor/army_cell_drag_handler.h"
#include "meta/editor/inventory_panel.h"
#include "meta/editor/register_meta_editor_types.h"
#include "meta/editor/squad_info_ui.h"
#include "meta/wallet/inventory_manager.h"

namespace Tovarin::editor_test {

using army_test::ArmyWorld;
using army_test::TempDataFolder;

class EditorWorld {
  public:
    // Every event made here carries this id, so a press, its moves and its release belong to one
    // pointer.
    static constexpr int kPointer = 0;

    EditorWorld() {
        RegisterMetaEditorTypes();
        engine::Screen::SetResolution(1000, 1000);
        // Three merge steps, so levels 0 and 1 light merge hints and level 2 does not.
        auto levels = std::make_shared<UnitLevelsSetup>();
        levels->levelModifiers = {{1.1f, 1.1f, 0}, {1.1f, 1.1f, 0}, {1.1f, 1.1f, 0}};
        game.swordsman->levelsSetup = levels;
        game.archer->levelsSetup = levels;

        engine::GameObject* eye = engine::GameObject::Create("Camera");
        camera = eye->AddComponent<engine::Camera>();
        // CastField falls back to the main camera when the controller offers none, so its rays
        // come from this one.
        camera->set_isMain(true);
        // The view direction is parallel to the world's up axis, so +z is given as the up vector
        // instead; it becomes the top of the screen.
        eye->transform().SetPositionAndRotation(
            engine::Vector3(0, 40, -15.5f),
            engine::Quaternion::LookRotation(engine::Vector3(0, -1, 0), engine::Vector3(0, 0, 1)));

        controller = engine::GameObject::Create("GameStateController")->AddComponent<GameStateController>();
        controller->canControlArmy = true;

        engine::GameObject* panelObject = engine::GameObject::Create("InventoryPanel");
        // Inactive while it is being wired: the panel's OnEnable sorts the list through the
        // inventory manager, which does not exist yet.
        panelObject->SetActive(false);
        auto* rect = panelObject->AddComponent<engine::RectTransform>();
        rect->set_sizeDelta(engine::Vector2(1000, 100));
        // Centred at y 950 with a height of 100, the panel covers y 900 to 1000 of the 1000 by
        // 1000 screen. OverPanel() is its middle, and OverNothing() at y 5 is far below it.
        panelObject->transform().set_position(engine::Vector3(500, 950, 0));
        panel = panelObject->AddComponent<InventoryPanel>();
        engine::GameObject* scrollObject = engine::GameObject::Create("Scroll", panelObject);
        scroll = scrollObject->AddComponent<engine::ScrollRect>();
        list = &engine::GameObject::Create("List", scrollObject)->transform();
        // A sibling of the scroll object, not part of the list, so a tile moved here during a drag
        // is absent from Items() until it is put back.
        panel->squadsUIParent = &engine::GameObject::Create("DragLayer", panelObject)->transform();

        engine::GameObject* managerObject = engine::GameObject::Create("InventoryManager");
        manager = managerObject->AddComponent<InventoryManager>();
        // The manager works on the same inventory object that Inventory() reads, so changes made
        // by a drop show up there.
        manager->playerInventory = game.ours.inventory;
        manager->squadsContainer = list;
        manager->inventoryPanel = panel;
        manager->squadInfo = engine::Template("SquadTile", [](engine::GameObject& object) {
            object.AddComponent<engine::RectTransform>();
            object.AddComponent<engine::CanvasGroup>();
            object.AddComponent<SquadInfoUI>();
        });
        engine::GameObject::Create("CellDragHandler")->AddComponent<ArmyCellDragHandler>();
        game.Step();
        panelObject->SetActive(true);
        game.Step();
        // Rays test colliders where physics last saw them, so the positions are pushed over before
        // the first drag casts one.
        engine::PhysicsQueries::SyncTransforms();
    }

    // An owned squad with its tile in the list.
    SquadInfoUI* AddOwned(const std::shared_ptr<SquadInfo>& type, int level) {
        Squad squad(type, level);
        // The squad goes into the data and onto a tile. With only one of the two, Items() and
        // Inventory() would disagree before the test even starts.
        game.ours.inventory->squads.push_back(squad);
        engine::GameObject* object = manager->squadInfo.Instantiate(list);
        auto* item = object->GetComponent<SquadInfoUI>();
        item->Setup(squad, list, false);
        return item;
    }

    // Projects the cell's position through the test camera and drops the depth, which gives a
    // pointer position whose ray goes back to that cell. The index is not checked here.
    engine::Vector2 ScreenOf(int cell) const {
        engine::Vector3 at =
            camera->WorldToScreenPoint(game.ours.field->armyCells[cell]->transform().position());
        return engine::Vector2(at.x, at.y);
    }
    static engine::Vector2 OverPanel() { return engine::Vector2(500, 950); }
    // Outside the panel and over no collider.
    static engine::Vector2 OverNothing() { return engine::Vector2(5, 5); }

    engine::PointerEventData Event(engine::Vector2 position) const {
        engine::PointerEventData data;
        data.pointerId = kPointer;
        data.position = position;
        return data;
    }

    // Press on the item, hold for the pick-up delay, move to `to` and let go there.
    void DragItem(SquadInfoUI* item, engine::Vector2 to) {
        // The handlers are called directly, so the press need not match the tile's real place in
        // the list; any point on the panel will do.
        engine::PointerEventData press = Event(OverPanel());
        item->OnInitializePotentialDrag(press);
        game.Step();  // 0.25 s: picked up
        engine::PointerEventData move = Event(to);
        item->OnDrag(move);
        // A frame between the move and the release lets the panel's OnUpdate follow the pointer to
        // `to`, as it would in a real drag.
        game.Step();
        engine::PointerEventData release = Event(to);
        item->OnPointerUp(release);
        game.Step();
    }

    // Tiles in sibling order, which is the order ReorderInventory sets. Children without a
    // SquadInfoUI are skipped.
    std::vector<SquadInfoUI*> Items() const {
        std::vector<SquadInfoUI*> items;
        for (size_t i = 0; i < list->childCount(); ++i)
            if (auto* item = list->GetChild(i)->gameObject().GetComponent<SquadInfoUI>())
                items.push_back(item);
        return items;
    }
    // Active characters anywhere (placed squads and previews).
    static int LiveUnits() {
        int count = 0;
        // A unit counts only if all its parents are active too, so a squad hidden through its
        // parent object adds nothing.
        for (Character* c : engine::FindObjectsOfType<Character>())
            count += c->gameObject().activeInHierarchy();
        return count;
    }
    // Squads in stored order, not tile order: A at level 0 followed by B at level 2 gives "A 0,B
    // 2", and an empty inventory gives an empty string.
    std::string Inventory() const {
        std::string text;
        for (const Squad& squad : game.ours.inventory->squads)
            text += (text.empty() ? "" : ",") + squad.squadInfo->name() + " " + std::to_string(squad.level);
        return text;
    }

    // Declared before the world, so it is constructed first and destroyed last, and the folder
    // outlives everything the world does with it.
    TempDataFolder folder;
    ArmyWorld game;
    engine::Camera* camera = nullptr;
    GameStateController* controller = nullptr;
    InventoryPanel* panel = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::Transform* list = nullptr;
    InventoryManager* manager = nullptr;
};

}  // namespace Tovarin::editor_test
