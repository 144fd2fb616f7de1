#pragma once

#include <string>

namespace engine {
class SceneManager;
}

namespace Tovarin::Scenes {

inline constexpr const char* kMainSceneName = "Main";

// Registers the builder of the main scene: the services the game has so far (saves, configuration).
void RegisterMainScene(engine::SceneManager& scenes);

}  // namespace Tovarin::Scenes
