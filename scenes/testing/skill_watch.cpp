/*
 * Places squads for test battles and counts what troop skills do to the characters. Look walks the
 * character slots, polls some skills on every call and hooks handlers to the events of others when
 * it first meets a character. Assassin teleports arrive instead through one event of their system,
 * connected for the watch's lifetime. The handlers write to `fired` through the watch's own
 * pointer, so it must still exist whenever a watched character raises an event.
 */
#include "scenes/testing/skill_watch.h"

#include "battle/army/army_manager.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "battle/auras/hydra_ability.h"
#include "battle/auras/paladin_ability.h"
#include "battle/auras/trigger_skills.h"
#include "battle/charges/assassin_ability.h"
#include "battle/charges/charge_abilities.h"
#include "battle/combat/health_ability.h"
#include "battle/effects/stun_effect_ability.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/core/game_object.h"
#include "frameworks/lifetime/lifetime.h"

namespace Tovarin::Scenes {

engine::GameObject* PlaceSquad(const std::string& name, const CharactersGroupPtr& side, engine::Vector3 at,
                               int level) {
    for (const SquadInfoPtr& info : ArmyManager::Instance()->squadInfos) {
        if (info->name() != name) continue;
        // Created after the name has matched, so an unknown name leaves no stray cell behind.
        engine::GameObject* cell = engine::GameObject::Create("Cell " + name);
        cell->transform().set_position(at);
        return Squad(info, level).CreateSquad(&cell->transform(), side);
    }
    return nullptr;
}

// Members are the children of the squad object; a squad without children gives null too.
Character* FirstMember(engine::GameObject* squad) {
    if (!squad || squad->transform().childCount() == 0) return nullptr;
    return squad->transform().GetChild(0)->gameObject().GetComponent<Character>();
}

SkillWatch::SkillWatch() {
    // Without a cached system nothing is connected, and teleports stay uncounted.
    if (auto* system = LifetimeManagement::Lifetime::GetCached<AssassinAbilitySystem>())
        teleports = system->Teleported.Add([this](Character* unit) {
            if (unit->squadInfo) ++fired[unit->squadInfo->name()];
        });
}

SkillWatch::~SkillWatch() {
    teleports.Disconnect();
}

void SkillWatch::Look() {
    CharacterSystem* world = CharacterSystem::Instance();
    for (int slot = 0; slot < world->SlotCount(); ++slot) {
        if (!world->existingCharacters[slot]) continue;
        Character* character = world->characters[slot];
        auto* health = character->GetAbility<HealthAbility>();
        if (!health) continue;
        // Polled, so the count grows on every call while the effect lasts: one modifier seen over
        // three calls adds 3. Read it as "it happened", not as a number of uses. The paladin's
        // count works the same way.
        for (const auto& modifier : health->DefenseModifiers)
            if (dynamic_cast<HydraAbility*>(modifier.get())) ++fired["Hydra"];
        if (auto* paladin = character->GetAbility<PaladinAbility>();
            paladin && paladin->State() == PaladinAbility::AbilityState::InProgress)
            ++fired["Paladin"];
        // The insert succeeds once per instance id, so a minion counts once however often it is
        // seen.
        if (character->GetAbility<ElementalMinionAbility>() &&
            minions.insert(character->GetInstanceID()).second)
            ++fired["Elemental"];
        // All below subscribes to events, and a second subscription would count everything twice.
        if (!watched.insert(health->GetInstanceID()).second) continue;
        if (auto* charge = character->GetAbility<ChargeAbility>()) {
            std::string type = character->squadInfo ? character->squadInfo->name() : character->name();
            charge->Contacted.Add(
                [this, type](ChargeAbility* skill) {
                    Character* target = skill->Target();
                    auto* stun = target ? target->GetAbility<StunEffectAbility>() : nullptr;
                    // A contact counts only if the target's stun names this very charge as its
                    // source.
                    if (stun && stun->source.get() == skill) ++fired[type];
                },
                health);
        }
        if (auto* minotaur = character->GetAbility<MinotaurAbility>()) {
            // A Ref rather than a raw pointer, so that the handler can test whether the ability
            // still exists.
            engine::Ref<MinotaurAbility> held(minotaur);
            health->Damaged.Add(
                [this, held](HealthAbility*, Damage) {
                    if (held.get() && held->Raging()) ++fired["Minotaur"];
                },
                health);
        }
        health->Healed.Add(
            [this](HealthAbility*, Heal heal) {
                // Counted on the healed side: three watched characters healed once each add 3.
                if (Character* source = heal.source.get(); source && source->GetAbility<PriestAbility>())
                    ++fired["Priest"];
            },
            health);
        health->Damaged.Add(
            [this](HealthAbility*, Damage hit) {
                Character* source = hit.source.get();
                auto* sourceHealth = source ? source->GetAbility<HealthAbility>() : nullptr;
                // Damage from a giant counts only when the giant is already dead, which leaves out
                // the blows it deals while alive.
                if (source && source->GetAbility<MoltenGiantAbility>() && sourceHealth &&
                    !sourceHealth->IsAlive())
                    ++fired["MoltenGiant"];
            },
            health);
    }
}

}  // namespace Tovarin::Scenes
