#include "battle/camera/camera_unit.h"

#include <utility>

namespace Tovarin {

CameraUnit::GameStateEvents CameraUnit::gameStateEvents;

void CameraUnit::ResetState() {
    gameStateEvents = nullptr;
}

void CameraUnit::ActivateCamera(GameState state) {
    if (engine::Camera* view = camera.get()) view->set_enabled(state != menuState);
}

void CameraUnit::Construct() {
    if (!camera) camera = gameObject().GetComponent<engine::Camera>();
    Unit::Construct();
}

void CameraUnit::Initialize() {
    Unit::Initialize();
    stateConnection.Disconnect();
    engine::Event<GameState>* events = gameStateEvents ? gameStateEvents() : nullptr;
    if (events) stateConnection = events->Add([this](GameState state) { ActivateCamera(state); }, this);
}

void CameraUnit::Dispose() {
    // The connection is cut on our side, so the controller may already be gone.
    stateConnection.Disconnect();
    stateConnection = engine::Connection();
    Unit::Dispose();
}

}  // namespace Tovarin
