/*
 * Builds a sortable key for an object by climbing through its parents to the scene.
 */
#include "engine/ui/hierarchy_order.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/time/player.h"

namespace engine {

std::vector<int> HierarchyOrderKey(const GameObject& object) {
    std::vector<int> key;
    const GameObject* g = &object;
    for (; g->parent(); g = g->parent()) key.push_back(static_cast<int>(g->transform().GetSiblingIndex()));
    key.push_back(static_cast<int>(g->transform().GetSiblingIndex()));
    int sceneIndex = 0;
    if (Player* p = Player::Current()) {
        auto scenes = p->scenes().loadedScenes();
        auto it = std::find(scenes.begin(), scenes.end(), &g->scene());
        // A scene that is not in the list gets the list's size, which sorts it last.
        sceneIndex = static_cast<int>(it - scenes.begin());
    }
    key.push_back(sceneIndex);
    // Collected from the object upwards: indices 2, then 0, in scene 1 become {1, 0, 2}.
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace engine
