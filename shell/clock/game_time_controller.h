#pragma once

#include <map>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "frameworks/time/time_scale_modifier.h"

namespace Tovarin {

// The game speed: the product of the factors that named owners contribute (pause 0, speed-up 2). It is
// one time-scale modifier of the frame driver, so the engine's time scale is the driver's product with
// this one in it and neither writer can undo the other's pause.
//
// One instance, kept across scene loads: a second controller destroys its own object when created.
class GameTimeController : public engine::Behaviour, public TimeManagement::ITimeScaleModifier {
  public:
    static constexpr const char* TypeName = "GameTimeController";

    // The game's registered controller, else one found among the loaded objects, else a new persistent
    // object "GameTimeController" holding one. Null when no game runs.
    static GameTimeController* Instance();
    // The load hook: makes sure the controller exists and logs "<object name> initialized".
    static void CreateInstance();
    // Sets the owner's factor (replacing an earlier one) and recomputes.
    static void AddModifier(const engine::Object* owner, float factor);
    // Drops the owner's factor, if any, and recomputes.
    static void RemoveModifier(const engine::Object* owner);

    // The product of the factors, from 1.
    float TimeScale() const override;
    // Hands the new product to the frame driver, which writes the engine's time scale.
    void Recalculate();

    // Owner's instance id to factor.
    std::map<engine::InstanceId, float> modifiers;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool registered = false;
};

}  // namespace Tovarin
