#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace Tovarin::UnitFramework {

// The T components on `from` and on its active descendants, judged relative to the unit's object: an
// object counts as active when it and its parents up to (not including) `unitRoot` are active themselves.
// While the unit's object is active this is exactly the engine's active-in-hierarchy; it also holds for a
// copy that waits deactivated in the pool, which is constructed before it is first handed out.
template <class T>
std::vector<T*> ActiveDescendants(const engine::GameObject& from, const engine::GameObject* unitRoot) {
    std::vector<T*> found;
    for (const engine::GameObject* g = &from; g && g != unitRoot; g = g->parent())
        if (!g->activeSelf()) return found;
    struct Walk {
        static void Into(const engine::GameObject& g, std::vector<T*>& out) {
            for (T* component : g.GetComponents<T>()) out.push_back(component);
            for (size_t i = 0; i < g.childCount(); ++i) {
                const engine::GameObject& child = *g.GetChild(i);
                if (child.activeSelf()) Into(child, out);
            }
        }
    };
    Walk::Into(from, found);
    return found;
}

}  // namespace Tovarin::UnitFramework
