#pragma once

#include <vector>

#include "battle/army/squad_info.h"
#include "battle/world/character.h"
#include "engine/core/object.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/heroes/hero_point.h"

namespace Tovarin {

class BattleManager;
class HeroesManager;
class WarManager;

// Stands the active hero's unit on the chosen hero point between battles; the points hide while a war
// runs. The unit that fights is that same pooled copy: the battlefield reset takes it down with every
// other character and the stage refresh brings it back. One in the main scene.
class HeroPointsManager : public LifetimeManagement::LifetimeBehaviour,
                          public LifetimeManagement::ILifetimePerceiver<HeroesManager>,
                          public LifetimeManagement::ILifetimePerceiver<BattleManager>,
                          public LifetimeManagement::ILifetimeObserver<Character> {
  public:
    static constexpr const char* kActivePointIndexKey = "HeroPointsManager/ActivePointIndex";

    // Found among the loaded objects of the current game on first use, then kept for that game.
    static HeroPointsManager* Instance();

    // ---- editor values ----
    std::vector<engine::Ref<HeroPoint>> heroPoints;

    // ---- state ----
    // The active hero's spawned unit, or none.
    engine::Ref<Character> heroInstance;

    // The point at the stored index clamped to the points there are; none without points.
    HeroPoint* ActivePoint() const;
    // Stores the point's index (-1 when it is not one of heroPoints, which reads back as the first), then
    // respawns the hero.
    void SetActivePoint(HeroPoint* point);
    // Takes the hero unit down and spawns the active hero again on the active point.
    void RespawnHero();

    void OnInitialized(HeroesManager* heroes) override;
    void OnDisposed(HeroesManager* heroes) override;
    void OnInitialized(BattleManager* battle) override;
    void OnDisposed(BattleManager* battle) override;
    // The hero unit coming and going.
    void OnInitialized(Character* character) override;
    void OnDisposed(Character* character) override;

  protected:
    void Initialize() override;
    void Dispose() override;
    void Destroy() override;

  private:
    void OnHeroActivated(SquadInfoPtr hero, HeroesManager* heroes);
    void OnHeroDeactivated(SquadInfoPtr hero, HeroesManager* heroes);
    void OnHeroUpgraded(SquadInfoPtr hero, HeroesManager* heroes);
    void OnStagesUpdated(BattleManager* battle);
    void OnWarStarted(WarManager* war);
    void OnWarEnded(WarManager* war);

    void ShowHero(const SquadInfoPtr& hero);
    void TakeDownHero();
    void ShowPoints(bool shown);

    engine::Ref<HeroesManager> subscribedHeroes;
    engine::Ref<BattleManager> subscribedBattle;
    engine::Ref<WarManager> subscribedWar;
};

}  // namespace Tovarin
