/*
 * Combines the settings of the enabled canvas groups from an object up through its parents. One
 * walker finds the groups; alpha multiplies across them, while the two yes/no queries end at the
 * first group that refuses.
 */
#include "engine/ui/canvas_group.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {
// Visits the groups that apply to the object, nearest first; stops when the visitor returns false.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const GameObject* g = &object; g; g = g->parent()) {
        bool stop = false;
        for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            // Only noted here and acted on after the inner loop, so other groups on the same
            // object still count.
            if (group->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::set_alpha(float value) {
    // NaN is handled first because clamping by comparisons may let it through; it becomes fully
    // transparent.
    alpha_ = std::isnan(value) ? 0.0f : Mathf::Clamp01(value);
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        if (!g.interactable) allowed = false;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts) allowed = false;
        return allowed;
    });
    return allowed;
}

}  // namespace engine
