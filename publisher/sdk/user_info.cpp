/*
 * Walks the start scene through its panels with short routines and button handlers. Start runs
 * Begin, which either goes to loading or waits for UserAccect and then PermissionsButton; both
 * ways end in ToMainScene, which sets StartLoad and logs in. LoadScene starts the load but holds
 * the scene back, and calls to TimrUP move the bar until it is let in.
 */
#include "publisher/sdk/user_info.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "publisher/sdk/xanqo_sdk_manager.h"

namespace Tovarin::Pelmar {

namespace {
// Panels left unset in the scene are skipped.
void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}
}  // namespace

void UserInfo::Start() {
    StartRoutine(Begin());
}

engine::Routine UserInfo::Begin() {
    co_await engine::WaitForSeconds{1};
    Show(jiankangImage, false);
    Show(UserPanel, true);
    if (engine::SettingsStore::Current().GetInt(kFirstPlayKey, 0) != 0) {
        Show(privacyPanel, false);
        Show(sliderObj, true);
        StartLoad = true;
        StartRoutine(ToMainScene());
    } else {
        Show(privacyPanel, true);
        StartLoad = false;
    }
}

void UserInfo::OpenUrl() {
    // No browser in this build: the address is only reported.
    engine::Log::Info("OpenURL: " + privacyUrl);
}

void UserInfo::Quit() {
    engine::Application::Quit();
}

void UserInfo::UserAccect() {
    Show(privacyPanel, false);
    StartRoutine(ShowPermissions());
}

engine::Routine UserInfo::ShowPermissions() {
    co_await engine::WaitForSeconds{0.5f};
    Show(Permissions, true);
    // Stored as soon as the panel appears, not on the button press; from then on Begin goes
    // straight to loading.
    engine::SettingsStore::Current().SetInt(kFirstPlayKey, 1);
}

void UserInfo::PermissionsButton() {
    if (XanqoSDKManager* bridge = XanqoSDKManager::Instance()) bridge->Permissions();
    StartRoutine(ToMainScene());
}

engine::Routine UserInfo::ToMainScene() {
    Show(UserPanel, true);
    Show(Permissions, false);
    Show(sliderObj, true);
    StartLoad = true;
    if (XanqoSDKManager* bridge = XanqoSDKManager::Instance()) bridge->Login();
    // Makes this function a routine; the steps above have run by the time of this wait.
    co_await engine::NextFrame{};
}

void UserInfo::LoadScene(const std::string& NAME) {
    engine::Player* player = engine::Player::Current();
    if (!player) return;
    async = player->scenes().LoadSceneAsync(NAME);
    async->allowSceneActivation = false;
}

void UserInfo::TimrUP() {
    if (!StartLoad || !async || async->allowSceneActivation) return;
    curentNum += 1;
    if (sliderText)
        sliderText->set_text("加载：" + std::to_string(static_cast<int>(std::lround(curentNum))) + "%");
    if (slider) slider->set_value(curentNum / 100);
    // The bar follows the number of calls, not the real loading progress: counting from 0, the
    // 99th call lets the scene in.
    if (curentNum >= 99) {
        if (sliderText) sliderText->set_text("100%");
        if (slider) slider->set_value(1);
        async->allowSceneActivation = true;
    }
}

}  // namespace Tovarin::Pelmar
