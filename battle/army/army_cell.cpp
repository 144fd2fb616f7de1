/*
 * Runs one square of an army field: it turns a squad into spawned units, gives them back to the
 * pool when the squad goes, and turns presses into drags. Setup keeps the squad and its object in
 * step and may save the player's army. A drag begins only if the handler accepts the press; the
 * cell then lets its squad go, and canDrag lets the later move and release events through.
 */
#include "battle/army/army_cell.h"

#include <vector>

#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/flow/game_state_controller.h"
#include "battle/world/character.h"
#include "engine/input/input.h"
#include "engine/math/vector2.h"
#include "engine/time/player_registry.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

namespace {

// The game's drag handler.
struct CellDragging {
    UnitFramework::InterfaceRef<IArmyCellDragHandler> handler;
};

}  // namespace

void ArmyCell::SetDragHandler(IArmyCellDragHandler* handler) {
    if (CellDragging* dragging = engine::PerPlayer<CellDragging>()) dragging->handler = handler;
}

IArmyCellDragHandler* ArmyCell::DragHandler() {
    engine::Player* player = engine::Player::Current();
    // The player or its entry may be absent, when no game is running or no handler was ever set;
    // either way the result is null.
    const CellDragging* dragging = player ? player->FindService<CellDragging>() : nullptr;
    return dragging ? dragging->handler.get() : nullptr;
}

void ArmyCell::Construct() {
    LifetimeBehaviour::Construct();
    // The box must be known before Initialize, whose SetInteractable skips a cell without one.
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider>();
}

void ArmyCell::Initialize() {
    LifetimeBehaviour::Initialize();
    SetInteractable();
}

ArmyFieldAbility* ArmyCell::Field() const {
    if (ArmyFieldAbility* field = armyField.get()) return field;
    return GetComponentInParent<ArmyFieldAbility>();
}

void ArmyCell::Setup(std::optional<Squad> squad, bool save) {
    ArmyFieldAbility* field = Field();
    if (squad && !squad->IsEmpty()) {
        currentSquad = std::move(squad);
        // Must come before currentSquadObject is overwritten, or the cell would lose the old
        // object with its units still in it.
        DestroySquadObject();
        engine::GameObject* object = currentSquad->CreateSquad(&transform(), field ? field->team : nullptr);
        currentSquadObject = object;
        if (object)
            object->transform().SetPositionAndRotation(transform().position(), transform().rotation());
        if (field) field->SetupTeam();
    } else if (currentSquad) {
        currentSquad.reset();
        DestroySquadObject();
    }
    // Both branches lead here, and so does emptying a cell that is already empty, so that call can
    // still save.
    if (!save || !field) return;
    ArmyManager* manager = ArmyManager::Instance();
    if (manager && manager->playerArmy.get() == field) SaveManager::SaveArmyFields(*field);
}

void ArmyCell::SetInteractable() {
    if (engine::BoxCollider* box = boxCollider.get()) box->set_enabled(interactable);
}

void ArmyCell::DestroySquadObject() {
    engine::GameObject* object = currentSquadObject.get();
    currentSquadObject.reset();
    if (!object) return;
    // The units go back to the pool before their parent is destroyed, so that they are not
    // destroyed with it.
    for (Character* character : object->GetComponentsInChildren<Character>(true))
        LifetimeManagement::LifetimePool::RestoreInstance(&character->gameObject());
    engine::Destroy(object);
}

int ArmyCell::GetPointerID(engine::Vector3 screenPosition) {
    const std::vector<engine::Touch>& touches = engine::Input::touches();
    if (touches.empty()) return kNoPointer;
    engine::Vector2 at(screenPosition.x, screenPosition.y);
    int nearest = touches.front().fingerId;
    float best = engine::Vector2::Distance(touches.front().position, at);
    for (size_t i = 1; i < touches.size(); ++i) {
        float distance = engine::Vector2::Distance(touches[i].position, at);
        if (distance < best) {
            best = distance;
            nearest = touches[i].fingerId;
        }
    }
    return nearest;
}

engine::Vector3 ArmyCell::GetPointerPosition(int pointerID) {
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.fingerId == pointerID) return engine::Vector3(touch.position.x, touch.position.y, 0.0f);
    return engine::Input::mousePosition();
}

void ArmyCell::OnMouseDown() {
    GameStateController* controller = GameStateController::Instance();
    IArmyCellDragHandler* handler = DragHandler();
    bool allowed = interactable && controller && controller->canControlArmy && currentSquad && handler;
    // The handler is asked only when allowed is true, which also guarantees that the handler and
    // currentSquad are set before they are dereferenced.
    if (!allowed || !handler->BeginCellDrag(*this, *currentSquad)) {
        canDrag = false;
        return;
    }
    DestroySquadObject();
    canDrag = true;
    // Cleared only after BeginCellDrag has returned, because the handler was given a reference to
    // this very squad.
    currentSquad.reset();
}

void ArmyCell::OnMouseDrag() {
    if (!canDrag) return;
    if (IArmyCellDragHandler* handler = DragHandler()) handler->CellDrag(*this);
}

// canDrag is left set after the release; the next press decides it anew.
void ArmyCell::OnMouseUp() {
    if (!canDrag) return;
    if (IArmyCellDragHandler* handler = DragHandler()) handler->EndCellDrag(*this);
}

}  // namespace Tovarin
