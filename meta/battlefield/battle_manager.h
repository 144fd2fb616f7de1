#pragma once

#include <functional>

#include "battle/army/team_character.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/battlefield/army_setup_source.h"

namespace Tovarin {

class GameStateController;
class WarManager;

// Owns the two team units of the battlefield and the current enemy source (the game mode that lays out
// the enemy army and pays the battle). One in the main scene.
class BattleManager : public LifetimeManagement::LifetimeBehaviour {
  public:
    // Found among the loaded objects of the current game on first use, then kept for that game.
    static BattleManager* Instance();

    // Raised after the enemy field was laid out again.
    engine::Event<BattleManager*> StagesUpdated;

    // ---- editor values ----
    engine::Ref<TeamCharacter> player;
    engine::Ref<TeamCharacter> enemy;
    // The source current at the start; the scene sets it without the setter's work.
    engine::Ref<ArmySetupSource> enemySetupSource;

    // ---- state ----
    // The location object shown now.
    engine::Ref<engine::GameObject> currentLocation;

    ArmySetupSource* EnemySetupSource() const { return enemySetupSource.get(); }
    // The old source deactivated, the new one activated and laid out, its location shown, then the
    // battlefield reset. Runs in full even when the source is already current.
    void SetEnemySetupSource(ArmySetupSource* source);

    // The current source lays out the enemy field, then StagesUpdated. Without a source (or enemy) there
    // is nothing to lay out; StagesUpdated is still raised so the hero spot stays in step.
    void UpdateStages();
    // Hides currentLocation, shows the current source's location and remembers it.
    void UpdateLocation();
    // The battlefield reset: both sides' characters and every projectile back to the pool, the player's
    // field rebuilt from the last saved army, both fields unlocked, then UpdateStages.
    void OnWinButtonClick();
    // Subscribed to GameStateController::onBattleEnd; nothing to do.
    void BattleEnd();

    // Points the controller's cancel hooks at the battle manager and the player's field (both looked up
    // when the hook runs).
    static void InstallGameStateHooks(GameStateController& controller);

  protected:
    void Initialize() override;
    void Dispose() override;
    void Destroy() override;

  private:
    void OnWarCancelled(WarManager* war);
    void UnlockField(TeamCharacter* team);

    engine::Ref<GameStateController> subscribedController;
    engine::Ref<WarManager> subscribedWar;
};

}  // namespace Tovarin
