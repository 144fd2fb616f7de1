/*
 * Keeps the active hero's unit standing on the chosen hero point and shows or hides the points.
 * Events from the heroes, battle and war managers mostly end in ShowHero, which takes the old unit
 * down, gets one from the pool, places it and sets its level and sides. The chosen point is kept
 * as an index in the settings store, so ActivePoint works it out on each call.
 */
#include "meta/heroes/hero_points_manager.h"

#include <algorithm>

#include "battle/combat/i_agressive_ability.h"
#include "battle/flow/war_manager.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player_registry.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/heroes/heroes_manager.h"

namespace Tovarin {

using LifetimeManagement::Lifetime;
using LifetimeManagement::LifetimePool;

HeroPointsManager* HeroPointsManager::Instance() {
    using Registry = engine::PlayerRegistry<HeroPointsManager>;
    if (HeroPointsManager* cached = Registry::Get()) return cached;
    HeroPointsManager* found = engine::FindObjectOfType<HeroPointsManager>();
    // If nothing was found this stores null, so the next call searches the scene again.
    Registry::Set(found);
    return found;
}

void HeroPointsManager::Initialize() {
    LifetimeBehaviour::Initialize();
    if (WarManager* war = WarManager::Instance()) {
        war->Started.Add<&HeroPointsManager::OnWarStarted>(this);
        war->Ended.Add<&HeroPointsManager::OnWarEnded>(this);
        // Remembered so that Dispose unsubscribes from this same manager, whatever Instance would
        // return by then.
        subscribedWar = war;
    }
}

void HeroPointsManager::Dispose() {
    if (WarManager* war = subscribedWar.get()) {
        war->Started.Remove<&HeroPointsManager::OnWarStarted>(this);
        war->Ended.Remove<&HeroPointsManager::OnWarEnded>(this);
    }
    subscribedWar.reset();
    LifetimeBehaviour::Dispose();
}

void HeroPointsManager::Destroy() {
    // Drops the cached pointer, so that Instance cannot hand out a destroyed object.
    engine::PlayerRegistry<HeroPointsManager>::Forget(this);
    LifetimeBehaviour::Destroy();
}

HeroPoint* HeroPointsManager::ActivePoint() const {
    if (heroPoints.empty()) return nullptr;
    int index = engine::SettingsStore::Current().GetInt(kActivePointIndexKey, 0);
    // The stored index may not fit the list: with 3 points, 5 becomes 2 and -1 becomes 0. The
    // empty list is handled above, as clamp needs a valid range.
    index = std::clamp(index, 0, static_cast<int>(heroPoints.size()) - 1);
    return heroPoints[static_cast<size_t>(index)].get();
}

// A null or unlisted point is stored as -1, which ActivePoint turns into the first point. The
// respawn then moves the hero there.
void HeroPointsManager::SetActivePoint(HeroPoint* point) {
    int index = -1;
    for (size_t i = 0; i < heroPoints.size(); ++i)
        if (point && heroPoints[i].get() == point) index = static_cast<int>(i);
    engine::SettingsStore::Current().SetInt(kActivePointIndexKey, index);
    RespawnHero();
}

void HeroPointsManager::RespawnHero() {
    HeroesManager* heroes = subscribedHeroes.get();
    ShowHero(heroes ? heroes->ActiveHeroTemplate() : nullptr);
}

void HeroPointsManager::OnInitialized(HeroesManager* heroes) {
    // A second manager is ignored while one is subscribed, which also prevents adding the handlers
    // twice.
    if (!heroes || subscribedHeroes) return;
    heroes->HeroActivated.Add<&HeroPointsManager::OnHeroActivated>(this);
    heroes->HeroDeactivated.Add<&HeroPointsManager::OnHeroDeactivated>(this);
    heroes->HeroUpgraded.Add<&HeroPointsManager::OnHeroUpgraded>(this);
    subscribedHeroes = heroes;
    // A hero activated before the subscription raised no event here, so it is shown now.
    ShowHero(heroes->ActiveHeroTemplate());
}

void HeroPointsManager::OnDisposed(HeroesManager* heroes) {
    if (!heroes || subscribedHeroes.get() != heroes) return;
    heroes->HeroActivated.Remove<&HeroPointsManager::OnHeroActivated>(this);
    heroes->HeroDeactivated.Remove<&HeroPointsManager::OnHeroDeactivated>(this);
    heroes->HeroUpgraded.Remove<&HeroPointsManager::OnHeroUpgraded>(this);
    subscribedHeroes.reset();
}

void HeroPointsManager::OnInitialized(BattleManager* battle) {
    if (!battle || subscribedBattle) return;
    battle->StagesUpdated.Add<&HeroPointsManager::OnStagesUpdated>(this);
    subscribedBattle = battle;
}

void HeroPointsManager::OnDisposed(BattleManager* battle) {
    if (!battle || subscribedBattle.get() != battle) return;
    battle->StagesUpdated.Remove<&HeroPointsManager::OnStagesUpdated>(this);
    subscribedBattle.reset();
}

void HeroPointsManager::OnInitialized(Character* character) {
    (void)character;
}

void HeroPointsManager::OnDisposed(Character* character) {
    Lifetime::RemoveObserver<Character>(character, this, false);
    // Compared first, so that a late dispose of an earlier unit does not clear the handle to its
    // successor.
    if (heroInstance.get() == character) heroInstance.reset();
}

void HeroPointsManager::OnHeroActivated(SquadInfoPtr hero, HeroesManager* heroes) {
    (void)heroes;
    ShowHero(hero);
}

void HeroPointsManager::OnHeroDeactivated(SquadInfoPtr hero, HeroesManager* heroes) {
    (void)hero;
    (void)heroes;
    // Takes down the unit alone; the points keep their current visibility, unlike in ShowHero with
    // no hero.
    TakeDownHero();
}

void HeroPointsManager::OnHeroUpgraded(SquadInfoPtr hero, HeroesManager* heroes) {
    // The hero standing there fights at the level it had when shown; between battles it is shown again.
    WarManager* war = subscribedWar.get();
    if (!heroes || hero != heroes->ActiveHeroTemplate() || (war && war->IsWarRunning())) return;
    RespawnHero();
}

void HeroPointsManager::OnStagesUpdated(BattleManager* battle) {
    (void)battle;
    RespawnHero();
}

void HeroPointsManager::OnWarStarted(WarManager* war) {
    (void)war;
    ShowPoints(false);
}

void HeroPointsManager::OnWarEnded(WarManager* war) {
    (void)war;
    ShowPoints(true);
}

void HeroPointsManager::TakeDownHero() {
    Character* unit = heroInstance.get();
    // An inactive unit is taken as already put away, so it is not restored to the pool a second
    // time.
    if (unit && unit->gameObject().activeInHierarchy()) LifetimePool::RestoreInstance(unit);
}

// Also serves as the way to clear the spot: a null hero takes the old unit down and hides the
// points.
void HeroPointsManager::ShowHero(const SquadInfoPtr& hero) {
    TakeDownHero();
    if (!hero) {
        ShowPoints(false);
        return;
    }
    WarManager* war = WarManager::Instance();
    // With no war manager present, the points are shown as if no battle were running.
    ShowPoints(!war || !war->IsWarRunning());
    HeroPoint* point = ActivePoint();
    engine::GameObject* object = LifetimePool::GetInstance(hero->template_, nullptr);
    Character* unit = object ? object->GetComponent<Character>() : nullptr;
    if (!unit) return;
    heroInstance = unit;
    // OnDisposed then tells when the unit goes away, so heroInstance can be cleared.
    Lifetime::AddObserver<Character>(unit, this, false);

    engine::Transform& place = object->transform();
    if (point) {
        place.set_position(point->transform().position());
        place.set_rotation(point->transform().rotation());
    }
    // A pooled object may still carry a scale from earlier use.
    place.set_localScale(engine::Vector3(1, 1, 1));
    // The agent keeps its own position on the navigation mesh, so moving the transform alone is
    // not enough.
    if (auto* agent = object->GetComponent<engine::NavMeshAgent>()) agent->Warp(place.position());

    // Set before the pool initializes the unit, so its stats start at this level.
    HeroesManager* heroes = subscribedHeroes.get();
    unit->SetLevel(HeroesManager::FightingLevel(heroes ? heroes->GetLevel(hero) : 0));
    if (war) {
        unit->group = war->playersGroup;
        // Passing true includes abilities on inactive children, so one switched on later already
        // has its targets.
        for (IAgressiveAbility* agressive : object->GetComponentsInChildren<IAgressiveAbility>(true))
            agressive->SetAgressableGroups({war->botGroup});
    }
}

void HeroPointsManager::ShowPoints(bool shown) {
    for (const engine::Ref<HeroPoint>& handle : heroPoints)
        if (HeroPoint* point = handle.get()) point->gameObject().SetActive(shown);
}

}  // namespace Tovarin
