#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/animation/character_animation.h"
#include "battle/animation/character_animation_type.h"
#include "battle/world/character.h"
#include "engine/anim/clip_player.h"
#include "engine/core/object.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"
#include "frameworks/units/ability.h"
#include "frameworks/util/engine_object.h"

namespace Tovarin {

// A character's model: a priority stack of animation requests made by its other abilities, of which the
// top one is shown. Usual priorities: base 0, run 1, attack 2, ultimate 8, death and victory 10; a later
// request of equal priority goes above the earlier ones.
//
// Showing an animation writes the vertex-animation values into the renderer's property block (texture
// slices) or cross-fades the clip player (clip mode). While the ability is inactive the stack is kept up
// to date but nothing new is shown; activation shows the top of the stack.
//
// The renderer and the clip player sit on the ability's own object. Property block contract ("_PosTex" is
// set on the materials by the atlas):
//   "_VertexOffset"    the model's vertex columns in the atlas
//   "_AnimationFrames" (previous start row, previous end row, current start row, current end row)
//   "_DT"              (previous start time, current start time, previous loop sign, current loop sign)
//   "_Length"          (previous duration, current duration, carried, carried)
//   "_BlendStart"      game time of the switch
//   "_BlendColor"      tint (status effects)
class AnimatorAbility : public UnitFramework::Ability<Character>, public virtual IEngineObject {
  public:
    enum class AnimatorType { TextureSlice = 0, ClipAnimation = 1 };

    // One request on the stack.
    struct AnimationData {
        engine::Ref<engine::Object> setter;  // null when the setter is not an engine object or is gone
        int setterID = 0;
        std::shared_ptr<const CharacterAnimation> animation;
        int animationID = 0;
        float priority = 0;
        float duration = -1;  // -1: the slice's own duration
    };

    static constexpr float kCrossFadeLength = 0.2f;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // Adds the setter's request for that kind, or moves it to the new priority (its duration stays). A
    // kind the model lacks is logged ("Couldn't find <kind> animation on <unit>") and ignored.
    void SetAnimation(IEngineObject* setter, const CharacterAnimationType* type, float priority,
                      float duration = -1);
    // Removing a request that is not on the stack does nothing.
    void RemoveAnimation(IEngineObject* setter, const CharacterAnimationType* type);
    // Construct then Initialize now, for display models outside the unit lifecycle.
    void ForceInitialize();

    // The request shown; null before the first show and after Dispose.
    const AnimationData* CurrentAnimation() const { return currentAnimation.get(); }
    // Seconds the current animation takes: its clip's length in clip mode, its slice's duration
    // otherwise; 0 when nothing is shown.
    float CurrentAnimationLength() const;
    // The first animation of that kind in `animations`, or null.
    std::shared_ptr<const CharacterAnimation> FindAnimation(const CharacterAnimationType* type) const;

    // The stack, lowest priority first; the last entry is on top.
    const std::vector<std::shared_ptr<AnimationData>>& AnimationDatas() const { return animationDatas; }

    engine::Renderer* MeshRenderer() const { return meshRenderer.get(); }
    engine::ClipPlayer* AnimationComponent() const { return animationComponent.get(); }
    int BlendPropertyID() const { return blendPropertyID; }
    int AnimationFramesPropertyID() const { return animationFramesPropertyID; }
    int AnimationOffsetPropertyID() const { return animationOffsetPropertyID; }
    int AnimationLengthPropertyID() const { return animationLengthPropertyID; }
    int VertexOffsetPropertyID() const { return vertexOffsetPropertyID; }

    // ---- editor values ----
    AnimatorType animatorType = AnimatorType::TextureSlice;
    // The first entry is the base animation.
    std::vector<std::shared_ptr<const CharacterAnimation>> animations;
    // Show even while inactive or when the request is already shown.
    bool forceSetAnimation = false;

  protected:
    void Construct() override;
    void Initialize() override;
    void Dispose() override;
    void OnActivated() override;

  private:
    void Show(const std::shared_ptr<AnimationData>& entry, bool checkActive);
    void ShowTop(bool checkActive);
    void ApplyTextureSlice(const AnimationData& entry);
    // Inserts before the first entry of strictly greater priority; true when it went on top.
    bool Insert(std::shared_ptr<AnimationData> entry);
    std::string UnitName() const;

    engine::Ref<engine::Renderer> meshRenderer;
    engine::Ref<engine::ClipPlayer> animationComponent;
    std::vector<std::shared_ptr<AnimationData>> animationDatas;
    std::shared_ptr<AnimationData> currentAnimation;
    int blendPropertyID = 0;
    int animationFramesPropertyID = 0;
    int animationOffsetPropertyID = 0;
    int animationLengthPropertyID = 0;
    int vertexOffsetPropertyID = 0;
    engine::MaterialPropertyBlock block;
};

}  // namespace Tovarin
