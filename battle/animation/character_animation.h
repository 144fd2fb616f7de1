#pragma once

#include <memory>
#include <string>

#include "battle/animation/character_animation_type.h"
#include "engine/anim/clip_player.h"
#include "engine/core/object.h"
#include "frameworks/util/engine_object.h"

namespace Tovarin {

// One animation of one model: its kind, where its frames lie in the baked textures, and the clip that
// plays it in clip mode.
class CharacterAnimation final : public engine::Object, public virtual IEngineObject {
  public:
    // Rows are texture coordinates (row / texture height). The model's own texture: startFrame, endFrame;
    // the shared atlas: atlasStartFrame, atlasEndFrame and atlasVertexOffset (the model's vertex columns).
    struct AnimationTextureSlice {
        float startFrame = 0;
        float endFrame = 0;
        float duration = 0;  // seconds of one play-through
        bool loop = false;
        float atlasStartFrame = 0;
        float atlasEndFrame = 0;
        float atlasVertexOffset = 0;
    };

    // The clip a clip player knows by this name (clip mode).
    struct AnimationClip {
        std::string name;
        float length = 0;
        engine::WrapMode wrapMode = engine::WrapMode::Once;
    };

    CharacterAnimation() = default;
    explicit CharacterAnimation(std::string assetName) { set_name(std::move(assetName)); }

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    std::shared_ptr<const CharacterAnimationType> type;
    AnimationTextureSlice slice;
    AnimationClip clip;
};

}  // namespace Tovarin
