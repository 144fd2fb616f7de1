/*
 * Keeps one controller per running game and feeds the product of its factors into the frame
 * driver's time scale. The static calls go through Instance, which finds or creates the
 * controller. AddModifier and RemoveModifier edit the factor map and then call Recalculate, which
 * registers the controller with the TimeManager anew so that TimeScale is read again. Awake claims
 * the registry slot, and OnDestroy gives up both the slot and the modifier.
 */
#include "shell/clock/game_time_controller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/time/player.h"
#include "engine/time/player_registry.h"
#include "frameworks/time/time_manager.h"

namespace Tovarin {

namespace {

// A controller counts as gone once its own or its object's destruction is requested, even while
// the registry still holds it.
bool Alive(const GameTimeController* controller) {
    return controller && !controller->destroyRequested() && !controller->gameObject().destroyRequested();
}

using Registry = engine::PlayerRegistry<GameTimeController>;

}  // namespace

GameTimeController* GameTimeController::Instance() {
    if (GameTimeController* live = Registry::Get(); Alive(live)) return live;
    if (!engine::Player::Current()) return nullptr;
    for (GameTimeController* found : engine::FindObjectsOfType<GameTimeController>()) {
        if (Alive(found)) {
            Registry::Set(found);
            return found;
        }
    }
    engine::GameObject::Create(TypeName)->AddComponent<GameTimeController>();  // Awake registers it
    return Registry::Get();
}

void GameTimeController::CreateInstance() {
    if (GameTimeController* controller = Instance())
        engine::Log::Info(controller->gameObject().name() + " initialized");
}

void GameTimeController::AddModifier(const engine::Object* owner, float factor) {
    if (!owner) return;
    GameTimeController* controller = Instance();
    if (!controller) return;
    // Assignment replaces: an owner that sets 2 and then 0.5 contributes 0.5, not 1.
    controller->modifiers[owner->GetInstanceID()] = factor;
    controller->Recalculate();
}

void GameTimeController::RemoveModifier(const engine::Object* owner) {
    GameTimeController* controller = Instance();
    if (!controller) return;
    if (owner) controller->modifiers.erase(owner->GetInstanceID());
    controller->Recalculate();
}

float GameTimeController::TimeScale() const {
    float scale = 1.0f;
    // One factor of 0 holds the product at 0; removing it brings back the others' product without
    // any division.
    for (const auto& [owner, factor] : modifiers) scale *= factor;
    return scale;
}

void GameTimeController::Recalculate() {
    // The driver reads a factor only when a modifier is added, so a change is a remove and add.
    if (registered) TimeManagement::TimeManager::RemoveTimeScaleModifier(this);
    TimeManagement::TimeManager::AddTimeScaleModifier(this);
    registered = true;
}

void GameTimeController::Awake() {
    // A duplicate leaves before it registers a modifier, so its OnDestroy finds the flag false and
    // skips the driver.
    if (GameTimeController* other = Registry::Get(); Alive(other) && other != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Registry::Set(this);
    engine::DontDestroyOnLoad(&gameObject());
    Recalculate();
}

void GameTimeController::OnDestroy() {
    // The driver was handed this object's address, so the entry has to go before the object does.
    if (registered) TimeManagement::TimeManager::RemoveTimeScaleModifier(this);
    registered = false;
    Registry::Forget(this);
}

}  // namespace Tovarin
