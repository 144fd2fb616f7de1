#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/camera/camera_unit.h"
#include "battle/flow/game_state.h"
#include "engine/camera/camera.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

class CharactersGroup;
class WarManager;

// Follows the screen pages into the five game states: music, menu ambience, camera anchor and game speed
// change with the state, entering Battle starts the war, and pan and zoom are held off outside a battle.
// It also keeps the ad lockers that hold back the after-battle interstitial.
class GameStateController : public LifetimeManagement::LifetimeBehaviour {
  public:
    // Camera anchors of the states.
    static constexpr int kMenuAnchor = 0;
    static constexpr int kBattleSetupAnchor = 1;
    static constexpr int kBattleAnchor = 3;

    // Found among the loaded objects on first use, then kept for the game.
    static GameStateController* Instance();
    // The camera of the controller's camera unit, or null.
    static engine::Camera* DefaultCamera();

    // ---- editor values ----
    engine::Ref<CameraUnit> cameraUnit;
    GameState currentState = GameState::Menu;
    // No switch has happened yet while false, so the very first switch runs even into Menu.
    bool firstTime = false;
    // Whether the player may drag squads; set by the states' ArmyControlLocker.
    bool canControlArmy = false;
    AudioClipPtr menuMusic;
    AudioClipPtr battleSetupMusic;
    AudioClipPtr battleMusic;
    // Authored but never played: the result page brings its own sound.
    AudioClipPtr afterBattleMusic;
    AudioClipPtr pauseMusic;
    // Loops in Menu and BattleSetup.
    AudioClipPtr menuAmbient;

    engine::Event<> onBattleStart;
    engine::Event<> onBattleEnd;
    engine::Event<GameState> onChangeState;

    // Objects that hold back the after-battle interstitial. A destroyed locker that never removed itself
    // still counts.
    std::vector<engine::Ref<engine::Object>> adLockers;

    // What a cancelled battle also resets; the scene assembly sets them (battle manager, player's field).
    std::function<void()> battleManagerBattleEnd;
    std::function<void()> battleManagerUpdateStages;
    std::function<void()> playerFieldUnlock;

    // Called when the screens enter a page that carries a GameStateUI.
    void SwitchState(GameState state);
    void BattleStart();
    void BattleEnd();

    // Adds unless the same object (by instance id) is there already.
    void AddAdLocker(engine::Object* locker);
    void RemoveAdLocker(engine::Object* locker);
    bool AdsAvailable() const { return adLockers.empty(); }
    // "Ad lockers count: <n>", then a line per locker with its name ("null" once destroyed).
    void LogAdsLockers() const;

  protected:
    void Construct() override;
    void Initialize() override;
    void Dispose() override;
    void Destroy() override;

  private:
    void OnWarWin(WarManager* war, const CharactersGroup* winner);
    void OnWarCancelled(WarManager* war);
    void ChangeCameraTarget(int anchor);
    void HoldPanZoom(bool hold);

    engine::Ref<WarManager> subscribedWar;
};

}  // namespace Tovarin
