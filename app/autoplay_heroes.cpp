/*
 * Carries one hero upgrade across three pages as a state machine: the home page picks the hero,
 * the collection taps its card, and the hero panel presses upgrade. After a refused press or tap
 * `phase` stays put and the next call tries again. The way back runs through LeaveView and
 * LeaveCollection to Idle, from where another hero can be picked.
 */
#include "app/autoplay_heroes.h"

#include "battle/army/army_manager.h"
#include "engine/core/scene.h"
#include "meta/collection/hero_card.h"
#include "meta/collection/hero_view_panel.h"
#include "meta/collection/heroes_page.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "scenes/collection_heroes.h"
#include "scenes/collection_screens.h"
#include "scenes/main_screens.h"

namespace Tovarin {

namespace {

BagAbility* Wallet() {
    return InventoryManager::PlayerBag();
}

}  // namespace

// Goes by the roster's order, not by the lowest price. The price is looked up by the hero's
// present level.
SquadInfoPtr AutoplayHeroes::Affordable() {
    HeroesManager* roster = HeroesManager::Instance();
    BagAbility* wallet = Wallet();
    if (!roster || !wallet) return nullptr;
    for (const SquadInfoPtr& hero : roster->foundHeroes)
        if (roster->CanBeUpgrade(hero) &&
            wallet->SoftCoin.HasAmount(HeroViewPanel::UpgradePrice(roster->GetLevel(hero))))
            return hero;
    return nullptr;
}

bool AutoplayHeroes::OnHomePage(const Press& press) {
    if (phase != Phase::Idle) {
        // Back home by another way: start over.
        phase = Phase::Idle;
        hero = nullptr;
    }
    SquadInfoPtr wanted = Affordable();
    if (!wanted) return false;
    if (press(Scenes::CollectionScreens::kCollectionButton, nullptr)) {
        hero = wanted;
        phase = Phase::OpenCard;
    }
    // True even after a refused press: `phase` is then still Idle, and the next call picks a hero
    // afresh.
    return true;
}

void AutoplayHeroes::OnCollectionPage(const Press& press, const Tap& tap) {
    if (phase == Phase::OpenCard) {
        HeroCard* card = nullptr;
        if (HeroesPage* page = engine::FindObjectOfType<HeroesPage>())
            if (auto entry = page->heroesCards.find(hero); entry != page->heroesCards.end())
                card = entry->second.get();
        engine::Button* button = card ? card->button.get() : nullptr;
        // With no card to tap the upgrade is given up: the next call presses back instead of
        // waiting here.
        if (!button || !button->gameObject().activeInHierarchy()) {
            phase = Phase::LeaveCollection;
            return;
        }
        if (tap(*button, nullptr)) phase = Phase::Upgrade;
        return;
    }
    // Reached in every phase but OpenCard, so a panel closed without an upgrade also leads home.
    press(Scenes::MainScreens::kBackButton, [this] { phase = Phase::Idle; });
}

void AutoplayHeroes::OnHeroView(const Press& press, std::ostream& out) {
    if (phase != Phase::Upgrade) {
        if (press(Scenes::MainScreens::kBackButton, nullptr)) phase = Phase::LeaveCollection;
        return;
    }
    HeroesManager* roster = HeroesManager::Instance();
    BagAbility* wallet = Wallet();
    if (!roster || !wallet || !hero) {
        phase = Phase::LeaveView;
        return;
    }
    // Read before the press, for the callback to compare with: 500 coins now and 380 afterwards
    // print as 120. `target` keeps the hero for the callback even if OnHomePage clears `hero`
    // first.
    const int coins = wallet->SoftCoin.Value();
    const int level = roster->GetLevel(hero);
    const SquadInfoPtr target = hero;
    // `out` is captured by reference and must outlive the tap. Once the press is accepted the
    // phase moves on whatever the callback finds, so a failed upgrade is reported, not pressed
    // again on this visit.
    if (press(Scenes::kHeroUpgradeButton, [this, target, coins, level, &out] {
            HeroesManager* now = HeroesManager::Instance();
            BagAbility* bag = Wallet();
            if (!now || !bag) return;
            const int reached = now->GetLevel(target);
            if (reached > level) {
                ++upgraded;
                out << "Upgraded the hero " << target->name() << " to level " << reached << " for "
                    << coins - bag->SoftCoin.Value() << " coins" << std::endl;
            } else {
                out << "Hero upgrade of " << target->name() << " did not happen" << std::endl;
            }
        }))
        phase = Phase::LeaveView;
}

}  // namespace Tovarin
