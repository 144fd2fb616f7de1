/*
 * Runs the game's state machine: SwitchState sets the time modifier, ambience, camera anchor and
 * music for the new state, then announces it through onChangeState. Entering Battle goes through
 * BattleStart to the war manager, whose Win and Cancelled events come back here and lead to
 * BattleEnd. Pan and zoom are held from Initialize on, released by BattleStart and held again by
 * BattleEnd. The war subscription made in Initialize is undone in Dispose, against the same war
 * object.
 */
#include "battle/flow/game_state_controller.h"

#include "battle/camera/pan_zoom_ability.h"
#include "battle/camera/target_lerp_ability.h"
#include "battle/flow/war_manager.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/time/player_registry.h"
#include "shell/audio/audio_manager.h"
#include "shell/clock/game_time_controller.h"

namespace Tovarin {

namespace {

using Registry = engine::PlayerRegistry<GameStateController>;

}  // namespace

GameStateController* GameStateController::Instance() {
    // A failed search is not stored, so a call made before the controller is loaded returns null
    // and a later one searches again.
    if (GameStateController* controller = Registry::Get()) return controller;
    GameStateController* found = engine::FindObjectOfType<GameStateController>();
    if (found) Registry::Set(found);
    return found;
}

engine::Camera* GameStateController::DefaultCamera() {
    GameStateController* controller = Instance();
    if (!controller) return nullptr;
    CameraUnit* unit = controller->cameraUnit.get();
    return unit ? unit->camera.get() : nullptr;
}

void GameStateController::Construct() {
    LifetimeBehaviour::Construct();
    // The camera sits below this controller and cannot name it; it asks for the state changes here.
    engine::Ref<GameStateController> self = this;
    // The provider captures a Ref and not a bare pointer, so a call after this controller is
    // destroyed yields null instead of a dangling event.
    CameraUnit::SetGameStateEvents([self]() -> engine::Event<GameState>* {
        GameStateController* controller = self.get();
        return controller ? &controller->onChangeState : nullptr;
    });
}

void GameStateController::Initialize() {
    LifetimeBehaviour::Initialize();
    HoldPanZoom(true);
    if (WarManager* war = WarManager::Instance()) {
        war->Win.Add<&GameStateController::OnWarWin>(this);
        war->Cancelled.Add<&GameStateController::OnWarCancelled>(this);
        // Kept so that Dispose unsubscribes from this very war, not from whatever Instance() would
        // find by then.
        subscribedWar = war;
    }
}

void GameStateController::Dispose() {
    if (WarManager* war = subscribedWar.get()) {
        war->Win.Remove<&GameStateController::OnWarWin>(this);
        war->Cancelled.Remove<&GameStateController::OnWarCancelled>(this);
    }
    subscribedWar.reset();
    LifetimeBehaviour::Dispose();
}

void GameStateController::Destroy() {
    Registry::Forget(this);
    LifetimeBehaviour::Destroy();
}

void GameStateController::SwitchState(GameState state) {
    // A repeated state returns before the music, the events or BattleStart are triggered a second
    // time.
    if (state == currentState && firstTime) return;
    firstTime = true;
    GameState previous = currentState;

    // Replaces the 0 set on entering Pause, whatever state comes next, so leaving the pause for
    // Menu also lets time run again.
    if (previous == GameState::Pause) GameTimeController::AddModifier(this, 1);

    AudioManager* audio = AudioManager::Instance();
    if (audio) {
        if (state == GameState::Menu || state == GameState::BattleSetup)
            audio->PlayLoopedSFX(menuAmbient);
        else
            audio->StopLoopedSFX(menuAmbient);
    }

    switch (state) {
        case GameState::Menu:
            ChangeCameraTarget(kMenuAnchor);
            if (audio) audio->PlayMusic(menuMusic);
            break;
        case GameState::BattleSetup:
            ChangeCameraTarget(kBattleSetupAnchor);
            if (audio) audio->PlayMusic(battleSetupMusic);
            break;
        case GameState::Battle:
            // Back from the pause the camera stays where the player left it.
            if (previous != GameState::Pause) ChangeCameraTarget(kBattleAnchor);
            if (audio) audio->PlayMusic(battleMusic);
            // Also runs on the way back from Pause: onBattleStart fires again, while StartWar
            // returns early because the war is still running.
            BattleStart();
            break;
        case GameState::AfterBattle:
            if (audio) audio->StopMusic();
            break;
        case GameState::Pause:
            if (audio) audio->PlayMusic(pauseMusic);
            GameTimeController::AddModifier(this, 0);
            break;
    }

    // Set after the switch above, so onBattleStart and Started listeners still read the previous
    // state, while onChangeState listeners read the new one.
    currentState = state;
    onChangeState.Invoke(state);
}

void GameStateController::BattleStart() {
    onBattleStart.Invoke();
    if (WarManager* war = WarManager::Instance()) war->StartWar();
    HoldPanZoom(false);
}

void GameStateController::BattleEnd() {
    onBattleEnd.Invoke();
    HoldPanZoom(true);
}

void GameStateController::OnWarWin(WarManager* war, const CharactersGroup* winner) {
    (void)war;
    (void)winner;
    BattleEnd();
}

void GameStateController::OnWarCancelled(WarManager* war) {
    (void)war;
    // The shared end-of-battle steps come first, so onBattleEnd listeners run before the fields
    // are reset.
    BattleEnd();
    if (battleManagerBattleEnd) battleManagerBattleEnd();
    // The enemy source refills the enemy field, then the player's field opens for editing again.
    if (battleManagerUpdateStages) battleManagerUpdateStages();
    if (playerFieldUnlock) playerFieldUnlock();
}

void GameStateController::AddAdLocker(engine::Object* locker) {
    if (!locker) return;
    // Compares instance ids instead of going through the refs, since a held locker may already be
    // destroyed.
    for (const engine::Ref<engine::Object>& held : adLockers)
        if (held.id() == locker->GetInstanceID()) return;
    adLockers.emplace_back(locker);
}

void GameStateController::RemoveAdLocker(engine::Object* locker) {
    if (!locker) return;
    for (auto it = adLockers.begin(); it != adLockers.end(); ++it) {
        if (it->id() == locker->GetInstanceID()) {
            // Erasing invalidates the iterator, so the loop ends here; one removal is enough
            // because AddAdLocker refuses an id it already holds.
            adLockers.erase(it);
            return;
        }
    }
}

void GameStateController::LogAdsLockers() const {
    std::string text = "Ad lockers count: " + std::to_string(adLockers.size());
    for (const engine::Ref<engine::Object>& locker : adLockers) {
        text += '\n';
        text += locker ? locker->name() : std::string("null");
    }
    engine::Log::Info(text);
}

void GameStateController::ChangeCameraTarget(int anchor) {
    CameraUnit* unit = cameraUnit.get();
    if (!unit) return;
    if (auto* lerp = unit->GetAbility<TargetLerpAbility>()) lerp->ChangeTarget(anchor);
}

void GameStateController::HoldPanZoom(bool hold) {
    CameraUnit* unit = cameraUnit.get();
    if (!unit) return;
    auto* panZoom = unit->GetAbility<PanZoomAbility>();
    if (!panZoom) return;
    if (hold)
        panZoom->AddDeactivator(this);
    else
        panZoom->RemoveDeactivator(this);
}

}  // namespace Tovarin
