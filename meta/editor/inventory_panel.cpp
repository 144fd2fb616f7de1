/*
 * Follows the dragged tile on every update and settles where it lands on release. Over the panel
 * the tile itself is shown; elsewhere it is hidden, and a ray onto the field moves the squad's
 * preview instead. OnDrop repeats both tests at the release position, lets ResolveDrop choose the
 * outcome and leaves the item to carry it out. The panel and the dragged tile are both looked up
 * through the InventoryManager, so without a manager or a current tile the drag code does nothing.
 * Updates arrive only between OnEnable and OnDisable.
 */
#include "meta/editor/inventory_panel.h"

#include <algorithm>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/camera/camera_unit.h"
#include "battle/camera/target_lerp_ability.h"
#include "battle/flow/game_state_controller.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/raycast_hit.h"
#include "frameworks/time/time_manager.h"
#include "meta/editor/army_edit_model.h"
#include "meta/editor/squad_info_ui.h"
#include "meta/wallet/inventory_manager.h"

namespace Tovarin {

namespace {

constexpr float kPreviewHeight = 2.0f;

// Any missing link, be it controller, camera unit or ability, leaves the camera as it is. Opening
// the panel selects anchor 2 and closing it selects anchor 1.
void ChangeCameraTarget(int anchor) {
    GameStateController* controller = GameStateController::Instance();
    CameraUnit* unit = controller ? controller->cameraUnit.get() : nullptr;
    if (auto* lerp = unit ? unit->GetAbility<TargetLerpAbility>() : nullptr) lerp->ChangeTarget(anchor);
}

// Only x and z follow the ray; the height is fixed, so the preview does not jump as the ray
// crosses colliders of different heights. A hit at (3, 0.4, 7) puts it at (3, 2, 7).
void PlacePreview(SquadInfoUI& item, engine::Vector3 point) {
    if (engine::GameObject* view = item.squadView.get())
        view->transform().set_position(engine::Vector3(point.x, kPreviewHeight, point.z));
}

}  // namespace

InventoryPanel* InventoryPanel::Instance() {
    InventoryManager* manager = InventoryManager::Instance();
    return manager ? dynamic_cast<InventoryPanel*>(manager->inventoryPanel.get()) : nullptr;
}

SquadInfoUI* InventoryPanel::CurrentSquadUI() {
    InventoryManager* manager = InventoryManager::Instance();
    return manager ? dynamic_cast<SquadInfoUI*>(manager->currentSqudUI.get()) : nullptr;
}

void InventoryPanel::OnEnable() {
    ReorderInventory();
    ChangeCameraTarget(2);
    // The flag keeps registration paired: a repeated enable adds the panel once, and a disable
    // removes it only if it was added.
    if (!registered_) {
        TimeManagement::TimeManager::AddUpdatable(this);
        registered_ = true;
    }
}

void InventoryPanel::OnDisable() {
    ChangeCameraTarget(1);
    if (registered_) {
        TimeManagement::TimeManager::RemoveUpdatable(this);
        registered_ = false;
    }
}

bool InventoryPanel::PointerOverPanel(engine::Vector2 screenPosition) const {
    // A hidden panel still has a rectangle, so without this check a pointer over that area would
    // count as being on the panel.
    if (!gameObject().activeInHierarchy()) return false;
    const engine::RectTransform* rect = panelRect.get();
    if (!rect) rect = GetComponent<engine::RectTransform>();
    return rect && rect->RectangleContainsScreenPoint(screenPosition);
}

// True means that the ray hit something, not that it hit a cell: bare ground gives true with a
// null cell. The cell is always reset, but the point is written only on a hit, so callers must
// check the result before using it.
bool InventoryPanel::CastField(engine::Vector2 screenPosition, engine::Vector3& point, ArmyCell*& cell) {
    cell = nullptr;
    engine::Camera* camera = GameStateController::DefaultCamera();
    if (!camera) camera = engine::Camera::main();
    if (!camera) return false;
    engine::RaycastHit hit;
    engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screenPosition.x, screenPosition.y, 0.0f));
    if (!engine::PhysicsQueries::Raycast(ray, hit)) return false;
    point = hit.point;
    if (engine::Transform* transform = hit.transform()) {
        // The collider may sit on a child of the cell, so the search goes up through the parents.
        ArmyCell* found = transform->gameObject().GetComponentInParent<ArmyCell>();
        // Only the player's own field takes squads; a cell of the other side counts as no cell.
        ArmyManager* army = ArmyManager::Instance();
        ArmyFieldAbility* field = army ? army->playerArmy.get() : nullptr;
        if (found && field &&
            std::any_of(field->armyCells.begin(), field->armyCells.end(),
                        [&](const engine::Ref<ArmyCell>& c) { return c.get() == found; }))
            cell = found;
    }
    return true;
}

