#pragma once

#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "engine/render/render_texture.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// The off-screen stage a hero model stands on: its camera renders into a texture a screen image shows.
class HeroViewRenderer : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr int kDepthBits = 16;
    static constexpr int kAntiAliasing = 2;

    // ---- editor values ----
    engine::Ref<engine::Transform> heroTarget;
    engine::Ref<engine::Camera> heroCamera;
    // The name screen images use for the texture.
    std::string textureName = "HeroView";

    // ---- state ----
    std::unique_ptr<engine::RenderTexture> renderTexture;
    int antiAliasing = 0;

    // Releases the previous target and makes one of the rectangle's size rounded up; null (and nothing
    // made) for a rectangle without pixels, as a view not laid out yet has.
    engine::RenderTexture* GetRenderTexture(const engine::Rect& area);
    void ReleaseTexture();

  protected:
    void OnDisable() override;
    void Destroy() override;
};

}  // namespace Tovarin
