#pragma once

#include "battle/world/character.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/jobs/native_array.h"
#include "engine/math/vector3.h"
#include "engine/routines/routine.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/ability.h"
#include "frameworks/util/engine_object.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

class WarManager;

// Marks an assassin; AssassinAbilitySystem teleports every assassin of both sides at once.
class AssassinAbility : public UnitFramework::Ability<Character> {
  public:
    AudioClipsGroupPtr spellClip;     // none: silent
    engine::Template muzzleTemplate;  // the flash at both ends of the jump (pooled)
};

// Half a second of game time into every war, sends each assassin one unit beyond the deepest enemy near
// its own lane: across the centre line z = 0, where |az - z| - 3 |ax - x| is highest.
class AssassinAbilitySystem : public LifetimeManagement::LifetimeBehaviour, public virtual IEngineObject {
  public:
    static constexpr float kDelay = 0.5f;
    static constexpr int kBatchSize = 16;
    static constexpr float kMuzzleLifetime = 3;

    // For one assassin, over every live slot across the centre line.
    struct TeleportJob {
        engine::NativeArray<int> assassins;
        engine::NativeArray<engine::Vector3> characterPositions;
        engine::NativeArray<bool> existingCharacters;
        engine::NativeArray<engine::Vector3> targetPositions;

        void Execute(int index);
        void Dispose();
    };

    // Where an assassin at `from` lands among `positions` (slots live where `existing`).
    static engine::Vector3 TargetFor(engine::Vector3 from,
                                     const engine::NativeArray<engine::Vector3>& positions,
                                     const engine::NativeArray<bool>& existing);

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // Raised for every assassin sent, after it has landed.
    engine::Event<Character*> Teleported;

    // Starts the teleport unless one is on its way.
    void Teleport();
    void OnStarted(WarManager* war);
    bool IsTeleporting() const { return teleporting; }

    // Gives `object` back to the pool after `delay` seconds of game time.
    static engine::Routine RestoreDelay(engine::Ref<engine::GameObject> object, float delay);

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    engine::Routine TeleportRoutine();

    bool teleporting = false;
    engine::Ref<WarManager> subscribedWar;
};

}  // namespace Tovarin
