/*
 * Sets up a complete battlefield in a player of its own, tears it down again and makes squads by
 * type name from the loaded content.
 */
#include "scenes/battle_sandbox.h"

#include <stdexcept>
#include <string>

#include "battle/army/army_content.h"
#include "engine/time/player.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"
#include "scenes/main_charges.h"

namespace Tovarin {

// `army` is kept by reference for MakeSquad, so it must outlive the sandbox.
BattleSandbox::BattleSandbox(const ArmyContent& army, const AnimationContent& animations,
                             engine::JobExecutor executor, const BattlefieldOptions& options)
    : army_(army) {
    RegisterBattlefieldTypes();
    player_ = std::make_unique<engine::Player>(engine::PlayerOptions{.jobExecutor = executor});
    UnitFramework::PassiveSystem::InitializeOnLoad();
    UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
    battlefield_ = BuildBattlefield(army, animations, options);
    Scenes::BuildCharges();
}

// Members would otherwise go in reverse order, battlefield_ first; the explicit reset destroys the
// objects while the sides it holds still exist.
BattleSandbox::~BattleSandbox() {
    // The frame loop's shutdown destroys every object (the pool too) and the game's state with it.
    player_.reset();
}

Squad BattleSandbox::MakeSquad(std::string_view type, int level) const {
    const ArmyContent::UnitType* found = army_.FindType(type);
    if (!found)
        throw std::invalid_argument("BattleSandbox: no troop or hero type named \"" + std::string(type) +
                                    "\"");
    return Squad(found->info, level);
}

}  // namespace Tovarin
