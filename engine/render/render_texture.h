#pragma once

#include "engine/render/texture.h"

namespace engine {

enum class RenderTextureFormat { Default, ARGB32, ARGBFloat };

// A texture the device renders into. Its pixels exist between Create (or the first Blit into it) and
// Release.
class RenderTexture final : public Texture {
  public:
    // depth: bits of the depth buffer (0 for none).
    RenderTexture(int width, int height, int depth,
                  RenderTextureFormat format = RenderTextureFormat::Default);
    ~RenderTexture() override;

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }

    // Allocates the pixels (cleared to transparent black); true once created.
    bool Create();
    void Release();
    bool IsCreated() const { return !pixels_.empty(); }

    // The running Player's render target; null for the screen (and without a Player). Reads as null once
    // that texture is gone.
    static RenderTexture* active();
    static void set_active(RenderTexture* texture);

  private:
    int depth_;
    RenderTextureFormat format_;
};

class Graphics {
  public:
    // Copies source into destination (created if needed), sampling the nearest source pixel when the
    // sizes differ. Throws std::logic_error when the source holds no pixels.
    static void Blit(const Texture& source, RenderTexture& destination);
};

}  // namespace engine
