#pragma once

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "frameworks/time/engine_components_list.h"
#include "frameworks/time/time_scale_modifier.h"
#include "frameworks/time/updatable.h"

namespace Tovarin::TimeManagement {

// The per-frame driver, one per game (Player). Game components register here instead of taking the
// engine's per-frame callbacks; the driver calls them in registration order, once per frame (Update), once
// per physics step (FixedUpdate) and once after the frame (LateUpdate). One participant's exception is
// logged and the walk goes on. Optionally it steps physics itself, and it owns the game's time scale: the
// product of the registered modifiers. Its object also hosts routines of plain code:
// Instance()->StartRoutine(...).
//
// Walks re-read the count at every step, so a participant registered during a walk is called in it, and
// removal is swap-back: the participant moved into a freed slot at or before the current one waits until
// the next frame.
class TimeManager : public engine::Behaviour {
  public:
    // True until the registered driver sees the application quit; afterwards registrations are ignored.
    // False when no game is running.
    static bool IsRunning();
    // The registered driver: found among the loaded objects or created on an object "TimeManager" when
    // there is none. Null once not running (or when no Player runs).
    static TimeManager* Instance();

    static void AddUpdatable(IUpdatable* participant);
    static void RemoveUpdatable(IUpdatable* participant);
    static void AddLateUpdatable(ILateUpdatable* participant);
    static void RemoveLateUpdatable(ILateUpdatable* participant);
    static void AddFixedUpdatable(IFixedUpdatable* participant);
    static void RemoveFixedUpdatable(IFixedUpdatable* participant);

    // Duplicates are allowed; removal takes out the first occurrence. Both recompute the time scale.
    static void AddTimeScaleModifier(ITimeScaleModifier* modifier);
    static void RemoveTimeScaleModifier(ITimeScaleModifier* modifier);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;

  private:
    struct Modifier {
        ITimeScaleModifier* modifier;
        std::shared_ptr<engine::ObjectLife> life;  // null when the modifier is not an engine object
    };

    // The registered driver without looking for or creating one: removals never build a driver.
    static TimeManager* Registered();
    bool IsRegistered() const;
    void UpdatePhysics();
    void UpdateTimeScale();

    // Which driver the current game uses, and whether it still runs.
    struct Registration;
    // Made on first use; null without a Player.
    static Registration* CurrentRegistration();

    std::vector<Modifier> modifiers;

  public:
    // When set, the driver steps physics once per frame itself and the engine's own stepping is off.
    // A scene setting.
    bool updatePhysics = false;

  private:
    EngineComponentsList<IUpdatable> updatables;
    EngineComponentsList<IFixedUpdatable> fixedUpdatables;
    EngineComponentsList<ILateUpdatable> lateUpdatables;
};

}  // namespace Tovarin::TimeManagement
