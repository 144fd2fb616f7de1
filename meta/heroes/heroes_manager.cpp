/*
 * Keeps each hero's found flag, level and collected cards in the settings store, beside two
 * in-memory lists that Initialize rebuilds from the army's hero types. A hero card enters through
 * AddOrUpgrade: a found hero gains one card, while a new one goes through SetFound. SetFound and
 * UpgradeLevel both reach SetLevel, which raises the level events and moves a hero between the
 * lists. The active hero is stored as an index into the army's heroInfos, so reordering that list
 * changes which hero a saved index selects.
 */
#include "meta/heroes/heroes_manager.h"

#include <algorithm>

#include "battle/army/army_manager.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/squad.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player_registry.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

namespace {

engine::SettingsStore& Settings() {
    return engine::SettingsStore::Current();
}

// The hero's name is part of the stored key: a hero named X uses "Hero_X_level", next to its found
// flag "Hero_X". After a rename the old values are no longer read.
std::string LevelKey(const std::string& name) {
    return "Hero_" + name + "_level";
}

std::string ProgressKey(const std::string& name) {
    return "Hero_" + name + "_upgradeProgress";
}

void Remove(std::vector<SquadInfoPtr>& list, const SquadInfoPtr& hero) {
    std::erase(list, hero);
}

}  // namespace

HeroesManager* HeroesManager::Instance() {
    using Registry = engine::PlayerRegistry<HeroesManager>;
    if (HeroesManager* cached = Registry::Get()) return cached;
    HeroesManager* found = engine::FindObjectOfType<HeroesManager>();
    Registry::Set(found);
    return found;
}

int HeroesManager::FightingLevel(int storedLevel) {
    return std::max(0, storedLevel - 1);
}

void HeroesManager::Initialize() {
    LifetimeBehaviour::Initialize();
    // Cleared first so that a repeated Initialize does not list a hero twice; without an army both
    // lists stay empty.
    foundHeroes.clear();
    notFoundHeroes.clear();
    ArmyManager* army = ArmyManager::Instance();
    if (!army) return;
    for (const SquadInfoPtr& hero : army->heroInfos)
        (IsFound(hero) ? foundHeroes : notFoundHeroes).push_back(hero);
    int index = Settings().GetInt(kActiveHeroIndexKey, -1);
    // The stored index may be -1 (no active hero) or lie past the end of a roster that has shrunk;
    // both leave the active hero as it is.
    if (index >= 0 && index < static_cast<int>(army->heroInfos.size()))
        SetActiveHeroTemplate(army->heroInfos[static_cast<size_t>(index)]);
}

void HeroesManager::Destroy() {
    engine::PlayerRegistry<HeroesManager>::Forget(this);
    LifetimeBehaviour::Destroy();
}

int HeroesManager::HeroIndex(const SquadInfoPtr& hero) {
    ArmyManager* army = ArmyManager::Instance();
    if (!army || !hero) return -1;
    auto found = std::find(army->heroInfos.begin(), army->heroInfos.end(), hero);
    return found == army->heroInfos.end() ? -1 : static_cast<int>(found - army->heroInfos.begin());
}

InventoryAbility* HeroesManager::Inventory() const {
    if (InventoryAbility* inventory = playerInventory.get()) return inventory;
    ArmyManager* army = ArmyManager::Instance();
    return army ? army->PlayerInventory() : nullptr;
}

bool HeroesManager::IsFound(const SquadInfoPtr& hero) const {
    if (!hero) return false;
    if (ArmyManager* army = ArmyManager::Instance()) return army->HeroIsFound(hero->name());
    return Settings().GetInt("Hero_" + hero->name(), 0) != 0;
}

int HeroesManager::GetLevel(const SquadInfoPtr& hero) const {
    return hero ? Settings().GetInt(LevelKey(hero->name()), 0) : 0;
}

int HeroesManager::GetLevelProgress(const SquadInfoPtr& hero) const {
    return hero ? Settings().GetInt(ProgressKey(hero->name()), 0) : 0;
}

