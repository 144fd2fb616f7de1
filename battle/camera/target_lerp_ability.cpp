/*
 * Moves one scene node towards a chosen anchor and takes per-frame calls only while a glide runs.
 * Construct and ChangeTarget reset progress and switch the calls on; OnUpdate switches them off on
 * arrival or when there is nothing to do, and Destroy before the base is torn down. The updating
 * flag pairs each enable with one disable, so repeated starts and stops do nothing.
 */
#include "battle/camera/target_lerp_ability.h"

#include <algorithm>

#include "battle/camera/camera_unit.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/time/time.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

void TargetLerpAbility::Construct() {
    Ability::Construct();
    currentTarget = 0;
    progress = 0.0f;
    StartUpdates();
}

void TargetLerpAbility::Destroy() {
    StopUpdates();
    Ability::Destroy();
}

void TargetLerpAbility::ChangeTarget(int id) {
    currentTarget = id;
    progress = 0.0f;
    StartUpdates();
}

void TargetLerpAbility::AddTarget(engine::Transform* target) {
    targets.emplace_back(target);
}

void TargetLerpAbility::RemoveTarget(engine::Transform* target) {
    auto found =
        std::find_if(targets.begin(), targets.end(),
                     [target](const engine::Ref<engine::Transform>& t) { return t.get() == target; });
    // Later anchors move down by one index, so a stored currentTarget may then mean a different
    // anchor.
    if (found != targets.end()) targets.erase(found);
}

void TargetLerpAbility::OnUpdate() {
    int count = static_cast<int>(targets.size());
    engine::Transform* moved = camera.get();
    if (count == 0 || !moved) {
        // Nothing to glide to (or nothing to move): the glide is over rather than failing every frame.
        StopUpdates();
        return;
    }
    // The corrected index is stored: with four anchors, 9 becomes 3 and -1 becomes 0.
    if (currentTarget >= count) currentTarget = count - 1;
    if (currentTarget < 0) currentTarget = 0;
    engine::Transform* anchor = targets[static_cast<size_t>(currentTarget)].get();
    if (!anchor) {
        StopUpdates();
        return;
    }

    progress += engine::Time::deltaTime() * speed;
    // The final step uses a fraction of 1, which puts the node on the anchor however little the
    // earlier steps covered.
    moved->set_position(
        engine::Vector3::Lerp(moved->position(), anchor->position(), engine::Mathf::Clamp01(progress)));
    moved->set_rotation(engine::Quaternion::Slerp(moved->rotation(), anchor->rotation(), progress));
    if (progress >= 1.0f) StopUpdates();
}

void TargetLerpAbility::StartUpdates() {
    if (updating) return;
    updating = true;
    TimeManagement::EnableUpdates(this);
}

void TargetLerpAbility::StopUpdates() {
    if (!updating) return;
    updating = false;
    TimeManagement::DisableUpdates(this);
}

}  // namespace Tovarin
