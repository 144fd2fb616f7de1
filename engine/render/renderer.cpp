/*
 * Answers what value a shader would see for a property id by falling through three layers: the
 * renderer's own block, the first material, then the global table. The first layer that holds the
 * id with the requested type wins, and the global table's result is returned even when it has no
 * entry.
 */
#include "engine/render/renderer.h"

#include "engine/render/shader.h"

namespace engine {

// Touches only the first slot, so further materials given through set_sharedMaterials stay.
// Passing null stores a null entry rather than shortening the list.
void Renderer::set_sharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials_.empty())
        sharedMaterials_.push_back(std::move(material));
    else
        sharedMaterials_.front() = std::move(material);
}

float Renderer::ResolveFloat(int id) const {
    if (block_.HasFloat(id)) return block_.GetFloat(id);
    auto material = sharedMaterial();
    // The list may be empty or start with a null entry; both skip straight to the globals.
    if (material && material->HasFloat(id)) return material->GetFloat(id);
    return Shader::GetGlobalFloat(id);
}

Vector4 Renderer::ResolveVector(int id) const {
    if (block_.HasVector(id)) return block_.GetVector(id);
    auto material = sharedMaterial();
    if (material && material->HasVector(id)) return material->GetVector(id);
    return Shader::GetGlobalVector(id);
}

std::shared_ptr<Texture> Renderer::ResolveTexture(int id) const {
    if (block_.HasTexture(id)) return block_.GetTexture(id);
    auto material = sharedMaterial();
    if (material && material->HasTexture(id)) return material->GetTexture(id);
    return Shader::GetGlobalTexture(id);
}

}  // namespace engine
