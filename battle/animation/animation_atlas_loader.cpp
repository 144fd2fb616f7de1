/*
 * Keeps one loader for the game in a shared registry slot: Construct claims the slot, while
 * Instance reads it or searches the scene if it is still empty.
 */
#include "battle/animation/animation_atlas_loader.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/time/player_registry.h"

namespace Tovarin {

using Registry = engine::PlayerRegistry<AnimationAtlasLoader>;

AnimationAtlasLoader* AnimationAtlasLoader::Instance() {
    if (AnimationAtlasLoader* registered = Registry::Get()) return registered;
    AnimationAtlasLoader* found = engine::FindObjectOfType<AnimationAtlasLoader>();
    if (found) Registry::Set(found);
    return found;
}

void AnimationAtlasLoader::Construct() {
    LifetimeBehaviour::Construct();
    AnimationAtlasLoader* instance = Registry::Get();
    // Instance() may have registered this very object before it was constructed, so only a
    // different one makes this a duplicate.
    if (instance && instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Registry::Set(this);
    engine::DontDestroyOnLoad(&gameObject());
    if (atlas) atlas->Load();
}

}  // namespace Tovarin
