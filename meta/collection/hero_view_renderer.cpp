/*
 * Makes the texture for the hero stage and owns it, holding one at a time. Each request replaces
 * the last texture, and disabling or destroying the stage releases it, so a returned pointer is
 * good only until one of these happens.
 */
#include "meta/collection/hero_view_renderer.h"

#include <cmath>

namespace Tovarin {

engine::RenderTexture* HeroViewRenderer::GetRenderTexture(const engine::Rect& area) {
    ReleaseTexture();
    // Rounding up keeps a partial pixel: a width of 300.2 gives 301.
    const double width = std::ceil(static_cast<double>(area.width));
    const double height = std::ceil(static_cast<double>(area.height));
    // The device refuses a target without pixels (or beyond its size): ask again once laid out.
    if (!(width >= 1 && height >= 1 && width <= engine::Texture::kMaxSize &&
          height <= engine::Texture::kMaxSize))
        return nullptr;
    renderTexture = std::make_unique<engine::RenderTexture>(static_cast<int>(width), static_cast<int>(height),
                                                            kDepthBits);
    renderTexture->set_name(textureName);
    renderTexture->Create();
    antiAliasing = kAntiAliasing;
    return renderTexture.get();
}

void HeroViewRenderer::ReleaseTexture() {
    if (renderTexture) renderTexture->Release();
    renderTexture.reset();
}

void HeroViewRenderer::OnDisable() {
    ReleaseTexture();
}

void HeroViewRenderer::Destroy() {
    ReleaseTexture();
    LifetimeBehaviour::Destroy();
}

}  // namespace Tovarin
