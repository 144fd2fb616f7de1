#include "battle/animation/animation_atlas_loader.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace Tovarin {

namespace {

engine::Ref<AnimationAtlasLoader>& CachedInstance() {
    static engine::Ref<AnimationAtlasLoader> instance;
    return instance;
}

}  // namespace

AnimationAtlasLoader* AnimationAtlasLoader::Instance() {
    engine::Ref<AnimationAtlasLoader>& instance = CachedInstance();
    if (!instance) instance = engine::FindObjectOfType<AnimationAtlasLoader>();
    return instance.get();
}

void AnimationAtlasLoader::ResetState() {
    CachedInstance().reset();
}

void AnimationAtlasLoader::Construct() {
    LifetimeBehaviour::Construct();
    engine::Ref<AnimationAtlasLoader>& instance = CachedInstance();
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    if (atlas) atlas->Load();
}

}  // namespace Tovarin
