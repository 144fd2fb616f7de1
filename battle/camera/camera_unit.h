#pragma once

#include <functional>

#include "engine/camera/camera.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "frameworks/units/unit.h"

namespace Tovarin {

// The game's states; the enumeration is defined with the game-state controller, which is built on top of
// the camera. `Menu` is its first member (0).
enum class GameState;

// The main camera as a unit: its abilities glide the rig between anchors (TargetLerpAbility) and pan and
// zoom over the battlefield (PanZoomAbility). It follows the game states: the camera is off in the menu.
class CameraUnit : public UnitFramework::Unit<CameraUnit> {
  public:
    static constexpr GameState menuState = static_cast<GameState>(0);

    // Where the game-state changes come from: the game-state controller's onChangeState. The controller
    // lives above the camera, so its side sets this for its game; unset (or answering null) the camera
    // hears nothing. Without a running game nothing is kept.
    using GameStateEvents = std::function<engine::Event<GameState>*()>;
    static void SetGameStateEvents(GameStateEvents events);

    // The camera component on the same object; taken from there when the scene leaves it unset.
    engine::Ref<engine::Camera> camera;

    // The camera is enabled in every state except the menu.
    void ActivateCamera(GameState state);

    // Whether the unit is listening to the game-state changes.
    bool FollowsGameStates() const { return stateConnection.connected(); }

  protected:
    void Construct() override;
    void Initialize() override;
    void Dispose() override;

  private:
    engine::Connection stateConnection;
};

}  // namespace Tovarin
