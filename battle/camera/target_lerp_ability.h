#pragma once

#include <vector>

#include "battle/camera/camera_unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "frameworks/time/updatable.h"
#include "frameworks/units/ability.h"

namespace Tovarin {

// Glides the camera rig to one of its anchors: 0 the menu, 1 the army setup, 2 the inventory, 3 the
// battle. Each frame of a glide the rig covers the fraction `progress` of what is left from where it
// stands, so it slows down towards the anchor; progress grows with scaled time, so speed-up hurries the
// glide and pause holds it. Between glides it takes no per-frame calls.
class TargetLerpAbility : public UnitFramework::Ability<CameraUnit>, public TimeManagement::IUpdatable {
  public:
    // Progress per second of game time.
    float speed = 1.0f;
    // 0 to 1 through the current glide.
    float progress = 0.0f;
    // The scene node that is moved.
    engine::Ref<engine::Transform> camera;
    // The anchors, in index order.
    std::vector<engine::Ref<engine::Transform>> targets;
    int currentTarget = 0;

    // Starts a glide to anchor `id` from progress 0. An index past the anchors goes to the last one.
    void ChangeTarget(int id);
    void AddTarget(engine::Transform* target);
    // Removes the anchor when it is one.
    void RemoveTarget(engine::Transform* target);

    // Whether a glide is under way (per-frame calls on).
    bool IsGliding() const { return updating; }

    void OnUpdate() override;
    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

  protected:
    void Construct() override;
    void Destroy() override;

  private:
    void StartUpdates();
    void StopUpdates();

    bool updating = false;
};

}  // namespace Tovarin
