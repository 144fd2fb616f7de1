#include "scenes/main_levels.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "shell/levels/google_sheet_loader.h"
#include "shell/levels/levels_loader.h"

namespace Tovarin::Scenes {

void BuildLevels() {
    if (!engine::FindObjectOfType<GoogleSheetLoader>()) {
        // The boot scene runs the downloader; without it (the main scene loaded directly) the check starts
        // here. Without usable settings it logs, reports the levels as not loaded and the campaign keeps its
        // own sheets.
        auto* downloader = engine::GameObject::Create("GoogleSheetLoader")->AddComponent<GoogleSheetLoader>();
        downloader->LoadContent();
    }
    // Finds the downloader when it initializes: what it fetched so far, then each sheet as it arrives.
    engine::GameObject::Create("LevelsLoader")->AddComponent<LevelsLoader>();
}

}  // namespace Tovarin::Scenes
