/*
 * Keeps the list of found troop types and rebuilds the player's field from the army save. Start-up
 * runs in a fixed order: the pools are filled, the save is read, the saved found list is restored,
 * and the field is rebuilt last, which may add more types to that list. Later, FoundNewSquad adds
 * a type with an announcement and a save, while SquadIsFound can add one silently. Both work on
 * openSquads, which FoundSquadNames exposes as plain names.
 */
#include "battle/army/army_manager.h"

#include <algorithm>

#include "battle/army/army_cell.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/squad.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player_registry.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "shell/save/saved_number.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

// Blanks are removed from the requested name only, so "Swords man" matches a type named
// "Swordsman", while a type with a blank in its own name can't be matched. Case matters, and the
// first match wins.
SquadInfoPtr FindByName(const std::vector<SquadInfoPtr>& list, std::string_view name) {
    std::string key(name);
    std::erase(key, ' ');
    for (const SquadInfoPtr& info : list)
        if (info && info->name() == key) return info;
    return nullptr;
}

void FillPool(const std::vector<SquadInfoPtr>& list, int count) {
    for (const SquadInfoPtr& info : list)
        if (info && info->template_) LifetimeManagement::LifetimePool::AddPool(info->template_, count);
}

using Registry = engine::PlayerRegistry<ArmyManager>;

}  // namespace

// A failed search is not cached, so a call made before the manager is loaded doesn't stop a later
// call from finding it.
ArmyManager* ArmyManager::Instance() {
    if (ArmyManager* cached = Registry::Get()) return cached;
    ArmyManager* found = engine::FindObjectOfType<ArmyManager>();
    if (found) Registry::Set(found);
    return found;
}

void ArmyManager::Destroy() {
    Registry::Forget(this);
    LifetimeBehaviour::Destroy();
}

void ArmyManager::Initialize() {
    LifetimeBehaviour::Initialize();
    // The pools come before LoadPlayerArmy so that copies are ready when the cells set up their
    // squads.
    FillPool(squadInfos, kTroopPoolSize);
    FillPool(heroInfos, kHeroPoolSize);
    armyData = SaveManager::LoadArmyFields();

    openSquads.clear();
    for (const SaveManager::SquadData& found : armyData->foundSquads) {
        SquadInfoPtr info = GetSuqadInfoByName(found.name);
        if (!info) {
            engine::Log::Warning("Found troop type '" + found.name +
                                 "' in the army save is unknown; skipped");
            continue;
        }
        // AddOpen drops repeats, so a type listed twice in the save appears once, at its first
        // position.
        AddOpen(info);
    }
    LoadPlayerArmy();
}

SquadInfoPtr ArmyManager::GetSuqadInfoByName(std::string_view name) const {
    return FindByName(squadInfos, name);
}

SquadInfoPtr ArmyManager::GetHeroInfoByName(std::string_view name) const {
    return FindByName(heroInfos, name);
}

void ArmyManager::LoadPlayerArmy() {
    ArmyFieldAbility* field = playerArmy.get();
    if (!field) {
        engine::Log::Error("ArmyManager has no player army field to load");
        return;
    }
    const std::vector<SaveManager::SquadData>* saved = armyData ? &armyData->squads : nullptr;
    // Setup may save, and a save rewrites armyData's lists: read from a copy.
    std::vector<SaveManager::SquadData> entries = saved ? *saved : std::vector<SaveManager::SquadData>{};
    // Entry i belongs to cell i. A null cell still uses up its index, so later squads don't shift.
    for (size_t i = 0; i < field->armyCells.size(); ++i) {
        ArmyCell* cell = field->armyCells[i].get();
        if (!cell) continue;
        std::optional<Squad> squad;
        if (i < entries.size() && entries[i].level >= 0) {
            const SaveManager::SquadData& entry = entries[i];
            if (SquadInfoPtr info = GetSuqadInfoByName(entry.name)) {
                // The key only names the value in the log: a level of 150 in entry 4 is reported
                // as squads[4].level and becomes 99.
                const std::string key = "squads[" + std::to_string(i) + "].level";
                squad = Squad(
                    info, CheckSavedNumber(SaveManager::kArmyFile, key, entry.level, 0, Squad::kMaxLevel));
                // A type standing on the field counts as found even if the saved found list lacks
                // it.
                AddOpen(info);
            } else if (!entry.name.empty()) {
                engine::Log::Warning("Troop type '" + entry.name + "' of army cell " + std::to_string(i) +
                                     " is unknown; the cell stays empty");
            }
        }
        // Cells without a usable entry are set up too, with no squad, which clears whatever stood
        // there before.
        cell->Setup(std::move(squad), false);
    }
    if (entries.size() > field->armyCells.size())
        engine::Log::Warning(std::string(SaveManager::kArmyFile + 1) + ": squads has " +
                             std::to_string(entries.size()) + " entries for " +
                             std::to_string(field->armyCells.size()) + " cells; the rest are ignored");
}

void ArmyManager::FoundNewSquad(const SquadInfoPtr& squadInfo) {
    if (!squadInfo || IsOpen(squadInfo.get())) return;
    // The type joins the list before the save below, otherwise the file would lack it.
    openSquads.push_back(squadInfo);
    if (INewCardsWindow* window = newCardsWindow.get()) {
        window->SetupFound(squadInfo);
        window->SetTargetPage(kNewCardTargetPage);
    }
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger(kNewCardTrigger);
    if (ArmyFieldAbility* field = playerArmy.get()) SaveManager::SaveArmyFields(*field);
}

// Not a pure query: a type owned in the inventory is added to openSquads here, without window,
// trigger or save.
bool ArmyManager::SquadIsFound(const SquadInfoPtr& squadInfo) {
    if (!squadInfo) return false;
    if (IsOpen(squadInfo.get())) return true;
    InventoryAbility* inventory = PlayerInventory();
    if (!inventory || !inventory->HoldsSquadOf(squadInfo.get())) return false;
    openSquads.push_back(squadInfo);
    return true;
}

bool ArmyManager::HeroIsFound(std::string_view heroName) const {
    return engine::SettingsStore::Current().GetInt("Hero_" + std::string(heroName), 0) != 0;
}

std::vector<std::string> ArmyManager::FoundSquadNames() const {
    std::vector<std::string> names;
    names.reserve(openSquads.size());
    for (const SquadInfoPtr& info : openSquads)
        if (info) names.push_back(info->name());
    return names;
}

InventoryAbility* ArmyManager::PlayerInventory() const {
    ArmyFieldAbility* field = playerArmy.get();
    if (!field) return nullptr;
    TeamCharacter* team = field->Unit();
    if (!team) team = field->GetComponentInParent<TeamCharacter>();
    return team ? team->GetAbility<InventoryAbility>() : nullptr;
}

// Compares pointers, not names.
bool ArmyManager::IsOpen(const SquadInfo* squadInfo) const {
    return std::any_of(openSquads.begin(), openSquads.end(),
                       [squadInfo](const SquadInfoPtr& open) { return open.get() == squadInfo; });
}

// Doesn't check for null, so callers must pass a resolved type.
void ArmyManager::AddOpen(const SquadInfoPtr& squadInfo) {
    if (!IsOpen(squadInfo.get())) openSquads.push_back(squadInfo);
}

}  // namespace Tovarin
