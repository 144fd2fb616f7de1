#pragma once

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"

namespace engine {

// Something that would be drawn with materials. Nothing draws yet: the renderer records its state and
// answers what a shader would read (Resolve*).
class Renderer : public Component {
  public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool value) { enabled_ = value; }
    // The rendering layer the renderer is drawn in (cameras pick layers).
    int layer() const { return layer_; }
    void set_layer(int value) { layer_ = value; }

    // The first material, or null.
    std::shared_ptr<Material> sharedMaterial() const {
        return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
    }
    void set_sharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
    void set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        sharedMaterials_ = std::move(materials);
    }

    // Keeps a copy of the block's values; an empty block removes the override.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    // Replaces `out`'s values with the renderer's (empty when none were set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    // What the first material's shader reads: the property block's value, else the material's, else
    // the global one.
    float ResolveFloat(int id) const;
    Vector4 ResolveVector(int id) const;
    Color ResolveColor(int id) const { return Color(ResolveVector(id)); }
    std::shared_ptr<Texture> ResolveTexture(int id) const;

  protected:
    Renderer() = default;

  private:
    bool enabled_ = true;
    int layer_ = 0;
    std::vector<std::shared_ptr<Material>> sharedMaterials_;
    MaterialPropertyBlock block_;
};

class MeshRenderer final : public Renderer {
  public:
    MeshRenderer() = default;
};

class SkinnedMeshRenderer final : public Renderer {
  public:
    SkinnedMeshRenderer() = default;
};

}  // namespace engine
