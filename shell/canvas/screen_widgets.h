#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/input/event_handlers.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

// Prepares the glyphs of its fonts: one hidden text per size from kFirstSize to kLastSize in the normal
// and the bold style, each as a child named after its font.
class FontsPreCacheManager : public engine::Behaviour {
  public:
    static constexpr int kFirstSize = 8;
    static constexpr int kLastSize = 89;
    static constexpr const char* kSampleText = "abc";

    // Font names.
    std::vector<std::string> fonts;

  protected:
    void Awake() override;
};

// On the scroll view's object: players without a high VIP tier lose the advert strip while they drag.
class ScrollViewRoll : public engine::Behaviour,
                       public engine::IBeginDragHandler,
                       public engine::IEndDragHandler {
  public:
    static constexpr const char* kVipKey = "vipnum";
    // Tiers at or below this one see adverts.
    static constexpr int kHighestTierWithAds = 4;

    engine::Ref<engine::GameObject> AdTransform;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

  private:
    static bool ShowsAds();
};

// The shaders' clock: "_GTime" is the game time, so shader motion pauses with the game.
class ShadersManager
    : public TimeManagement::EngineComponentOf<engine::Behaviour, TimeManagement::IUpdatable> {
  public:
    static constexpr const char* kTimeName = "_GTime";

    void OnUpdate() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Blob shadows: a camera renders the shadow casters into a screen-sized target that the projector's
// material draws as "_ShadowTex".
class ShadowManager : public engine::Behaviour {
  public:
    static constexpr const char* kShadowTextureName = "_ShadowTex";
    static constexpr int kDepthBits = 16;
    static constexpr int kAntiAliasing = 2;

    engine::Ref<engine::Camera> camera;
    // The projector's object and its aspect (the projector itself is drawn by the backend).
    engine::Ref<engine::GameObject> projector;
    float projectorAspectRatio = 1.0f;
    std::shared_ptr<engine::Material> projectorMaterial;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    int renderTextureAntiAliasing = 1;

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Tovarin
