#include "app/autoplay_boot.h"

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/scene.h"
#include "engine/net/http_client.h"
#include "engine/time/player.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "scenes/boot_scene.h"
#include "scenes/main_pointer.h"
#include "shell/boot/loading_scene.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {

namespace {

// The first of the boot's buttons that a player would press now, or null.
engine::Button* NextButton() {
    for (const char* name :
         {Scenes::kConsentAcceptButton, Scenes::kPrivacyAcceptButton, Scenes::kPermissionsAcceptButton})
        for (engine::Button* button : engine::FindObjectsOfType<engine::Button>())
            if (button->name() == name && button->gameObject().activeInHierarchy() &&
                button->IsInteractable())
                return button;
    return nullptr;
}

// Until the clock has its first time, its requests are let finish between frames (for a few real seconds at
// most): the boot then takes the same frames however fast the time service answers, so a seed replays
// exactly.
void SettleClock() {
    CloudTimeManager* clock = CloudTimeManager::Registered();
    if (!clock || clock->IsLoaded) return;
    engine::HttpClient& http = engine::HttpClient::Instance();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (http.activeCount() > 0 && !clock->IsLoaded && std::chrono::steady_clock::now() < until) {
        http.Poll();
        if (http.activeCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace

int AutoplayBoot::Run(engine::Player& player, float frameTime, const std::function<bool()>& stop,
                      std::ostream& out) {
    const auto start = std::chrono::steady_clock::now();
    std::optional<Scenes::PointerGesture> tap;
    while (engine::FindObjectOfType<LoadingScene>()) {
        if (stop && stop()) return 0;
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kCapSeconds)) {
            LoadingScene* boot = engine::FindObjectOfType<LoadingScene>();
            out << "Stalled: the boot scene did not end (" << boot->lockerCount() << " loading lockers held)"
                << std::endl;
            return 3;
        }
        if (!tap)
            if (engine::Button* button = NextButton())
                if (auto* rect = button->gameObject().GetComponent<engine::RectTransform>())
                    tap = Scenes::PointerGesture::Tap(Scenes::ScreenPointOf(*rect));
        if (tap && !tap->Feed()) tap.reset();
        SettleClock();
        player.Step(frameTime);
    }
    return kGoOn;
}

}  // namespace Tovarin
