/*
 * Builds a card for each hero type the army manager lists and sorts it by whether the roster has
 * found the hero. The lifetime framework hands over the roster through OnInitialized, which builds
 * the cards and then listens for finds; OnDisposed ends the listening but leaves the cards.
 */
#include "meta/collection/heroes_page.h"

#include "battle/army/army_manager.h"
#include "engine/core/transform.h"
#include "meta/heroes/heroes_manager.h"

namespace Tovarin {

void HeroesPage::OnEnable() {
    if (engine::GameObject* mark = checkmark.get()) mark->SetActive(true);
}

void HeroesPage::OnDisable() {
    if (engine::GameObject* mark = checkmark.get()) mark->SetActive(false);
}

void HeroesPage::OnInitialized(HeroesManager* roster) {
    if (!roster) return;
    BuildCards(*roster);
    // Dropped before a new one is made, so a second initialization does not leave two handlers.
    foundConnection.Disconnect();
    foundConnection =
        roster->HeroFound.Add([this](SquadInfoPtr hero, HeroesManager*) { OnHeroFound(hero); }, this);
}

void HeroesPage::OnDisposed(HeroesManager*) {
    foundConnection.Disconnect();
}

void HeroesPage::BuildCards(HeroesManager& roster) {
    // Old cards go before anything is checked, so a missing army manager or template leaves the
    // page empty.
    for (auto& [type, handle] : heroesCards)
        if (HeroCard* card = handle.get()) {
            card->transform().SetParent(nullptr);
            engine::Destroy(&card->gameObject());
        }
    heroesCards.clear();
    ArmyManager* army = ArmyManager::Instance();
    if (!army || !heroCardTemplate) return;
    for (const SquadInfoPtr& hero : army->heroInfos) {
        const bool found = roster.IsFound(hero);
        engine::GameObject* group = (found ? foundHeroesTarget : notFoundHeroesTarget).get();
        engine::GameObject* copy = heroCardTemplate.Instantiate(group ? &group->transform() : nullptr);
        HeroCard* card = copy ? copy->GetComponent<HeroCard>() : nullptr;
        if (!card) continue;
        card->SetHero(hero, found);
        heroesCards[hero] = card;
    }
}

void HeroesPage::OnHeroFound(const SquadInfoPtr& hero) {
    auto entry = heroesCards.find(hero);
    HeroCard* card = entry == heroesCards.end() ? nullptr : entry->second.get();
    if (!card) return;
    if (engine::GameObject* group = foundHeroesTarget.get())
        card->transform().SetParent(&group->transform(), false);
    // A full SetHero is needed, since it alone swaps the greyed picture for the normal one.
    card->SetHero(hero, true);
}

}  // namespace Tovarin
