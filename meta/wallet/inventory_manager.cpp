/*
 * Loads the player's inventory from the save, makes sure an army can still be fielded, and shows
 * the squads as tiles. Start runs LoadInventory, which refills the squad and hero lists, lets the
 * onInventoryLoaded hook adjust them, then asks CanGetAnArmy whether RestoreNewGameArmy is needed.
 * Tiles are built last, so they show the final list. Saved names are resolved through ArmyManager,
 * which must therefore exist before the load runs.
 */
#include "meta/wallet/inventory_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/i_heroes_roster.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player_registry.h"
#include "meta/cards/cards_manager.h"
#include "shell/save/save_manager.h"
#include "shell/save/saved_number.h"

namespace Tovarin {

InventoryManager* InventoryManager::Instance() {
    using Registry = engine::PlayerRegistry<InventoryManager>;
    if (InventoryManager* cached = Registry::Get()) return cached;
    InventoryManager* found = engine::FindObjectOfType<InventoryManager>();
    // A null result is stored too, but the check above treats it as no entry, so the next call
    // searches again.
    Registry::Set(found);
    return found;
}

BagAbility* InventoryManager::PlayerBag() {
    if (InventoryManager* inventory = Instance())
        if (BagAbility* bag = inventory->playerBag.get()) return bag;
    // Reached when there is no manager, or when its bag reference is empty.
    return engine::FindObjectOfType<BagAbility>();
}

void InventoryManager::Start() {
    LoadInventory();
}

void InventoryManager::SaveInventory() {
    InventoryAbility* inventory = playerInventory.get();
    if (!inventory) {
        engine::Log::Error(
            "SaveInventory: the inventory manager has no player inventory; nothing was written");
        return;
    }
    SaveManager::SaveInventory(*inventory);
}

void InventoryManager::LoadInventory() {
    InventoryAbility* inventory = playerInventory.get();
    ArmyManager* army = ArmyManager::Instance();
    // Clearing the lists without being able to refill them would lose the whole inventory at the next save.
    if (!inventory || !army) {
        engine::Log::Error(std::string("LoadInventory: no ") +
                           (inventory ? "army registry" : "player inventory") +
                           "; the inventory is left as it is");
        return;
    }

    std::shared_ptr<SaveManager::InventoryData> data = SaveManager::LoadInventory();
    // Entries are appended below, so without clearing, a second load would double every squad and
    // hero.
    inventory->squads.clear();
    inventory->heroes.clear();
    engine::SettingsStore& settings = engine::SettingsStore::Current();

    const char* file = SaveManager::kInventoryFile;
    for (size_t i = 0; i < data->squads.size(); ++i) {
        const SaveManager::SquadData& entry = data->squads[i];
        SquadInfoPtr type = army->GetSuqadInfoByName(entry.name);
        if (!type) {
            engine::Log::Warning("LoadInventory: no troop type is named '" + entry.name +
                                 "'; the saved squad is dropped");
            continue;
        }
        // The index is the position in the save, not in the rebuilt list: if entry 0 is dropped,
        // entry 1 becomes the first squad but is still reported as "squads[1].level".
        const std::string key = "squads[" + std::to_string(i) + "].level";
        inventory->squads.emplace_back(type, CheckSavedNumber(file, key, entry.level, 0, Squad::kMaxLevel));
        settings.SetInt("Squad_" + type->name(), 1);
    }

    IHeroesRoster* roster = engine::FindObjectOfType<IHeroesRoster>();
    for (size_t i = 0; i < data->heroes.size(); ++i) {
        const SaveManager::SquadData& entry = data->heroes[i];
        SquadInfoPtr type = army->GetHeroInfoByName(entry.name);
        if (!type) {
            engine::Log::Warning("LoadInventory: no hero type is named '" + entry.name +
                                 "'; the saved hero is dropped");
            continue;
        }
        // An owned hero has been found, which makes it level 1 at least.
        const std::string key = "heroes[" + std::to_string(i) + "].level";
        inventory->heroes.emplace_back(type, CheckSavedNumber(file, key, entry.level, 1, Squad::kMaxLevel));
        settings.SetInt("Hero_" + type->name(), 1);
        // The stored level is only ever raised: 0 becomes 1, while 3 stays 3. Without a roster the
        // heroes are still loaded.
        if (roster && roster->GetLevel(type) <= 0) roster->SetLevel(type, 1);
    }

    // Runs before the check below, because the hook may still change the inventory; judging
    // earlier could replace an army that the hook was about to complete.
    if (onInventoryLoaded) onInventoryLoaded(*this);
    if (!CanGetAnArmy()) RestoreNewGameArmy();
    RebuildTiles();
}

// Heroes do not count here: an inventory holding only heroes still needs a box, a squad on the
// field or an affordable card.
bool InventoryManager::CanGetAnArmy() const {
    ArmyManager* army = ArmyManager::Instance();
    ArmyFieldAbility* field = army ? army->playerArmy.get() : nullptr;
    InventoryAbility* inventory = playerInventory.get();
    BagAbility* bag = playerBag.get();
    // Without all of them the army cannot be judged; what was loaded stays.
    if (!field || !inventory || !bag) return true;
    if (!inventory->squads.empty() || bag->SimpleBoxCount() > 0) return true;
    for (const engine::Ref<ArmyCell>& cell : field->armyCells)
        if (cell && cell->currentSquad) return true;
    // A bought card draws among the found troop types.
    const CardsManager* cards = CardsManager::Instance();
    // Without a cards manager the price is unknown, so the answer is true and nothing is
    // overwritten. Otherwise coins equal to the price are enough, but only if at least one troop
    // type is open.
    return !cards || (!army->openSquads.empty() && bag->SoftCoin.Value() >= cards->GetPrice(0));
}

// Call only after CanGetAnArmy returned false: that proves the army registry, its field and the
// inventory exist, so they are used here without null checks.
void InventoryManager::RestoreNewGameArmy() {
    ArmyManager* army = ArmyManager::Instance();
    ArmyFieldAbility* field = army->playerArmy.get();
    InventoryAbility* inventory = playerInventory.get();
    engine::Log::Warning(std::string(SaveManager::kArmyFile + 1) + ", " + (SaveManager::kInventoryFile + 1) +
                         ": no squad on the field or in the inventory and nothing to get one with; the "
                         "new-game army is restored");
    // The held army record is the one the field is rebuilt from; the saves below rewrite it.
    std::shared_ptr<SaveManager::ArmyData> newArmy = SaveManager::NewGameArmy();
    if (army->armyData) {
        // The squads are replaced, while the found types are only added to the open list, each
        // once, so types already open are kept.
        army->armyData->squads = newArmy->squads;
        for (const SaveManager::SquadData& found : newArmy->foundSquads) {
            SquadInfoPtr type = army->GetSuqadInfoByName(found.name);
            std::vector<SquadInfoPtr>& open = army->openSquads;
            if (type && std::find(open.begin(), open.end(), type) == open.end()) open.push_back(type);
        }
    }
    army->LoadPlayerArmy();
    SaveManager::SaveArmyFields(*field);

    // Held: a range over a member of a temporary would outlive the record.
    std::shared_ptr<SaveManager::InventoryData> newInventory = SaveManager::NewGameInventory();
    // The troop list was empty when the check failed, so these squads are appended without
    // clearing. Unknown types are skipped, and a level of -1 would become 0.
    for (const SaveManager::SquadData& entry : newInventory->squads)
        if (SquadInfoPtr type = army->GetSuqadInfoByName(entry.name))
            inventory->squads.emplace_back(type, std::clamp(entry.level, 0, Squad::kMaxLevel));
    // Writes the whole inventory, including the heroes loaded earlier, which the restore leaves
    // alone.
    SaveInventory();
}

void InventoryManager::RebuildTiles() {
    if (!makeTile) return;
    if (engine::Transform* container = squadsContainer.get()) {
        // The children are collected before any is destroyed, so the index loop does not depend on
        // when Destroy detaches a tile.
        std::vector<engine::GameObject*> old;
        for (size_t i = 0; i < container->childCount(); ++i)
            old.push_back(&container->GetChild(i)->gameObject());
        for (engine::GameObject* tile : old) engine::Destroy(tile);
    }
    // A copy: a tile's set-up may change the inventory.
    std::vector<Squad> squads = playerInventory->squads;
    for (const Squad& squad : squads) makeTile(*this, squad);
}

}  // namespace Tovarin
