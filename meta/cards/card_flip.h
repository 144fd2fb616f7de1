#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

// Reveals a card: it starts turned away (-180 degrees about the vertical axis, back showing), waits its
// delay (longer the further along its row it sits) and turns to face the player; the face shows once,
// as the card passes 90 degrees.
class CardFlip : public LifetimeManagement::LifetimeBehaviour, public TimeManagement::IUpdatable {
  public:
    // Extra wait per sibling before the card, in seconds.
    static constexpr float kDelayPerSibling = 0.25f;
    // The turn toward facing the player, in seconds.
    static constexpr float kTurnDuration = 1.0f;
    static constexpr float kStartAngle = -180.0f;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    float x = 0;
    float y = 0;
    float z = 0;
    engine::Ref<engine::GameObject> cardBack;
    std::vector<engine::Ref<engine::GameObject>> faceObjects;
    bool cardBackIsActive = true;
    // Seconds of game time before the turn starts.
    float delay = 0;
    float timer = 0;
    float rotateSpeed = 12;

    // The turn has started.
    bool IsTurning() const { return turning; }
    bool IsFlipped() const { return isFlip; }
    // The vertical angle as it reads now, from -180 to 180.
    float SignedAngle() const;

    void OnUpdate() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Initialize() override;
    void Dispose() override;

  private:
    engine::Routine WaitAndTurn();
    void Flip();

    bool isFlip = false;
    bool turning = false;
    float angle = kStartAngle;
};

}  // namespace Tovarin
