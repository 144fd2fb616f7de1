#pragma once

#include <vector>

#include "battle/combat/ballistic.h"
#include "engine/core/object.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/jobs/native_queue.h"
#include "engine/jobs/transform_access_array.h"
#include "engine/math/vector3.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

// Flies every live projectile in one parallel pass per frame and raises the hits of that frame on the
// main thread, in the order the job queued them. The list, the flight data and the scene nodes are
// parallel: entry k of each is the same projectile.
class BallisticSystem : public LifetimeManagement::LifetimeBehaviour,
                        public TimeManagement::IUpdatable,
                        public LifetimeManagement::ILifetimePerceiver<Ballistic> {
  public:
    static constexpr int kInitialCapacity = 128;

    struct BallisticData {
        engine::Vector3 targetPosition;
        engine::Vector3 startPosition;
        float animationDuration = 0;
        float maxBallisticUp = 0;
    };

    // Progress is recomputed from where the projectile is, so no per-projectile clock is kept. A flight
    // with no ground length or no duration arrives at once.
    struct BallisticsJob {
        float deltaTime = 0;
        engine::NativeArray<BallisticData> datas;
        engine::NativeQueue<int>::ParallelWriter damages;
        void Execute(int index, engine::TransformAccess& transform) const;
    };

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }
    void OnUpdate() override;
    void OnInitialized(Ballistic* ballistic) override;
    void OnDisposed(Ballistic* ballistic) override;

    int Count() const { return static_cast<int>(ballisticList.size()); }

  protected:
    void Construct() override;
    void Destroy() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<engine::Ref<Ballistic>> ballisticList;
    engine::NativeList<BallisticData> ballisticData;
    engine::NativeQueue<int> ballisticDamage;
    engine::TransformAccessArray transformAccess;
};

}  // namespace Tovarin