void InventoryPanel::OnUpdate() {
    SquadInfoUI* item = CurrentSquadUI();
    if (!item) return;
    engine::Vector2 position = item->PointerPosition();
    if (PointerOverPanel(position)) {
        returnToPanel = true;
        item->Show();
        return;
    }
    returnToPanel = false;
    engine::Vector3 point;
    ArmyCell* cell = nullptr;
    // A miss keeps the last cell and preview position, while a hit outside the player's cells
    // clears currentCell.
    if (CastField(position, point, cell)) {
        currentCell = cell;
        PlacePreview(*item, point);
    }
    item->Hide();
}

void InventoryPanel::OnDrop(engine::PointerEventData& eventData) {
    SquadInfoUI* item = CurrentSquadUI();
    if (!item) return;
    engine::Log::Info("OnDrop");
    DropInput input;
    input.overPanel = PointerOverPanel(eventData.position);
    input.panelShown = gameObject().activeInHierarchy();
    input.fromCell = static_cast<bool>(item->dragFromCell) || !item->dragFromPanel;
    engine::Vector3 point;
    ArmyCell* cell = nullptr;
    // A drop on the panel casts no ray, so a cell lying behind the panel cannot take the squad.
    if (!(input.overPanel && input.panelShown)) {
        input.rayHit = CastField(eventData.position, point, cell);
        input.hitCell = cell != nullptr;
        if (cell) input.cellSquad = cell->currentSquad;
    }
    DropOutcome outcome = ResolveDrop(input, item->squad);
    // Set from the release position before the item acts, so that returnToPanel and currentCell
    // describe this drop and not the last update.
    returnToPanel = input.overPanel && input.panelShown;
    if (input.rayHit) {
        currentCell = cell;
        PlacePreview(*item, point);
    }
    switch (outcome) {
        case DropOutcome::Merge:
        case DropOutcome::Place:
            item->DropSquad(cell);
            break;
        case DropOutcome::ReturnToPanel:
        case DropOutcome::ReturnToCell:
            item->ReturnSquad();
            break;
    }
    if (returnToPanel) ReorderInventory();
}

void InventoryPanel::ReorderInventory() {
    InventoryManager* manager = InventoryManager::Instance();
    engine::Transform* list = manager ? manager->squadsContainer.get() : nullptr;
    if (!list) return;
    std::vector<engine::Transform*> items;
    std::vector<Squad> squads;
    for (size_t i = 0; i < list->childCount(); ++i) {
        engine::Transform* child = list->GetChild(i);
        auto* ui = child->gameObject().GetComponent<SquadInfoUI>();
        if (!ui) continue;
        items.push_back(child);
        squads.push_back(ui->squad);
    }
    std::vector<size_t> places = InventoryPlaces(squads);
    std::vector<size_t> byPlace(items.size());
    // InventoryPlaces gives each tile's place; this inverts it to the tile for each place. Places
    // {2, 0, 1} become {1, 2, 0}: tile 1 goes first, then tile 2, then tile 0.
    for (size_t i = 0; i < items.size(); ++i) byPlace[places[i]] = i;
    // Places are filled in ascending order, so a later move never shifts a tile already set.
    // Children that are not tiles end up behind them.
    for (size_t place = 0; place < byPlace.size(); ++place) items[byPlace[place]]->SetSiblingIndex(place);
}

}  // namespace Tovarin
