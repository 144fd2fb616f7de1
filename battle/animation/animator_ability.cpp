/*
 * Keeps animation requests sorted by rising priority and shows the last one, by writing slice
 * values into the renderer's property block or by cross-fading a clip player. SetAnimation and
 * RemoveAnimation change the list, and what is displayed changes only through Show. Construct has
 * to come first, as it fetches the components and property ids; Initialize then adds the base
 * animation. Requests made while inactive stay in the list until OnActivated shows the top one.
 */
#include "battle/animation/animator_ability.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/shader.h"
#include "engine/time/time.h"

namespace Tovarin {

namespace {

// Null counts as id 0, so a null type matches an animation that has no type.
int IdOf(const CharacterAnimationType* type) {
    return type ? type->GetInstanceID() : 0;
}

}  // namespace

// Returns the first match, so with two animations of one type the earlier in the list is used.
std::shared_ptr<const CharacterAnimation> AnimatorAbility::FindAnimation(
    const CharacterAnimationType* type) const {
    for (const auto& animation : animations)
        if (animation && IdOf(animation->type.get()) == IdOf(type)) return animation;
    return nullptr;
}

void AnimatorAbility::SetAnimation(IEngineObject* setter, const CharacterAnimationType* type, float priority,
                                   float duration) {
    std::shared_ptr<const CharacterAnimation> animation = FindAnimation(type);
    if (!animation) {
        engine::Log::Error("Couldn't find " + (type ? type->name() : std::string("null")) + " animation on " +
                           UnitName());
        return;
    }
    if (!setter) {
        engine::Log::Error("An animation request without a setter on " + UnitName());
        return;
    }
    int setterID = setter->GetInstanceID();
    int animationID = animation->GetInstanceID();

    // Setter and animation together identify a request: one setter may hold several animations,
    // and several setters may hold the same one.
    auto same = std::find_if(animationDatas.begin(), animationDatas.end(), [&](const auto& entry) {
        return entry->setterID == setterID && entry->animationID == animationID;
    });
    if (same != animationDatas.end()) {
        // Taken out of the list before the erase invalidates the iterator. Reusing the same object
        // also matters to Show, which compares pointers and so does not restart an animation that
        // is merely ranked anew.
        std::shared_ptr<AnimationData> entry = *same;
        animationDatas.erase(same);
        entry->priority = priority;  // the duration asked for first still applies
        Insert(std::move(entry));
        // The new priority may be lower, so another entry can now be on top. With run at 5 and
        // attack at 3, asking for run again at 1 brings up attack.
        ShowTop(true);
        return;
    }

    auto entry = std::make_shared<AnimationData>();
    // Null if the setter is not an engine::Object; matching relies on setterID alone, so the
    // request still works.
    entry->setter = dynamic_cast<engine::Object*>(setter);
    entry->setterID = setterID;
    entry->animation = animation;
    entry->animationID = animationID;
    entry->priority = priority;
    entry->duration = duration;
    // A request below the top only waits in the list. The pointer is copied into Insert because
    // Show needs it afterwards.
    if (Insert(entry)) Show(entry, true);
}

void AnimatorAbility::RemoveAnimation(IEngineObject* setter, const CharacterAnimationType* type) {
    std::shared_ptr<const CharacterAnimation> animation = FindAnimation(type);
    if (!animation || !setter) return;
    int setterID = setter->GetInstanceID();
    int animationID = animation->GetInstanceID();
    auto found = std::find_if(animationDatas.begin(), animationDatas.end(), [&](const auto& entry) {
        return entry->setterID == setterID && entry->animationID == animationID;
    });
    if (found == animationDatas.end()) return;
    animationDatas.erase(found);
    // If the top entry was removed, the next one takes over. With an emptied list nothing is shown
    // anew and the last animation stays.
    if (!animationDatas.empty()) ShowTop(true);
}

// Places the entry before the first one of strictly higher priority, so the order stays ascending
// and the newest of equals wins. Into 0, 1, 2 a new 1 goes just before the 2 and returns false; a
// new 2 goes last and returns true.
bool AnimatorAbility::Insert(std::shared_ptr<AnimationData> entry) {
    float priority = entry->priority;
    auto above = std::find_if(animationDatas.begin(), animationDatas.end(),
                              [priority](const auto& other) { return other->priority > priority; });
    bool onTop = above == animationDatas.end();
    animationDatas.insert(above, std::move(entry));
    return onTop;
}

void AnimatorAbility::ForceInitialize() {
    Construct();
    Initialize();
}

// Gives the animation's own length, even if the request asked for another duration, and 0 while
// nothing is shown.
float AnimatorAbility::CurrentAnimationLength() const {
    if (!currentAnimation || !currentAnimation->animation) return 0;
    const CharacterAnimation& animation = *currentAnimation->animation;
    return animatorType == AnimatorType::ClipAnimation ? animation.clip.length : animation.slice.duration;
}

void AnimatorAbility::ShowTop(bool checkActive) {
    if (!animationDatas.empty()) Show(animationDatas.back(), checkActive);
}

void AnimatorAbility::Show(const std::shared_ptr<AnimationData>& entry, bool checkActive) {
    // forceSetAnimation skips both tests: the entry is shown even while inactive, and one already
    // shown starts over.
    if (!forceSetAnimation) {
        if (checkActive && !IsActive()) return;
        if (entry == currentAnimation) return;
    }
    if (animatorType == AnimatorType::TextureSlice) {
        ApplyTextureSlice(*entry);
    } else if (engine::ClipPlayer* player = animationComponent.get()) {
        player->CrossFade(entry->animation->clip.name, kCrossFadeLength, engine::PlayMode::StopSameLayer);
    }
    currentAnimation = entry;
}

void AnimatorAbility::ApplyTextureSlice(const AnimationData& entry) {
    engine::Renderer* renderer = meshRenderer.get();
    if (!renderer) return;
    const CharacterAnimation::AnimationTextureSlice& slice = entry.animation->slice;
    float now = static_cast<float>(engine::Time::time());
    // A duration of -1 asks for the slice's own length.
    float length = entry.duration == -1 ? slice.duration : entry.duration;

    // The shown animation's values move into the first components, so the shader blends from the old
    // pose to the new one from "_BlendStart" on.
    renderer->GetPropertyBlock(block);
    engine::Vector4 frames = block.GetVector(animationFramesPropertyID);
    engine::Vector4 times = block.GetVector(animationOffsetPropertyID);
    engine::Vector4 lengths = block.GetVector(animationLengthPropertyID);
    block.SetFloat(vertexOffsetPropertyID, slice.atlasVertexOffset);
    // Old frames (a, b, 0.1, 0.2) followed by a slice from 0.3 to 0.4 become (0.1, 0.2, 0.3, 0.4).
    block.SetVector(animationFramesPropertyID,
                    engine::Vector4(frames.z, frames.w, slice.atlasStartFrame, slice.atlasEndFrame));
    block.SetFloat(blendPropertyID, now);
    // Holds the old and new start times, then the old and new loop flags. (0, 2, -1, 1) at time 5
    // with a slice that does not loop becomes (2, 5, 1, -1).
    block.SetVector(animationOffsetPropertyID,
                    engine::Vector4(times.y, now, times.w, slice.loop ? 1.0f : -1.0f));
    // Only x and y hold the old and new lengths; z and w pass through unchanged.
    block.SetVector(animationLengthPropertyID, engine::Vector4(lengths.y, length, lengths.z, lengths.w));
    renderer->SetPropertyBlock(block);
}

std::string AnimatorAbility::UnitName() const {
    Character* owner = Unit();
    return owner ? owner->name() : name();
}

void AnimatorAbility::Construct() {
    Ability::Construct();
    meshRenderer = GetComponent<engine::Renderer>();
    animationComponent = GetComponent<engine::ClipPlayer>();
    blendPropertyID = engine::Shader::PropertyToID("_BlendStart");
    animationFramesPropertyID = engine::Shader::PropertyToID("_AnimationFrames");
    animationOffsetPropertyID = engine::Shader::PropertyToID("_DT");
    animationLengthPropertyID = engine::Shader::PropertyToID("_Length");
    vertexOffsetPropertyID = engine::Shader::PropertyToID("_VertexOffset");

    if (animatorType == AnimatorType::TextureSlice && !meshRenderer)
        engine::Log::Error("AnimatorAbility on " + name() + " has no renderer");
    if (animatorType != AnimatorType::ClipAnimation) return;
    engine::ClipPlayer* player = animationComponent.get();
    if (!player) {
        engine::Log::Error("AnimatorAbility on " + name() + " has no clip player");
        return;
    }
    // The model's clips come with its animations; clips authored on the player itself stay as they are.
    for (const auto& animation : animations) {
        // The state lookup also keeps a repeated Construct, as through ForceInitialize, from
        // adding a clip twice.
        if (!animation || animation->clip.name.empty() || player->GetState(animation->clip.name)) continue;
        player->AddClip(animation->clip.name, animation->clip.length, animation->clip.wrapMode);
    }
}

void AnimatorAbility::Initialize() {
    Ability::Initialize();
    if (animations.empty() || !animations.front()) {
        engine::Log::Error("AnimatorAbility on " + name() + " has no base animation");
        return;
    }
    // Priority 0 keeps the base below all positive requests. The ability is its own setter, so a
    // removal by another setter does not match this entry.
    SetAnimation(this, animations.front()->type.get(), 0, -1);
    // SetAnimation shows nothing while inactive; this call skips that test, so the model has its
    // base pose before activation.
    ShowTop(false);
}

void AnimatorAbility::OnActivated() {
    Ability::OnActivated();
    // Forgotten so that Show does not skip the top entry as already shown; it starts again from
    // the current time.
    currentAnimation.reset();
    ShowTop(false);
}

void AnimatorAbility::Dispose() {
    Ability::Dispose();
    // The base request goes too, so Initialize has to run again before there is one.
    animationDatas.clear();
    currentAnimation.reset();
}

}  // namespace Tovarin
