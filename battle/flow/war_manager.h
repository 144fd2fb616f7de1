#pragma once

#include <memory>

#include "battle/animation/character_animation_type.h"
#include "battle/world/character.h"
#include "battle/world/characters_group.h"
#include "engine/core/event.h"
#include "engine/routines/routine.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/util/engine_interfaced_list.h"
#include "frameworks/util/engine_object.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

// One fight between the player's side and the bot side. Every character of either side is listed as it
// finishes initializing and kept locked (agent off, aggression held off) until the war starts; starting
// frees them all, and characters arriving during a running war are freed at once. When the last
// character of a side is disposed, the other side wins: the winners celebrate, a clip plays, and after
// one second of game time (so a pause holds it back) Win, Ended and the "ResultPage" trigger follow.
class WarManager : public LifetimeManagement::LifetimeBehaviour,
                   public virtual IEngineObject,
                   public LifetimeManagement::ILifetimePerceiver<Character> {
  public:
    // Game time between the last death and the result.
    static constexpr float kResultDelay = 1;
    // Priority of the victory request on the animation stack.
    static constexpr float kWinAnimationPriority = 10;

    // Set when the war manager is constructed, else found among the loaded objects and kept for the game.
    static WarManager* Instance();

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    engine::Event<WarManager*> Started;
    engine::Event<WarManager*> Ended;
    engine::Event<WarManager*> Cancelled;
    // With the winning side. Subscribers of Win and Ended already see IsWarRunning false.
    engine::Event<WarManager*, const CharactersGroup*> Win;

    bool IsWarRunning() const { return isWarRunning; }

    // ---- editor values ----
    CharactersGroupPtr playersGroup;
    CharactersGroupPtr botGroup;
    // What the winners play.
    std::shared_ptr<const CharacterAnimationType> winAnimation;
    AudioClipPtr winClip;
    AudioClipPtr loseClip;

    // The live characters of each side (swap-back removal).
    EngineInterfacedList<Character> playerCharacters;
    EngineInterfacedList<Character> botCharacters;

    // Nothing while a war runs or while either side has no character; else frees everyone and raises
    // Started.
    void StartWar();
    // Stops a running war without a winner (Cancelled, then Ended); without one it logs an exception.
    void CancelWar();
    // Ends a running war with that winner; ignored when no war runs.
    void WinWar(const CharactersGroup* winner);

    // Agent off; aggression and the hero ability held off by this manager.
    void LockCharacter(Character* character);
    // Movement let go by this manager, agent on, aggression and the hero ability released.
    void FreeCharacter(Character* character);

    // Listing and the end of the war (a side losing its last character).
    void OnInitialized(Character* character) override;
    void OnDisposed(Character* character) override;

  protected:
    void Construct() override;
    void Dispose() override;
    void Destroy() override;

  private:
    engine::Routine EndWarRoutine(const CharactersGroup* winner);

    bool isWarRunning = false;
};

}  // namespace Tovarin
