#pragma once

#include <memory>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation_type.h"
#include "battle/flow/i_hero_ability.h"
#include "battle/hud/i_hero_reload.h"
#include "battle/team/i_hero_ultimate.h"
#include "battle/world/character.h"
#include "battle/world/characters_group.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/routines/routine.h"
#include "frameworks/units/ability.h"
#include "frameworks/util/engine_object.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

class WarManager;

// A hero's ultimate: a cooldown in game time, a cast sound, a glow in the side's colour while a war runs,
// the ultimate animation and an effect routine each hero type supplies. The war holds it off outside a
// fight; the first cast of a war comes half a cooldown after the start.
class HeroAbility : public UnitFramework::Ability<Character>,
                    public virtual IHeroAbility,
                    public virtual IHeroUltimate,
                    public IHeroReload,
                    public virtual IEngineObject {
  public:
    static constexpr float kAnimationPriority = 8;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // Raised on every cast, after the effect routine has started.
    engine::Event<HeroAbility*> HeroAbilityEvent;

    // ---- editor values ----
    engine::Ref<engine::GameObject> heroGlowEffect;
    AudioClipsGroupPtr spellClip;
    float cooldown = 5;
    std::shared_ptr<const CharacterAnimationType> ultaAnimation;

    // 1 just after a cast, 0 when ready.
    float NormalizedCooldown() const override;
    bool IsReady() const override;
    float Cooldown() const override { return cooldown; }
    double CooldownEnd() const override { return cooldownEnd; }
    float AnimationDuration() const { return animationDuration; }

    // Casts when active and game time has passed the cooldown's end (strictly).
    void UseHeroAbility() override;
    void EnableGlow(WarManager* war);
    void DisableGlow(WarManager* war);

    // Whether the hero fights for the war's player side (the side the hero button and auto-cast serve).
    bool IsPlayersHero() const;

  protected:
    void Initialize() override;
    void Dispose() override;

    virtual engine::Routine HeroAbilityRoutine() = 0;
    virtual engine::Routine HeroAnimationRoutine();

    // The side the ultimate acts on: the first side the hero attacks. None (logged as an error) when the
    // hero attacks no side, which ends the routine; the cooldown stays spent.
    const CharactersGroup* TargetSide() const;
    // The side number of TargetSide in the character registry, -1 for none.
    int TargetSideIndex(const CharactersGroup* side) const;
    // A copy of `effect` at `position` with the identity rotation, destroyed after `lifetime` seconds.
    static void MakeEffect(const engine::Template& effect, engine::Vector3 position, float lifetime,
                           engine::Transform* parent = nullptr);

  private:
    void SetGlow(bool shown);

    float cooldownEnd = 0;
    float animationDuration = 0;
    engine::Ref<AnimatorAbility> animator;
    bool animatorFound = false;
    engine::Ref<WarManager> subscribedWar;
};

}  // namespace Tovarin
