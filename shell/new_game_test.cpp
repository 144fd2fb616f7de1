/*
 * Checks that shell state reachable through static accessors belongs to one game and is gone in
 * the next. A table pairs an action that leaves something behind with a check that none of it
 * shows. All actions run under a first Player, each followed at once by its check, which must
 * fail; that Player is then destroyed, and under a second one every check must pass. New static
 * state in the shell needs its own row here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/storage/persistent_files.h"
#include "engine/testing/temp_folder.h"
#include "engine/text/date_time.h"
#include "engine/time/player.h"
#include "engine/ui/button.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "shell/audio/audio_manager.h"
#include "shell/audio/settings_manager.h"
#include "shell/clock/cloud_time_manager.h"
#include "shell/clock/game_time_controller.h"
#include "shell/clock/time_sources.h"
#include "shell/config/config_loader.h"
#include "shell/levels/level_layout.h"
#include "shell/save/save_manager.h"
#include "shell/ui/register_ui_types.h"
#include "shell/ui/ui_panel_button.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {
namespace {

// The save manager reads its documents from here instead of the user's data folder.
struct TemporaryDataFolder {
    // The folder member is built before this body runs and removed after the destructor body, so
    // the data path never points at a deleted folder.
    TemporaryDataFolder() { engine::PersistentData::SetDataPath(folder.string()); }
    ~TemporaryDataFolder() { engine::PersistentData::SetDataPath(""); }
    engine::TempFolder folder{"tovarin-new-game"};
};

template <class T>
T* Place(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

// A button outside any panel that plays a click sound; clicking it also reports the missing panel.
void ClickAButtonWithASound() {
    engine::GameObject* object = engine::GameObject::Create("Button");
    auto* button = object->AddComponent<engine::Button>();
    // Inactive while the component is added, so the clip is already assigned when the object
    // becomes active.
    object->SetActive(false);
    object->AddComponent<UIPanelButton>()->onClickSFX = engine::AudioClip::Create("click", 0.1f);
    object->SetActive(true);
    button->Click();
}

// What a game leaves behind, and whether the current game shows none of it.
struct Case {
    // Worded to begin a sentence: a failure in the second game reads "the save manager survived
    // its game".
    const char* what;
    std::function<void()> leave;
    // Must return false right after leave has run and true in a new game. It runs once in each
    // game, so it may not rely on flags set by an earlier run.
    std::function<bool()> fresh;
};

TEST(NewGame, StartsWithNoneOfTheShellStateTheLastGameLeft) {
    // Declared before both players, so the folder outlives both games.
    TemporaryDataFolder folder;
    LifetimeManagement::RegisterLifetimeTypes();
    RegisterShellUiTypes();
    bool switchHeard = false;
    bool clickPlayed = false;
    // Lives outside the first game's scope, so the connection object still exists when the second
    // game is checked.
    engine::Connection switchListener;
    UIStateController::State home("Home", {});
    const engine::DateTime someTime(2026, 3, 4, 10, 6, 7, engine::DateTimeKind::Utc);
    using ClockState = CloudTimeManager::State;

    // Several actions call Instance() and ignore the result, so that the accessor has already been
    // used in the first game and not just the component created.
    const Case cases[] = {
        {"the audio manager",
         [] {
             Place<AudioManager>("Audio");
             AudioManager::Instance();
         },
         [] { return AudioManager::Instance() == nullptr; }},
        {"the sound settings panel",
         [] {
             Place<SettingsManager>("Settings");
             SettingsManager::Instance();
         },
         [] { return SettingsManager::Instance() == nullptr; }},
        {"the save manager",
         [] {
             Place<SaveManager>("SaveManager");
             SaveManager::Instance();
         },
         [] { return SaveManager::Instance() == nullptr; }},
        {"the configuration loader and its loaded flag",
         [] {
             Place<ConfigLoader>("ConfigLoader");
             ConfigLoader::SetConfigLoaded(true);
         },
         [] { return ConfigLoader::Instance() == nullptr && !ConfigLoader::ConfigLoaded(); }},
        {"the game speed", [] { GameTimeController::AddModifier(engine::GameObject::Create("Pause"), 0); },
         [] { return GameTimeController::Instance()->modifiers.empty(); }},
        {"the registered clock", [] { Place<CloudTimeManager>("Clock"); },
         [] { return CloudTimeManager::Registered() == nullptr; }},
        {"the clock's shared state",
         [&] {
             // Sets all five values the check looks at. The first game's check fails as soon as
             // one of them differs, so a value left at its default here would go untested without
             // notice.
             CloudTimeManager::SharedState& shared = *CloudTimeManager::Shared();
             shared.now = shared.cloudTimeDate = someTime;
             shared.currentState = ClockState::FailedToInitialize;
             shared.errorMessage = "busy";
             shared.connectionRetries = 5;
         },
         [] {
             return CloudTimeManager::now() == engine::DateTime() &&
                    CloudTimeManager::cloudTimeDate() == engine::DateTime() &&
                    CloudTimeManager::currentState() == ClockState::NotInitialized &&
                    CloudTimeManager::errorMessage().empty() && CloudTimeManager::connectionRetries() == 0;
         }},
        {"the clock's template",
         [] { CloudTimeManager::SetTemplate(engine::Template("Custom", [](engine::GameObject&) {})); },
         [] { return CloudTimeManager::GetTemplate().name() == "CloudTimeManager"; }},
        {"the loopback time service", [] { ConfigureTimeSources(TimeSourceMode::Loopback); },
         [] { return LoopbackTimeSource() == nullptr; }},
        {"the global screen controller",
         [] {
             Place<UIStateController>("Screens")->isGlobal = true;
             UIStateController::Instance();
         },
         [] { return UIStateController::Instance() == nullptr; }},
        {"the screen switch listeners",
         [&] { switchListener = UIStateController::StateChanged().Add([&](auto*) { switchHeard = true; }); },
         [&] {
             // The first game's check left this flag true; without the reset the second check
             // would fail even with the listener gone.
             switchHeard = false;
             UIStateController::StateChanged().Invoke(&home);
             return !switchHeard;
         }},
        {"the click sound", [&] { UIPanelButton::SetPlaySFX([&](const auto&) { clickPlayed = true; }); },
         [&] {
             clickPlayed = false;
             ClickAButtonWithASound();
             return !clickPlayed;
         }},
        {"the known troop types",
         [] { LevelLayout::SetKnownSquadTypes([](std::string_view) { return true; }); },
         [] { return !LevelLayout::IsKnownSquadType("Swordsman"); }},
    };

    engine::CapturingLogSink sink;  // quiet: the time sources and the button log on the way
    {
        // The inner scope ends the first game before the second Player is built, so the two never
        // overlap.
        engine::Player first;
        for (const Case& c : cases) {
            c.leave();
            // Proves that the action really left something and that the check can see it;
            // otherwise a row could pass in the second game without testing anything.
            EXPECT_FALSE(c.fresh()) << c.what << ": the first game shows nothing to forget";
        }
    }
    engine::Player second;
    for (const Case& c : cases) EXPECT_TRUE(c.fresh()) << c.what << " survived its game";
}

}  // namespace
}  // namespace Tovarin
