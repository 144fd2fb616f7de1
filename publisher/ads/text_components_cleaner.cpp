/*
 * Sends a video request whenever the panel becomes active, and offers a one-shot switch over the
 * texts below it.
 */
#include "publisher/ads/text_components_cleaner.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "publisher/sdk/xanqo_sdk_manager.h"

namespace Tovarin {

void TextComponentsCleaner::OnEnable() {
    engine::Log::Info("全屏");
    if (XanqoSDKManager* bridge = XanqoSDKManager::Instance()) bridge->ShowFullReward("");
}

void TextComponentsCleaner::SetClean(bool value) {
    if (!value) {
        clean_ = false;
        return;
    }
    // The flag ends false on both paths, so the switch can be turned on again at once.
    clean_ = false;
    for (engine::Text* text : GetComponentsInChildren<engine::Text>(true)) text->raycastTarget = false;
}

void MediationDebugButton::Awake() {
    engine::Destroy(&gameObject());
}

}  // namespace Tovarin
