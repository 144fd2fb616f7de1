/*
 * Runs the shell canvas and battle HUD registrations, then gives the engine's shared behaviour
 * registry a factory that builds CanvasPageSelector from JSON fields.
 */
#include "meta/hud/register_meta_hud_types.h"

#include "battle/hud/register_battle_hud_types.h"
#include "meta/hud/canvas_page_selector.h"
#include "shell/canvas/register_shell_canvas_types.h"

namespace Tovarin {

void RegisterMetaHudTypes() {
    RegisterShellCanvasTypes();
    RegisterBattleHudTypes();
    RegisterHudScreenGraphBehaviours(engine::StateBehaviourRegistry::Instance());
}

void RegisterHudScreenGraphBehaviours(engine::StateBehaviourRegistry& registry) {
    // An exception thrown by FromFields passes through this factory to its caller.
    registry.Register("CanvasPageSelector",
                      [](const nlohmann::json& fields) { return CanvasPageSelector::FromFields(fields); });
}

}  // namespace Tovarin
