/*
 * Developer shortcuts that change the game's shared heroes manager and player bag, and do nothing
 * when the one they need is absent.
 */
#include "meta/analytics/cheat_manager.h"

#if defined(TOVARIN_DEVELOPER)

#include "engine/core/scene.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"

namespace Tovarin {

namespace {

BagAbility* Wallet() {
    return InventoryManager::PlayerBag();
}

}  // namespace

void CheatManager::OpenAllHeroes() {
    HeroesManager* heroes = HeroesManager::Instance();
    if (!heroes) return;
    // A copy: finding a hero takes it off the list.
    const std::vector<SquadInfoPtr> notFound = heroes->notFoundHeroes;
    for (const SquadInfoPtr& hero : notFound) heroes->SetFound(hero);
}

void CheatManager::AddTroopLootBox() {
    // The count is read, raised by one and set again, so a bag with 2 boxes is set to 3.
    if (BagAbility* bag = Wallet()) bag->SetSimpleBoxCount(bag->SimpleBoxCount() + 1);
}

void CheatManager::AddHeroLootBox() {
    if (BagAbility* bag = Wallet()) bag->SetHeroBoxCount(bag->HeroBoxCount() + 1);
}

}  // namespace Tovarin

#endif
