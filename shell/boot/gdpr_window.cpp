/*
 * Holds one locker on the boot scene until consent is known and a short wait has passed. Start
 * takes it; LaunchRoutine gives it back when consent was stored earlier, AcceptRoutine when the
 * player accepts now.
 */
#include "shell/boot/gdpr_window.h"

#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"
#include "shell/boot/loading_scene.h"

namespace Tovarin {

bool GDPRWindow::Accepted() {
    return engine::SettingsStore::Current().GetInt(kAcceptedKey, 0) != 0;
}

void GDPRWindow::SetAccepted(bool accepted) {
    engine::SettingsStore::Current().SetInt(kAcceptedKey, accepted ? 1 : 0);
}

void GDPRWindow::Start() {
    Lock();
    if (activateAds) activateAds();
    // Consent from an earlier run: nothing will press Accept, so the locker must go by itself.
    if (Accepted()) {
        if (UIPanel* panel = window.get()) panel->gameObject().SetActive(false);
        StartRoutine(LaunchRoutine());
    }
}

void GDPRWindow::Accept() {
    // Consent is stored before the waits begin, so a second press stops here and cannot start
    // another AcceptRoutine.
    if (Accepted()) return;
    SetAccepted(true);
    StartRoutine(AcceptRoutine());
}

engine::Routine GDPRWindow::AcceptRoutine() {
    if (UIPanel* panel = window.get()) panel->Close();
    co_await engine::WaitForSecondsRealtime{kAcceptWaitSeconds};
    // The SDKs need no start-up of their own here.
    co_await engine::WaitForSecondsRealtime{kAcceptWaitSeconds};
    Unlock();
}

engine::Routine GDPRWindow::LaunchRoutine() {
    // Start already holds this locker and AddLocker ignores a repeat, so the one Unlock below is
    // enough.
    Lock();
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    Unlock();
}

void GDPRWindow::Lock() {
    if (LoadingScene* boot = engine::FindObjectOfType<LoadingScene>()) boot->AddLocker(this);
}

void GDPRWindow::Unlock() {
    if (LoadingScene* boot = engine::FindObjectOfType<LoadingScene>()) boot->RemoveLocker(this);
}

}  // namespace Tovarin
