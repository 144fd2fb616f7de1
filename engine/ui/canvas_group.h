#pragma once

#include "engine/core/game_object.h"

namespace engine {

// Shared settings for everything below an object: transparency, whether controls take input, whether
// graphics catch pointers. Groups combine with the groups above them unless ignoreParentGroups is set.
// A disabled group has no effect.
class CanvasGroup final : public Behaviour {
  public:
    // Clamped to [0, 1].
    float alpha() const { return alpha_; }
    void set_alpha(float value);

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The transparency the object is drawn with: the product of the enabled groups' alpha from the
    // object upward (stopping after a group that ignores its parents).
    static float EffectiveAlpha(const GameObject& object);
    // False when an enabled group from the object upward is not interactable.
    static bool AllowsInteraction(const GameObject& object);
    // False when an enabled group from the object upward does not block raycasts.
    static bool AllowsRaycasts(const GameObject& object);

  private:
    float alpha_ = 1.0f;
};

}  // namespace engine
