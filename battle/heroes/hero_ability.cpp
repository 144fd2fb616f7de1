/*
 * Carries what hero ultimates share: the cooldown, the cast itself, the glow and the animation,
 * while the effect comes from HeroAbilityRoutine in a derived type. It all turns on cooldownEnd, a
 * moment in game time that EnableGlow sets when a war starts and UseHeroAbility moves on with each
 * cast. Initialize hooks the glow handlers to the war's events, and Dispose unhooks them. The
 * helpers at the end let effect routines find their target side and place effects that remove
 * themselves.
 */
#include "battle/heroes/hero_ability.h"

#include <algorithm>

#include "battle/combat/i_agressive_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character_system.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "shell/audio/audio_manager.h"

namespace Tovarin {

namespace {

float Now() {
    return static_cast<float>(engine::Time::time());
}

}  // namespace

float HeroAbility::NormalizedCooldown() const {
    if (cooldown <= 0) return 0;
    // With a cooldown of 5 ending at 12, time 9.5 gives 0.5; past the end the quotient turns
    // negative and is held at 0.
    return std::clamp((cooldownEnd - Now()) / cooldown, 0.0f, 1.0f);
}

bool HeroAbility::IsReady() const {
    // Strict: at exactly cooldownEnd NormalizedCooldown is already 0, yet the hero is not ready
    // until a later frame.
    return cooldownEnd < Now();
}

void HeroAbility::Initialize() {
    Ability::Initialize();
    Character* hero = Unit();
    if (heroGlowEffect && hero && hero->group) {
        for (engine::ParticleSystem* particles :
             heroGlowEffect->GetComponentsInChildren<engine::ParticleSystem>(true))
            particles->main().startColor = hero->group->color;
    }
    SetGlow(false);
    if (WarManager* war = WarManager::Instance()) {
        war->Started.Add<&HeroAbility::EnableGlow>(this);
        war->Ended.Add<&HeroAbility::DisableGlow>(this);
        // Kept so that Dispose unhooks from the very war subscribed to here, even if Instance()
        // has changed by then.
        subscribedWar = war;
    }
}

void HeroAbility::Dispose() {
    if (WarManager* war = subscribedWar.get()) {
        war->Started.Remove<&HeroAbility::EnableGlow>(this);
        war->Ended.Remove<&HeroAbility::DisableGlow>(this);
    }
    subscribedWar = nullptr;
    Ability::Dispose();
}

void HeroAbility::EnableGlow(WarManager*) {
    // Replaces whatever was left of an earlier cooldown: a war starting at 10 with a cooldown of 5
    // allows the first cast just after 12.5.
    cooldownEnd = Now() + cooldown * 0.5f;
    SetGlow(true);
}

void HeroAbility::DisableGlow(WarManager*) {
    SetGlow(false);
}

void HeroAbility::SetGlow(bool shown) {
    if (heroGlowEffect) heroGlowEffect->SetActive(shown);
}

bool HeroAbility::IsPlayersHero() const {
    Character* hero = Unit();
    WarManager* war = WarManager::Instance();
    return hero && war && war->playersGroup && hero->group && hero->group.get() == war->playersGroup.get();
}

void HeroAbility::UseHeroAbility() {
    if (!IsActive()) return;
    if (!animatorFound) {
        // Set before the search, so a hero without an animator is not searched again on later
        // casts; animationDuration then stays 0.
        animatorFound = true;
        animator = Unit()->GetAbility<AnimatorAbility>();
        if (animator && ultaAnimation) {
            if (auto clip = animator->FindAnimation(ultaAnimation.get()))
                animationDuration = clip->clip.length > 0 ? clip->clip.length : clip->slice.duration;
        }
    }
    float now = Now();
    if (!(cooldownEnd < now)) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(spellClip, 0);
    // Spent before the effect routine starts, so a routine that ends early gives nothing back.
    cooldownEnd = now + cooldown;
    StartRoutine(HeroAbilityRoutine());
    HeroAbilityEvent.Invoke(this);
    StartRoutine(HeroAnimationRoutine());
}

engine::Routine HeroAbility::HeroAnimationRoutine() {
    AnimatorAbility* shown = animator.get();
    if (!shown || !ultaAnimation) co_return;
    shown->SetAnimation(this, ultaAnimation.get(), kAnimationPriority, -1);
    co_await engine::WaitForSeconds{animationDuration};
    // The animator is read again through the reference, because it may have gone during the wait;
    // `shown` could dangle by now.
    if (animator) animator->RemoveAnimation(this, ultaAnimation.get());
}

const CharactersGroup* HeroAbility::TargetSide() const {
    Character* hero = Unit();
    auto* agressive = hero ? hero->GetAbility<IAgressiveAbility>() : nullptr;
    if (!agressive || agressive->AgressableGroups().empty() || !agressive->AgressableGroups().front()) {
        engine::Log::Error((hero ? hero->name() : name()) +
                           ": the hero attacks no side; the ultimate does nothing");
        return nullptr;
    }
    return agressive->AgressableGroups().front().get();
}

int HeroAbility::TargetSideIndex(const CharactersGroup* side) const {
    CharacterSystem* system = CharacterSystem::Instance();
    return system && side ? system->GroupIndex(side) : -1;
}

void HeroAbility::MakeEffect(const engine::Template& effect, engine::Vector3 position, float lifetime,
                             engine::Transform* parent) {
    if (!effect) return;
    engine::GameObject* made = effect.Instantiate(parent);
    if (!made) return;
    made->transform().SetPositionAndRotation(position, engine::Quaternion::identity);
    engine::Destroy(made, lifetime);
}

}  // namespace Tovarin
