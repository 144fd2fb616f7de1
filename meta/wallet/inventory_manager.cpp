#include "meta/wallet/inventory_manager.h"

#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "battle/army/i_heroes_roster.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player_registry.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

InventoryManager* InventoryManager::Instance() {
    using Registry = engine::PlayerRegistry<InventoryManager>;
    if (InventoryManager* cached = Registry::Get()) return cached;
    InventoryManager* found = engine::FindObjectOfType<InventoryManager>();
    Registry::Set(found);
    return found;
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
    inventory->squads.clear();
    inventory->heroes.clear();
    engine::SettingsStore& settings = engine::SettingsStore::Current();

    for (const SaveManager::SquadData& entry : data->squads) {
        SquadInfoPtr type = army->GetSuqadInfoByName(entry.name);
        if (!type) {
            engine::Log::Warning("LoadInventory: no troop type is named '" + entry.name +
                                 "'; the saved squad is dropped");
            continue;
        }
        inventory->squads.emplace_back(type, Squad::ClampLevel(entry.level));
        settings.SetInt("Squad_" + type->name(), 1);
    }

    IHeroesRoster* roster = engine::FindObjectOfType<IHeroesRoster>();
    for (const SaveManager::SquadData& entry : data->heroes) {
        SquadInfoPtr type = army->GetHeroInfoByName(entry.name);
        if (!type) {
            engine::Log::Warning("LoadInventory: no hero type is named '" + entry.name +
                                 "'; the saved hero is dropped");
            continue;
        }
        inventory->heroes.emplace_back(type, Squad::ClampLevel(entry.level));
        settings.SetInt("Hero_" + type->name(), 1);
        if (roster && roster->GetLevel(type) <= 0) roster->SetLevel(type, 1);
    }

    if (onInventoryLoaded) onInventoryLoaded(*this);
    RebuildTiles();
}

void InventoryManager::RebuildTiles() {
    if (!makeTile) return;
    if (engine::Transform* container = squadsContainer.get()) {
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
