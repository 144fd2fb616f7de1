#pragma once

namespace engine {
class StateBehaviourRegistry;
}

namespace Tovarin {

// The lifecycle types of the shop page and its screen-graph behaviour.
void RegisterShopPageTypes();
void RegisterShopScreenGraphBehaviours(engine::StateBehaviourRegistry& registry);

}  // namespace Tovarin
