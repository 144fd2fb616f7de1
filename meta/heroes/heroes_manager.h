#pragma once

#include <string>
#include <vector>

#include "battle/army/i_heroes_roster.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/squad_info.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/cards/i_heroes_manager.h"

namespace Tovarin {

// Which heroes the player has found, each hero's stored level (1-based, 0 while not found) and collected
// upgrade cards, and the one active hero that fights. All of it lives in the stored settings. One in the
// main scene.
class HeroesManager : public LifetimeManagement::LifetimeBehaviour,
                      public IHeroesRoster,
                      public IHeroesManager {
  public:
    static constexpr const char* kActiveHeroIndexKey = "Gameplay/HeroesManager/ActiveHeroIndex";

    // Found among the loaded objects of the current game on first use, then kept for that game.
    static HeroesManager* Instance();

    // The 0-based level the hero's unit fights at for a stored level: one below it, never below 0.
    static int FightingLevel(int storedLevel);

    // Each with the hero type and the manager.
    engine::Event<SquadInfoPtr, HeroesManager*> HeroFound;
    engine::Event<SquadInfoPtr, HeroesManager*> HeroUpgraded;
    engine::Event<SquadInfoPtr, HeroesManager*> HeroActivated;
    engine::Event<SquadInfoPtr, HeroesManager*> HeroDeactivated;
    engine::Event<SquadInfoPtr, HeroesManager*> HeroProgressChanged;

    // ---- editor values ----
    // Where a found hero's squad goes; without it, the inventory on the army's player team.
    engine::Ref<InventoryAbility> playerInventory;

    // ---- state ----
    std::vector<SquadInfoPtr> foundHeroes;
    std::vector<SquadInfoPtr> notFoundHeroes;

    bool IsFound(const SquadInfoPtr& hero) const override;
    int GetLevel(const SquadInfoPtr& hero) const override;
    int GetLevelProgress(const SquadInfoPtr& hero) const;
    // A hero of level L needs L cards for level L + 1.
    int GetNeededProgress(const SquadInfoPtr& hero) const;
    std::string GetHeroName(const SquadInfoPtr& hero) const;
    // Found, and enough cards for the next level.
    bool CanBeUpgrade(const SquadInfoPtr& hero) const;

    void SetLevelProgress(const SquadInfoPtr& hero, int progress);
    void AddLevelProgress(const SquadInfoPtr& hero);
    // Stores the level. Lowering it is logged as an error and raises nothing; raising it raises
    // HeroUpgraded, and from 0 also moves the hero to the found ones (HeroFound).
    void SetLevel(const SquadInfoPtr& hero, int level) override;
    // Puts a level-1 hero squad in the inventory, marks the hero found, saves the inventory and stores
    // level 1; the first hero found becomes the active one.
    void SetFound(const SquadInfoPtr& hero);
    // After the price was taken: the cards of the current level are spent and the level goes up by one.
    void UpgradeLevel(const SquadInfoPtr& hero);
    // A hero card: one more card for a found hero, the find for another; nothing for a type that is not
    // a hero type.
    void AddOrUpgrade(const SquadInfoPtr& hero) override;

    SquadInfoPtr ActiveHeroTemplate() const { return activeHero; }
    // Nothing when already active; else HeroDeactivated (the old one), HeroActivated (the new one, when
    // there is one) and the index stored.
    void SetActiveHeroTemplate(const SquadInfoPtr& hero);

  protected:
    void Initialize() override;
    void Destroy() override;

  private:
    // The hero's index among the army's hero types, or -1.
    static int HeroIndex(const SquadInfoPtr& hero);
    InventoryAbility* Inventory() const;

    SquadInfoPtr activeHero;
};

}  // namespace Tovarin
