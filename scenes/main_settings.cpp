/*
 * Adds the settings page to the main screens by putting a SettingsManager on the page object and
 * filling its music and sound options with their buttons, images and icon names. Both toggles are
 * panel buttons with an empty trigger, while the back button and the home page's settings button
 * name a screen to go to.
 */
#include "scenes/main_settings.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "scenes/main_screens.h"
#include "shell/audio/settings_manager.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin::Scenes {

namespace {

void SetupOption(SettingsManager::Option& option, engine::Button& button, const std::string& icon) {
    option.button = &button;
    option.image = button.gameObject().GetComponent<engine::Image>();
    // Both icon names derive from one base: "Icon_Music" gives "Icon_Music_On" and
    // "Icon_Music_Off".
    option.enableIcon = icon + "_On";
    option.disableIcon = icon + "_Off";
    // The settings manager listens to the click itself; the page only decides when it counts.
    MakePanelButton(button, "");
}

}  // namespace

SettingsManager* BuildSettingsPage(MainScreens& screens) {
    UIPanel* page = AddPage(screens, MainScreens::kSettingsPage);
    engine::GameObject* object = &page->gameObject();
    auto* settings = object->AddComponent<SettingsManager>();
    SetupOption(settings->MusicOption, *MakeButton(MainScreens::kMusicButton, object, "Music"), "Icon_Music");
    SetupOption(settings->SFXOption, *MakeButton(MainScreens::kSFXButton, object, "Sound"), "Icon_Sound");
    MakePanelButton(*MakeButton(MainScreens::kBackButton, object, "Back"), "Back");

    // This button sits on the home page, so screens.homePage must be set before this function
    // runs.
    MakePanelButton(*MakeButton(MainScreens::kSettingsButton, &screens.homePage->gameObject(), "Settings"),
                    MainScreens::kSettingsPage);
    return settings;
}

}  // namespace Tovarin::Scenes
