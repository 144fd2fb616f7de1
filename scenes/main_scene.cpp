#include "scenes/main_scene.h"

#include "engine/core/scene.h"
#include "shell/config/config_loader.h"
#include "shell/save/save_manager.h"

namespace Tovarin::Scenes {

void RegisterMainScene(engine::SceneManager& scenes) {
    scenes.RegisterBuilder(kMainSceneName, [](engine::Scene&) {
        // The save hub loads the four fixed documents as soon as it exists.
        engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        engine::GameObject::Create("ConfigLoader")->AddComponent<ConfigLoader>();
    });
}

}  // namespace Tovarin::Scenes
