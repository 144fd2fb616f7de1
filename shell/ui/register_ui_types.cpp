/*
 * Announces the screen types to the two registries that need them, the lifetime one and the one
 * that builds graph behaviours from their JSON fields.
 */
#include "shell/ui/register_ui_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/ui/time_scale_node.h"
#include "shell/ui/ui_node.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

void RegisterShellUiTypes() {
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;
    Lifetime::RegisterType<UIStateController, LifetimeBehaviour>();
    Lifetime::RegisterType<UIPanel, LifetimeBehaviour>();
    RegisterScreenGraphBehaviours(engine::StateBehaviourRegistry::Instance());
}

void RegisterScreenGraphBehaviours(engine::StateBehaviourRegistry& registry) {
    // The names are matched against the type words in the graph files. ScreenGraphLoader also
    // compares with "UINode", so a rename must reach both places.
    registry.Register("UINode", [](const nlohmann::json& fields) { return UINode::FromFields(fields); });
    registry.Register("TimeScaleNode",
                      [](const nlohmann::json& fields) { return TimeScaleNode::FromFields(fields); });
}

}  // namespace Tovarin
