/*
 * Turns the cards manager's grant events into queue entries and the queue into flying effects. UI
 * state changes set isInBattlePage: while it is false grants pile up, and once it is true both the
 * page change and every later grant empty the queue. A squad hidden here is shown again by
 * NewTroopsEffect::OnHit.
 */
#include "meta/editor/new_troops_effect_manager.h"

#include "battle/army/army_cell.h"
#include "battle/flow/game_state_controller.h"
#include "engine/camera/camera.h"
#include "meta/cards/cards_manager.h"
#include "meta/editor/new_troops_effect.h"

namespace Tovarin {

namespace {

engine::Camera* MainCamera() {
    engine::Camera* camera = GameStateController::DefaultCamera();
    return camera ? camera : engine::Camera::main();
}

}  // namespace

void NewTroopsEffectManager::Initialize() {
    LifetimeBehaviour::Initialize();
    UIStateController::StateChanged().Add<&NewTroopsEffectManager::OnStateChanged>(this);
}

void NewTroopsEffectManager::Dispose() {
    UIStateController::StateChanged().Remove<&NewTroopsEffectManager::OnStateChanged>(this);
    LifetimeBehaviour::Dispose();
}

void NewTroopsEffectManager::OnInitialized(CardsManager* cardsManager) {
    cardsManager->AddedToCell.Add<&NewTroopsEffectManager::OnAddedToCell>(this);
    cardsManager->AddedToInventory.Add<&NewTroopsEffectManager::OnAddedToInventory>(this);
}

// Mirrors OnInitialized, so that a cards manager going away leaves no handler of this object
// behind.
void NewTroopsEffectManager::OnDisposed(CardsManager* cardsManager) {
    cardsManager->AddedToCell.Remove<&NewTroopsEffectManager::OnAddedToCell>(this);
    cardsManager->AddedToInventory.Remove<&NewTroopsEffectManager::OnAddedToInventory>(this);
}

void NewTroopsEffectManager::OnAddedToCell(CardsManager*, const Squad&, ArmyCell* cell) {
    if (!cell) return;
    troopsEffectDatas.push_back({true, cell->transform().position(), cell});
    // Hidden from the moment of the grant, so the squad is not seen standing there before its
    // effect arrives.
    if (engine::GameObject* object = cell->currentSquadObject.get()) object->SetActive(false);
    // Bought on the setup page itself: the page will not open again before the fight, and a squad that
    // stayed hidden would stand out of the war, so it arrives now.
    if (isInBattlePage) PlayQueued();
}

void NewTroopsEffectManager::OnAddedToInventory(CardsManager*, const Squad&, SquadInfoUI*) {
    engine::Camera* camera = MainCamera();
    // A point near the lower left corner of the view, fixed at the time of the grant. With no
    // camera the target is the world origin.
    engine::Vector3 target = camera
                                 ? camera->ViewportToWorldPoint(engine::Vector3(0.1f, 0.1f, kCameraDistance))
                                 : engine::Vector3();
    troopsEffectDatas.push_back({false, target, engine::Ref<ArmyCell>()});
    if (isInBattlePage) PlayQueued();
}

void NewTroopsEffectManager::OnStateChanged(UIStateController::State* state) {
    // A null state counts as having left the page.
    isInBattlePage = state && state->name == kBattlePage;
    if (isInBattlePage) PlayQueued();
}

void NewTroopsEffectManager::PlayQueued() {
    engine::Camera* camera = MainCamera();
    // Without a camera or a template the entries stay queued for the next call.
    if (!camera || !newTroopsEffectTemplate) return;
    engine::Transform& eye = camera->transform();
    while (!troopsEffectDatas.empty()) {
        // Copied, not referenced, because pop_front destroys the entry while its data is still
        // needed below.
        TroopsEffectData data = troopsEffectDatas.front();
        troopsEffectDatas.pop_front();
        engine::GameObject* object = newTroopsEffectTemplate.InstantiateInactive();
        // Placed before it is activated and aimed, because SetEffect takes the flight's start and
        // distance from the current position.
        object->transform().SetPositionAndRotation(eye.position() + eye.forward() * kCameraDistance,
                                                   engine::Quaternion::identity);
        object->SetActive(true);
        if (auto* effect = object->GetComponent<NewTroopsEffect>()) effect->SetEffect(data);
    }
}

}  // namespace Tovarin
