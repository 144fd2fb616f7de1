/*
 * Switches a page between its offer and its already-bought look whenever it is enabled, and gives
 * the image the hero preview's render texture. That texture may not be available yet, so OnEnable
 * tries once and leaves previewWanted set for LateUpdate to retry each frame.
 */
#include "meta/shop/first_purchase_page.h"

#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/wallet/bag_ability.h"

namespace Tovarin {

BagAbility* FirstPurchasePage::Wallet() {
    // The scene search is the fallback for when the lifetime cache holds no wallet.
    if (BagAbility* cached = LifetimeManagement::Lifetime::GetCached<BagAbility>()) return cached;
    return engine::FindObjectOfType<BagAbility>();
}

void FirstPurchasePage::OnEnable() {
    BagAbility* wallet = Wallet();
    // Without a wallet the page counts as not bought and shows the offer.
    const bool bought = wallet && wallet->FirstPurchase();
    if (HeroViewRenderer* preview = heroView.get()) preview->gameObject().SetActive(!bought);
    if (engine::RawImage* image = rawImage.get()) image->gameObject().SetActive(!bought);
    for (const engine::Ref<engine::GameObject>& object : additionalObjects)
        if (engine::GameObject* o = object.get()) o->SetActive(!bought);
    for (const engine::Ref<engine::GameObject>& object : enableIfNotAvailableObjects)
        if (engine::GameObject* o = object.get()) o->SetActive(bought);
    // Tried only when not bought, and after the preview and image objects were switched on above.
    previewWanted = !bought && !ShowPreview();
}

void FirstPurchasePage::OnDisable() {
    previewWanted = false;
    if (engine::RawImage* image = rawImage.get()) image->texture.clear();
    if (HeroViewRenderer* preview = heroView.get()) preview->gameObject().SetActive(false);
}

void FirstPurchasePage::LateUpdate() {
    // A page shown before its layout has an image of no size: the texture waits for it.
    if (previewWanted) previewWanted = !ShowPreview();
}

bool FirstPurchasePage::ShowPreview() {
    HeroViewRenderer* preview = heroView.get();
    engine::RawImage* image = rawImage.get();
    // A missing reference counts as done: retrying would not supply it, and LateUpdate would go on
    // asking.
    if (!preview || !image) return true;
    engine::RenderTexture* target =
        preview->GetRenderTexture(engine::RectTransform::Ensure(image->gameObject())->rect());
    if (!target) return false;
    image->texture = target->name();
    return true;
}

}  // namespace Tovarin
