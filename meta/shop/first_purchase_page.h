#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/raw_image.h"
#include "meta/collection/hero_view_renderer.h"

namespace Tovarin {

class BagAbility;

// The first-purchase page: a hero preview with its offer objects until the wallet's first purchase is
// made, the objects for "no longer available" after it.
class FirstPurchasePage : public engine::Behaviour {
  public:
    engine::Ref<HeroViewRenderer> heroView;
    engine::Ref<engine::RawImage> rawImage;
    std::vector<engine::Ref<engine::GameObject>> additionalObjects;
    std::vector<engine::Ref<engine::GameObject>> enableIfNotAvailableObjects;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    static BagAbility* Wallet();
    // Gives the image the preview's texture at the image's size; false while the image has no size.
    bool ShowPreview();

    bool previewWanted = false;
};

}  // namespace Tovarin