int HeroesManager::GetNeededProgress(const SquadInfoPtr& hero) const {
    return GetLevel(hero);
}

std::string HeroesManager::GetHeroName(const SquadInfoPtr& hero) const {
    return hero ? hero->name() : std::string();
}

// The found check is needed because an unfound hero has level 0 and 0 cards, which would pass the
// comparison. The threshold must stay in step with GetNeededProgress.
bool HeroesManager::CanBeUpgrade(const SquadInfoPtr& hero) const {
    return IsFound(hero) && GetLevelProgress(hero) >= GetLevel(hero);
}

void HeroesManager::SetLevelProgress(const SquadInfoPtr& hero, int progress) {
    if (!hero) return;
    Settings().SetInt(ProgressKey(hero->name()), progress);
    HeroProgressChanged.Invoke(hero, this);
}

void HeroesManager::AddLevelProgress(const SquadInfoPtr& hero) {
    SetLevelProgress(hero, GetLevelProgress(hero) + 1);
}

void HeroesManager::SetLevel(const SquadInfoPtr& heroEntry, int level) {
    // Our own handle: the caller's may be the roster entry that the find below removes.
    const SquadInfoPtr hero = heroEntry;
    if (!hero) return;
    int old = GetLevel(hero);
    Settings().SetInt(LevelKey(hero->name()), level);
    if (level < old)
        engine::Log::Error("Lowering " + hero->name() + " level");
    else if (level > old)
        HeroUpgraded.Invoke(hero, this);
    // Going from 0 to 1 raises HeroUpgraded and then HeroFound; during the first, the hero is
    // still in notFoundHeroes.
    if (level > 0 && old == 0) {
        Remove(notFoundHeroes, hero);
        if (std::find(foundHeroes.begin(), foundHeroes.end(), hero) == foundHeroes.end())
            foundHeroes.push_back(hero);
        HeroFound.Invoke(hero, this);
    }
}

void HeroesManager::SetFound(const SquadInfoPtr& hero) {
    if (!hero) return;
    ArmyManager* army = ArmyManager::Instance();
    InventoryAbility* inventory = Inventory();
    if (inventory && army) inventory->heroes.emplace_back(army->GetHeroInfoByName(hero->name()), 1);
    Settings().SetInt("Hero_" + hero->name(), 1);
    if (inventory) SaveManager::SaveInventory(*inventory);
    SetLevel(hero, 1);
    if (!activeHero) SetActiveHeroTemplate(hero);
}

void HeroesManager::UpgradeLevel(const SquadInfoPtr& hero) {
    if (!hero) return;
    if (InventoryAbility* inventory = Inventory()) SaveManager::SaveInventory(*inventory);
    // The level is read before anything changes, as it is both the cost and the base of the new
    // level: 5 cards at level 3 become 2 cards at level 4. The subtraction is not clamped, so
    // callers need CanBeUpgrade to hold.
    int level = GetLevel(hero);
    SetLevelProgress(hero, GetLevelProgress(hero) - level);
    SetLevel(hero, level + 1);
}

void HeroesManager::AddOrUpgrade(const SquadInfoPtr& hero) {
    // Also turns away a null hero and the case of no army, since HeroIndex gives -1 for both.
    if (HeroIndex(hero) < 0) return;
    if (IsFound(hero))
        AddLevelProgress(hero);
    else
        SetFound(hero);
}

void HeroesManager::SetActiveHeroTemplate(const SquadInfoPtr& hero) {
    if (hero == activeHero) return;
    SquadInfoPtr old = activeHero;
    // Set before the events, so listeners of either one already see the new hero in
    // ActiveHeroTemplate. The index is stored after them; a null hero stores -1.
    activeHero = hero;
    if (old) HeroDeactivated.Invoke(old, this);
    if (hero) HeroActivated.Invoke(hero, this);
    Settings().SetInt(kActiveHeroIndexKey, HeroIndex(hero));
}

}  // namespace Tovarin
