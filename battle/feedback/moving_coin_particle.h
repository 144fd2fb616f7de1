#pragma once

#include "engine/core/game_object.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"
#include "frameworks/time/updatable.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

// A screen coin flying to a counter. It accelerates from startPos to target and arrives kFlightTime after
// it was enabled, counted in real time so a pause does not hold it in the air; meanwhile the start point
// drifts by velocity, which bends the path. On arrival it plays the coin sound, unless another coin did
// a moment ago, and goes back to the pool. The spawner takes it from the pool and sets startPos, target
// and velocity.
class MovingCoinParticle : public engine::Behaviour, public TimeManagement::IUpdatable {
  public:
    // Real seconds from start to arrival.
    static constexpr float kFlightTime = 0.5f;
    // Screen units from the target at which the coin counts as arrived.
    static constexpr float kArrivalDistance = 10;
    // Bounds of the random quiet time after a coin sound.
    static constexpr float kMinSoundSpacing = 0.1f;
    static constexpr float kMaxSoundSpacing = 0.2f;

    // Earliest real time at which the next coin sound may play, shared by all coins of the game (0 before
    // the first sound).
    static float NextPossibleSFXTime();

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    void OnUpdate() override;

    engine::Ref<engine::RectTransform> rectTransform;
    AudioClipsGroupPtr coinSoundGroup;
    engine::Vector3 velocity{};
    engine::Vector3 target{};
    engine::Vector3 startPos{};
    float startTime = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tovarin
