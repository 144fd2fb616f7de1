#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/army/army_field_ability.h"
#include "battle/army/i_new_cards_window.h"
#include "battle/army/squad_info.h"
#include "engine/core/object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/interface_ref.h"
#include "shell/save/save_manager.h"
#include "shell/save/save_sources.h"

namespace Tovarin {

class InventoryAbility;

// The registry of every troop and hero type, of the troop types the player has found, and of the
// player's field, which it rebuilds from the army save. One in the scene.
class ArmyManager : public LifetimeManagement::LifetimeBehaviour, public IFoundSquadsSource {
  public:
    // Pool copies made at start per troop type and per hero type.
    static constexpr int kTroopPoolSize = 10;
    static constexpr int kHeroPoolSize = 2;
    // Screen trigger fired when a troop type is found.
    static constexpr const char* kNewCardTrigger = "GameTroopsNewCard";
    // Page the new-card window returns to.
    static constexpr const char* kNewCardTargetPage = "HomePage";

    // Found among the loaded objects on first use, then kept for the game.
    static ArmyManager* Instance();

    // ---- editor values ----
    // The player's field; the player's inventory is on the same team unit.
    engine::Ref<ArmyFieldAbility> playerArmy;
    // Every troop type.
    std::vector<SquadInfoPtr> squadInfos;
    // Every hero type.
    std::vector<SquadInfoPtr> heroInfos;
    // The card shop's new-card window; set by the card shop. Without it a found type only fires the
    // trigger and saves.
    UnitFramework::InterfaceRef<INewCardsWindow> newCardsWindow;

    // ---- state ----
    // The found troop types, in found order.
    std::vector<SquadInfoPtr> openSquads;
    // The army record the save manager returned; every army save rewrites this same record.
    std::shared_ptr<SaveManager::ArmyData> armyData;

    // The first troop type whose asset name equals the name with its blanks removed, or null.
    SquadInfoPtr GetSuqadInfoByName(std::string_view name) const;
    // The same among the hero types.
    SquadInfoPtr GetHeroInfoByName(std::string_view name) const;

    // Rebuilds the player's field from armyData, without saving. A saved name that matches no type is
    // logged and leaves its cell empty; a negative level is an empty cell; a level past Squad::kMaxLevel
    // is logged and clamped; entries past the last cell are logged and ignored.
    void LoadPlayerArmy();
    // Makes a troop type found: shows the new-card window, fires the trigger and saves the player's army.
    // Nothing for a type that is already found.
    void FoundNewSquad(const SquadInfoPtr& squadInfo);
    // Found, or owned in the player's inventory (which then makes it found). The field is not consulted.
    bool SquadIsFound(const SquadInfoPtr& squadInfo);
    // The stored setting "Hero_" + name is not 0.
    bool HeroIsFound(std::string_view heroName) const;

    std::vector<std::string> FoundSquadNames() const override;

    // The inventory on the player's team unit, or null.
    InventoryAbility* PlayerInventory() const;

  protected:
    // Fills the pool, reads the army save and the found list, then rebuilds the player's field.
    void Initialize() override;
    void Destroy() override;

  private:
    bool IsOpen(const SquadInfo* squadInfo) const;
    void AddOpen(const SquadInfoPtr& squadInfo);
};

}  // namespace Tovarin
