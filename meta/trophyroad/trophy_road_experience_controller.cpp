/*
 * Listens to the card, hero and merge sources and turns their events into trophy road XP. When a
 * source initializes, its handlers are connected and stored under its lifetime serial; when it is
 * disposed or freed, Forget finds them again by that serial. A handler computes the worth of the
 * event from the XP tables and passes it to Add, which forwards it to the cached road controller.
 */
#include "meta/trophyroad/trophy_road_experience_controller.h"

#include <algorithm>

#include "frameworks/lifetime/lifetime.h"
#include "meta/cards/cards_manager.h"
#include "meta/editor/squad_info_ui.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/trophyroad/trophy_road_controller.h"

namespace Tovarin {

// Level 1 reads entry 0. With a table of 5 and 10, level 2 gives 10 and so does level 7. Level 0
// would be clamped to entry 0 and give 5, which is why the callers test for a level above 0 first.
int TrophyRoadExperienceController::UpgradeXP(const std::vector<int>& table, int level) {
    if (table.empty()) return 0;
    const int index = std::clamp(level - 1, 0, static_cast<int>(table.size()) - 1);
    return table[index];
}

// A card pays the base amount plus the bonus for its level. With a base of 5 and a table of 5 and
// 10, a level 2 squad gives 15 and a level 0 squad gives 5.
int TrophyRoadExperienceController::TroopCardXP(const Squad& squad) const {
    return xpPerTroop + (squad.level > 0 ? UpgradeXP(xpPerTroopUpgrade, squad.level) : 0);
}

// A merge pays the level bonus alone, without the base amount for a new card.
int TrophyRoadExperienceController::MergeXP(const Squad& squad) const {
    return squad.level > 0 ? UpgradeXP(xpPerTroopUpgrade, squad.level) : 0;
}

int TrophyRoadExperienceController::HeroFoundXP(int heroLevel) const {
    return xpPerHero + (heroLevel > 0 ? UpgradeXP(xpPerHeroUpgrade, heroLevel) : 0);
}

int TrophyRoadExperienceController::HeroUpgradedXP(int heroLevel) const {
    return heroLevel > 0 ? UpgradeXP(xpPerHeroUpgrade, heroLevel) : 0;
}

// A negative amount is raised to 0 before the cast, which would otherwise turn it into a huge
// unsigned number. Without a cached road the XP is dropped.
void TrophyRoadExperienceController::Add(int xp) {
    if (auto* road = LifetimeManagement::Lifetime::GetCached<TrophyRoadController>())
        road->AddXP(static_cast<unsigned int>(std::max(xp, 0)));
}

// The hero's level is read when the event fires, not when the handler is connected. A null manager
// in the event counts as level 0, which leaves just the base XP for a found hero and 0 for an
// upgrade.
void TrophyRoadExperienceController::OnInitialized(HeroesManager* initialized) {
    if (!initialized) return;
    const std::uint64_t serial = initialized->LifetimeSerial();
    connections_.emplace(serial, initialized->HeroFound.Add(
                                     [this](SquadInfoPtr hero, HeroesManager* heroes) {
                                         Add(HeroFoundXP(heroes ? heroes->GetLevel(hero) : 0));
                                     },
                                     this));
    connections_.emplace(serial, initialized->HeroUpgraded.Add(
                                     [this](SquadInfoPtr hero, HeroesManager* heroes) {
                                         Add(HeroUpgradedXP(heroes ? heroes->GetLevel(hero) : 0));
                                     },
                                     this));
}

void TrophyRoadExperienceController::OnInitialized(CardsManager* initialized) {
    if (!initialized) return;
    connections_.emplace(
        initialized->LifetimeSerial(),
        initialized->Added.Add([this](CardsManager*, const Squad& squad) { Add(TroopCardXP(squad)); }, this));
}

void TrophyRoadExperienceController::OnInitialized(SquadInfoUI* initialized) {
    if (!initialized) return;
    connections_.emplace(
        initialized->LifetimeSerial(),
        initialized->Upgraded.Add([this](SquadInfoUI*, const Squad& squad) { Add(MergeXP(squad)); }, this));
}

void TrophyRoadExperienceController::OnDisposed(HeroesManager* disposed) {
    if (disposed) Forget(disposed->LifetimeSerial());
}

void TrophyRoadExperienceController::OnDisposed(CardsManager* disposed) {
    if (disposed) Forget(disposed->LifetimeSerial());
}

void TrophyRoadExperienceController::OnDisposed(SquadInfoUI* disposed) {
    if (disposed) Forget(disposed->LifetimeSerial());
}

// Works from the serial alone, as no object pointer is passed. If OnDisposed already ran for this
// source, Forget finds an empty range and does nothing.
void TrophyRoadExperienceController::OnFreed(std::uint64_t lifetimeSerial) {
    Forget(lifetimeSerial);
}

void TrophyRoadExperienceController::Forget(std::uint64_t serial) {
    auto [first, last] = connections_.equal_range(serial);
    for (auto it = first; it != last; ++it) it->second.Disconnect();
    connections_.erase(first, last);
}

// The handlers capture this controller, so they are disconnected before the base class is
// disposed.
void TrophyRoadExperienceController::Dispose() {
    for (auto& [serial, connection] : connections_) connection.Disconnect();
    connections_.clear();
    LifetimeBehaviour::Dispose();
}

}  // namespace Tovarin
