/*
 * Ties one card to one hero and keeps it current. SetHero drops the old roster subscriptions,
 * makes new ones and draws the card; after that, roster events either switch the active marker or
 * run Refresh, as a language change does. Refresh redraws only the level text and the upgrade
 * marker. The picture is chosen in SetHero alone, so a locked card that becomes found needs
 * another SetHero call.
 */
#include "meta/collection/hero_card.h"

#include "engine/localization/localization.h"
#include "engine/text/composite_format.h"
#include "meta/collection/hero_view_panel.h"
#include "meta/heroes/heroes_manager.h"

namespace Tovarin {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* o = object.get()) o->SetActive(value);
}

}  // namespace

void HeroCard::Construct() {
    LifetimeBehaviour::Construct();
    if (!button) button = gameObject().GetComponent<engine::Button>();
    if (engine::Button* own = button.get()) own->onClick.Add([this] { Open(); }, this);
    language =
        engine::Localization::Instance().LanguageChanged.Add([this](const std::string&) { Refresh(); }, this);
}

void HeroCard::Destroy() {
    Unsubscribe();
    language.Disconnect();
    LifetimeBehaviour::Destroy();
}

// Leaves out the language connection, which is made once in Construct and has to survive a change
// of hero.
void HeroCard::Unsubscribe() {
    for (engine::Connection* connection : {&activated, &deactivated, &upgraded, &progress, &found})
        connection->Disconnect();
}

void HeroCard::SetHero(SquadInfoPtr hero, bool isFound) {
    // Comes before the null check, so a card given no hero stops reacting to the roster as well.
    Unsubscribe();
    heroInfo = std::move(hero);
    HeroesManager* roster = HeroesManager::Instance();
    heroesManager = roster;
    if (!heroInfo) return;
    if (roster) {
        // The handlers compare with heroInfo at the time of the event, so another hero's
        // activation leaves this marker alone.
        activated = roster->HeroActivated.Add(
            [this](SquadInfoPtr h, HeroesManager*) {
                if (h == heroInfo) Show(heroActiveSprite, true);
            },
            this);
        deactivated = roster->HeroDeactivated.Add(
            [this](SquadInfoPtr h, HeroesManager*) {
                if (h == heroInfo) Show(heroActiveSprite, false);
            },
            this);
        upgraded = roster->HeroUpgraded.Add([this](SquadInfoPtr, HeroesManager*) { Refresh(); }, this);
        progress = roster->HeroProgressChanged.Add([this](SquadInfoPtr, HeroesManager*) { Refresh(); }, this);
        // Only a locked card can still be found, so a found one skips this subscription.
        if (!isFound)
            found = roster->HeroFound.Add([this](SquadInfoPtr, HeroesManager*) { Refresh(); }, this);
    }
    if (engine::Image* image = heroImage.get())
        image->sprite = isFound ? heroInfo->icon : heroInfo->disabledIcon;
    Show(heroActiveSprite, roster && roster->ActiveHeroTemplate() == heroInfo);
    Refresh();
}

// A stored level of 3 gives "Lvl 3"; a missing hero or roster gives the locked label, as a hero
// not found does.
std::string HeroCard::LevelText() const {
    HeroesManager* roster = heroesManager.get();
    if (!heroInfo || !roster || !roster->IsFound(heroInfo))
        return engine::Localization::Instance().GetText(kLockedKey);
    return engine::Format(kLevelFormat, roster->GetLevel(heroInfo));
}

void HeroCard::Refresh() {
    if (!heroInfo) return;
    if (engine::Text* text = heroLevel.get()) text->set_text(LevelText());
    HeroesManager* roster = heroesManager.get();
    Show(heroUpgradeAvailableSprite, roster && roster->CanBeUpgrade(heroInfo));
}

void HeroCard::Open() {
    if (HeroViewPanel* panel = HeroViewPanel::Instance()) panel->OpenHero(heroInfo);
}

}  // namespace Tovarin
