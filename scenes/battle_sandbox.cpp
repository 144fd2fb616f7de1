#include "scenes/battle_sandbox.h"

#include <stdexcept>
#include <string>

#include "battle/army/army_cell.h"
#include "battle/army/army_content.h"
#include "battle/army/army_manager.h"
#include "battle/combat/area_damage_system.h"
#include "battle/flow/game_state_controller.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character_system.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"
#include "frameworks/units/reset_framework_state.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

void BattleSandbox::ResetState() {
    UnitFramework::ResetFrameworkState();
}

BattleSandbox::BattleSandbox(const ArmyContent& army, const AnimationContent& animations,
                             engine::JobExecutor executor, const BattlefieldOptions& options)
    : army_(army) {
    ResetState();
    RegisterBattlefieldTypes();
    engine::Jobs::SetExecutor(executor);
    player_ = std::make_unique<engine::Player>();
    UnitFramework::PassiveSystem::InitializeOnLoad();
    UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
    battlefield_ = BuildBattlefield(army, animations, options);
}

BattleSandbox::~BattleSandbox() {
    // The frame loop's shutdown destroys every object (the pool too); then the statics forget them.
    player_.reset();
    ResetState();
}

Squad BattleSandbox::MakeSquad(std::string_view type, int level) const {
    const ArmyContent::UnitType* found = army_.FindType(type);
    if (!found)
        throw std::invalid_argument("BattleSandbox: no troop or hero type named \"" + std::string(type) +
                                    "\"");
    return Squad(found->info, level);
}

}  // namespace Tovarin
