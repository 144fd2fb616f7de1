#include "scenes/main_ad_placeholder.h"

#include <memory>

#include "engine/android/java_proxy.h"
#include "engine/android/stand_in_sdk.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/main_screens.h"

namespace Tovarin::Scenes {

namespace {

// Follows the stand-in each frame; it lives on an object of its own, as the placeholder it switches
// is inactive most of the time.
class AdPlaceholderSwitch final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> placeholder;

  protected:
    void LateUpdate() override {
        engine::GameObject* shown = placeholder.get();
        if (!shown) return;
        // The proxy may be replaced (or removed) while the game runs: asked every frame.
        auto sdk =
            std::dynamic_pointer_cast<engine::android::StandInSdk>(engine::android::JavaProxy::Current());
        const bool playing = sdk && sdk->playing();
        if (shown->activeSelf() != playing) shown->SetActive(playing);
    }
};

void Stretch(engine::GameObject& object) {
    engine::RectTransform* rect = engine::RectTransform::Ensure(object);
    rect->set_anchorMin(engine::Vector2(0, 0));
    rect->set_anchorMax(engine::Vector2(1, 1));
    rect->set_sizeDelta(engine::Vector2(0, 0));
}

}  // namespace

engine::GameObject* BuildAdPlaceholder() {
    engine::GameObject* root = engine::GameObject::Create(kAdPlaceholderName);
    root->SetActive(false);
    root->AddComponent<engine::Canvas>()->set_sortingOrder(kAdPlaceholderSortingOrder);
    // A video covers the game: taps land on it, not on the pages below.
    root->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* backdrop = UiObject("Backdrop", root);
    Stretch(*backdrop);
    backdrop->AddComponent<engine::Image>()->set_color(engine::Color(0, 0, 0, 0.85f));
    engine::Text* label = MakeText("Label", root, "Ad");
    label->alignment = engine::TextAnchor::MiddleCenter;
    Stretch(label->gameObject());
    engine::GameObject::Create("AdPlaceholderSwitch")->AddComponent<AdPlaceholderSwitch>()->placeholder =
        root;
    return root;
}

}  // namespace Tovarin::Scenes
