#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "engine/core/event.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

class CardsManager;
class HeroesManager;
class SquadInfoUI;

// Turns collection progress into trophy-road XP: troop cards that arrive, heroes found, merges and hero
// upgrades. Every handler ends in AddXP, even for 0.
class TrophyRoadExperienceController : public LifetimeManagement::LifetimeBehaviour,
                                       public LifetimeManagement::ILifetimePerceiver<HeroesManager>,
                                       public LifetimeManagement::ILifetimePerceiver<CardsManager>,
                                       public LifetimeManagement::ILifetimePerceiver<SquadInfoUI> {
  public:
    // ---- editor values ----
    int xpPerTroop = 5;
    int xpPerHero = 10;
    // Entry n: XP for reaching level n + 1. Never empty; past the end reads the last entry.
    std::vector<int> xpPerTroopUpgrade{0};
    std::vector<int> xpPerHeroUpgrade{0};

    // Entry clamp(level - 1, 0, length - 1); 0 for an empty array.
    static int UpgradeXP(const std::vector<int>& table, int level);
    // What each event is worth.
    int TroopCardXP(const Squad& squad) const;
    int MergeXP(const Squad& squad) const;
    int HeroFoundXP(int heroLevel) const;
    int HeroUpgradedXP(int heroLevel) const;

    void OnInitialized(HeroesManager* initialized) override;
    void OnDisposed(HeroesManager* disposed) override;
    void OnInitialized(CardsManager* initialized) override;
    void OnDisposed(CardsManager* disposed) override;
    void OnInitialized(SquadInfoUI* initialized) override;
    void OnDisposed(SquadInfoUI* disposed) override;
    void OnFreed(std::uint64_t lifetimeSerial) override;

  protected:
    void Dispose() override;

  private:
    void Add(int xp);
    void Forget(std::uint64_t serial);
    // Several connections per source (the heroes manager raises two events we hear).
    std::multimap<std::uint64_t, engine::Connection> connections_;
};

}  // namespace Tovarin
