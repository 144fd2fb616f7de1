#pragma once

namespace Tovarin {
class SettingsManager;
}

namespace Tovarin::Scenes {

struct MainScreens;

// The sound settings page: the music and effects toggles, reached from the home page by its settings
// button and closed back to it. Call before the canvas is activated.
SettingsManager* BuildSettingsPage(MainScreens& screens);

}  // namespace Tovarin::Scenes
