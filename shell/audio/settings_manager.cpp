/*
 * Turns button clicks into stored settings: a click toggles its Option, OnToggle calls SetSFX or
 * SetMusic, and that changes the settings record, refreshes the mixer and saves. Start goes the
 * other way and copies the stored flags into the options through SetEnable, which raises no event
 * and so writes nothing.
 */
#include "shell/audio/settings_manager.h"

#include "engine/core/scene.h"
#include "engine/time/player_registry.h"
#include "shell/audio/audio_manager.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

void SettingsManager::Option::SetEnable(bool value) {
    _enable = value;
    if (image) image->sprite = value ? enableIcon : disableIcon;
}

void SettingsManager::Option::Toggle() {
    SetEnable(!_enable);
    // Listeners run after the flag and the icon have changed, so they see the new state.
    OnToggle.Invoke(_enable);
}

SettingsManager* SettingsManager::Instance() {
    using Registry = engine::PlayerRegistry<SettingsManager>;
    if (SettingsManager* cached = Registry::Get()) return cached;
    SettingsManager* found = engine::FindObjectOfType<SettingsManager>();
    if (found) Registry::Set(found);
    return found;
}

void SettingsManager::Awake() {
    SFXOption.OnToggle.Add<&SettingsManager::SetSFX>(this);
    MusicOption.OnToggle.Add<&SettingsManager::SetMusic>(this);
    if (SFXOption.button) SFXOption.button->onClick.Add([this] { SFXOption.Toggle(); }, this);
    if (MusicOption.button) MusicOption.button->onClick.Add([this] { MusicOption.Toggle(); }, this);
}

void SettingsManager::Start() {
    SaveManager* saves = SaveManager::Instance();
    // Without a settings record both options keep the state they had, and their icons are left
    // untouched.
    if (!saves || !saves->_SettingsData) return;
    SFXOption.SetEnable(saves->_SettingsData->sfx);
    MusicOption.SetEnable(saves->_SettingsData->music);
}

void SettingsManager::SetSFX(bool enable) {
    SaveManager* saves = SaveManager::Instance();
    // The option has already flipped its flag and icon by now; without a record that change is
    // simply not stored.
    if (!saves || !saves->_SettingsData) return;
    saves->_SettingsData->sfx = enable;
    Save();
}

void SettingsManager::SetMusic(bool enable) {
    SaveManager* saves = SaveManager::Instance();
    if (!saves || !saves->_SettingsData) return;
    saves->_SettingsData->music = enable;
    Save();
}

// Both callers have checked the save manager, so it is used here without a test. They also change
// the record first, so the volumes and the file both reflect the new flag.
void SettingsManager::Save() {
    if (AudioManager* audio = AudioManager::Instance()) audio->RefreshVolumies();
    SaveManager::Instance()->SaveSettingsDataInternal();
}

}  // namespace Tovarin
