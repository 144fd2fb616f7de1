#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace Tovarin {

// The shared vertex-animation atlas: every model's baked frame rows packed into one square float texture
// of atlasSize × atlasSize, handed to the materials that sample it as "_PosTex". PowerVR devices get a
// bilinear float render-texture copy instead of the float texture.
class AnimationsAtlas final : public engine::Object {
  public:
    static constexpr int kDefaultAtlasSize = 4096;

    // Only while the game runs and atlasBin is set: picks the texture kind for the device (its name or
    // vendor contains "powervr", any case), decodes atlasBin (RGBA 32-bit float pixels, little-endian)
    // and sets "_PosTex" on every material. Bytes that do not make an atlasSize × atlasSize image are
    // logged and nothing changes: the materials keep whatever texture they had.
    void Load();

    bool UseRenderTexture() const { return useRenderTexture; }
    // Forces the texture kind and loads again with it.
    void SetUseRenderTexture(bool value);

    // True when the device is served the render-texture copy.
    static bool DeviceNeedsRenderTexture();

    // Materials that sample the atlas.
    std::vector<std::shared_ptr<engine::Material>> materials;
    int atlasSize = kDefaultAtlasSize;
    // The decoded float texture (null with the render-texture copy, which replaces it).
    std::shared_ptr<engine::Texture2D> atlas;
    std::shared_ptr<engine::RenderTexture> renderTextureAtlas;
    // The encoded atlas image.
    std::shared_ptr<const std::vector<std::uint8_t>> atlasBin;

  private:
    void LoadWith(bool renderTexture);

    bool useRenderTexture = false;
};

}  // namespace Tovarin
