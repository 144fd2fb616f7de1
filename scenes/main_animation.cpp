/*
 * Readies the atlas materials for drawing and makes sure one loader holds the atlas. The first
 * call creates the loader; later calls find it and point the new materials at its texture instead.
 */
#include "scenes/main_animation.h"

#include <memory>

#include "battle/animation/animation_atlas_loader.h"
#include "battle/animation/animation_content.h"
#include "battle/animation/animations_atlas.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/shader.h"

namespace Tovarin::Scenes {

void BuildAnimation(const AnimationContent& animations) {
    const std::shared_ptr<AnimationsAtlas>& atlas = animations.atlas();
    if (!atlas) {
        engine::Log::Warning(animations.source() + " has no atlas: units are drawn without animation");
        return;
    }
    // No tint until a status effect sets one.
    int blendColor = engine::Shader::PropertyToID("_BlendColor");
    // Materials that already have a blend colour keep it.
    for (const auto& material : atlas->materials)
        if (material && !material->HasColor(blendColor))
            material->SetColor(blendColor, engine::Color(0, 0, 0, 0));

    // The loader survives scene loads; a later load of this scene samples the atlas already loaded.
    if (AnimationAtlasLoader* loaded = AnimationAtlasLoader::Instance()) {
        const std::shared_ptr<AnimationsAtlas>& shared = loaded->atlas;
        // With the same atlas object there is nothing to rebind.
        if (!shared || shared == atlas) return;
        std::shared_ptr<engine::Texture> texture =
            shared->UseRenderTexture() ? std::shared_ptr<engine::Texture>(shared->renderTextureAtlas)
                                       : std::shared_ptr<engine::Texture>(shared->atlas);
        int posTex = engine::Shader::PropertyToID("_PosTex");
        for (const auto& material : atlas->materials) {
            if (!material) continue;
            // Without a texture the material keeps its own, but it still joins the shared list
            // below.
            if (texture) material->SetTexture(posTex, texture);
            shared->materials.push_back(material);
        }
        return;
    }

    engine::GameObject* object = engine::GameObject::Create("AnimationAtlasLoader");
    // The object stays inactive until the atlas is assigned, so the loader never becomes active
    // without it.
    object->SetActive(false);
    object->AddComponent<AnimationAtlasLoader>()->atlas = atlas;
    object->SetActive(true);
}

}  // namespace Tovarin::Scenes
