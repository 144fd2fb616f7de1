/*
 * Ties one boot locker and the no-connection panel to the clock's two events. Construct takes the
 * locker and subscribes, Loaded gives the locker back and hides the panel, Disconnected shows it,
 * and Destroy drops the subscriptions.
 */
#include "shell/boot/connection_checker.h"

#include "engine/core/scene.h"
#include "shell/boot/loading_scene.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {

void ConnectionChecker::Construct() {
    LifetimeBehaviour::Construct();
    if (!gameObject().parent()) engine::DontDestroyOnLoad(&gameObject());
    // The locker must be taken before the clock is asked: Loaded, which may run at the end of this
    // method, releases it only when lockedLoading is set.
    if (LoadingScene* boot = engine::FindObjectOfType<LoadingScene>()) {
        boot->AddLocker(this);
        lockedLoading = true;
    }
    CloudTimeManager* clock = CloudTimeManager::Instance();
    if (!clock) return;
    clock->onLoadTimeData.Add<&ConnectionChecker::Loaded>(this);
    clock->OnDisconnected.Add<&ConnectionChecker::Disconnected>(this);
    subscribed_ = true;
    if (clock->IsLoaded) Loaded();
}

void ConnectionChecker::Destroy() {
    if (subscribed_)
        if (CloudTimeManager* clock = CloudTimeManager::Registered()) {
            clock->onLoadTimeData.Remove<&ConnectionChecker::Loaded>(this);
            clock->OnDisconnected.Remove<&ConnectionChecker::Disconnected>(this);
        }
    subscribed_ = false;
    LifetimeBehaviour::Destroy();
}

// Runs on each successful fetch, but the flag lets only the first one release the locker; later
// ones just hide the panel.
void ConnectionChecker::Loaded() {
    if (lockedLoading) {
        lockedLoading = false;
        if (LoadingScene* boot = engine::FindObjectOfType<LoadingScene>()) boot->RemoveLocker(this);
    }
    if (engine::GameObject* panel = noConnectionPanel.get(); panel && panel->activeSelf())
        panel->SetActive(false);
}

void ConnectionChecker::Disconnected() {
    // The children are set first, so the panel appears with the right one showing.
    Show(reconnectButton, true);
    Show(loadingInfo, false);
    Show(noConnectionPanel, true);
}

void ConnectionChecker::Reconnect() {
    if (CloudTimeManager* clock = CloudTimeManager::Instance()) clock->Reconnect();
    Show(reconnectButton, false);
    Show(loadingInfo, true);
}

void ConnectionChecker::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.get()) target->SetActive(shown);
}

}  // namespace Tovarin
