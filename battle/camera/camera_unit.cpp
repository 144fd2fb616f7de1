/*
 * Switches the camera by game state without depending on the controller that raises the changes. A
 * per-player function supplies the event; Initialize asks it once, so it has to be set before the
 * unit initializes, and Dispose cuts the connection.
 */
#include "battle/camera/camera_unit.h"

#include <utility>

#include "engine/time/player_registry.h"

namespace Tovarin {

namespace {

// The game's source of state changes.
struct GameStateSource {
    CameraUnit::GameStateEvents events;
};

}  // namespace

void CameraUnit::SetGameStateEvents(GameStateEvents events) {
    if (GameStateSource* source = engine::PerPlayer<GameStateSource>()) source->events = std::move(events);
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
    // Keeps a repeated Initialize from listening twice.
    stateConnection.Disconnect();
    engine::Player* player = engine::Player::Current();
    GameStateSource* source = player ? player->FindService<GameStateSource>() : nullptr;
    // No player, no stored function or a null answer all end the same way: the unit stays
    // unconnected and the camera keeps its enabled flag.
    engine::Event<GameState>* events = source && source->events ? source->events() : nullptr;
    if (events) stateConnection = events->Add([this](GameState state) { ActivateCamera(state); }, this);
}

void CameraUnit::Dispose() {
    // The connection is cut on our side, so the controller may already be gone.
    stateConnection.Disconnect();
    stateConnection = engine::Connection();
    Unit::Dispose();
}

}  // namespace Tovarin
