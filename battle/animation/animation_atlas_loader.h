#pragma once

#include <memory>

#include "battle/animation/animations_atlas.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// Loads the animation atlas once for the whole run. The first loader constructed becomes the instance,
// survives scene loads and loads its atlas; any later one destroys its own object.
class AnimationAtlasLoader : public LifetimeManagement::LifetimeBehaviour {
  public:
    // Looked up by type on first use, then cached; null when there is none.
    static AnimationAtlasLoader* Instance();
    // Forgets the instance, for tests.
    static void ResetState();

    std::shared_ptr<AnimationsAtlas> atlas;

  protected:
    void Construct() override;
};

}  // namespace Tovarin
