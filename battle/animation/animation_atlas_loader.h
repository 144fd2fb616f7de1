#pragma once

#include <memory>

#include "battle/animation/animations_atlas.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// Loads the animation atlas once per game. The first loader constructed becomes the instance, survives
// scene loads and loads its atlas; any later one destroys its own object.
class AnimationAtlasLoader : public LifetimeManagement::LifetimeBehaviour {
  public:
    // Looked up by type on first use, then kept for the game; null when there is none.
    static AnimationAtlasLoader* Instance();

    std::shared_ptr<AnimationsAtlas> atlas;

  protected:
    void Construct() override;
};

}  // namespace Tovarin
