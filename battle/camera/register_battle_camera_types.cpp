/*
 * Registers the unit framework's types first and the camera's own after them: one unit, one
 * ability by its type alone, and one listed with its two direct bases.
 */
#include "battle/camera/register_battle_camera_types.h"

#include "battle/camera/camera_unit.h"
#include "battle/camera/pan_zoom_ability.h"
#include "battle/camera/target_lerp_ability.h"
#include "frameworks/units/i_passive_ability.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleCameraTypes() {
    using namespace UnitFramework;
    RegisterUnitFrameworkTypes();
    RegisterUnitType<CameraUnit>();
    RegisterAbilityType<TargetLerpAbility>();
    RegisterAbilityType<PanZoomAbility, Ability<CameraUnit>, IPassiveAbility>();
}

}  // namespace Tovarin
