#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "meta/collection/hero_card.h"
#include "meta/collection/hero_view_panel.h"
#include "meta/collection/hero_view_renderer.h"
#include "meta/collection/heroes_page.h"
#include "meta/collection/stats_description_ui.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "scenes/collection_heroes.h"
#include "scenes/collection_screens.h"
#include "scenes/main_target_offers.h"
#include "scenes/testing/main_game.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin::Scenes {
namespace {

SquadInfoPtr Hero(const std::string& name) {
    ArmyManager* army = ArmyManager::Instance();
    return army ? army->GetHeroInfoByName(name) : nullptr;
}

HeroesPage* Page() {
    return engine::FindObjectOfType<HeroesPage>(true);
}

HeroCard* CardOf(const SquadInfoPtr& hero) {
    HeroesPage* page = Page();
    if (!page) return nullptr;
    auto entry = page->heroesCards.find(hero);
    return entry == page->heroesCards.end() ? nullptr : entry->second.get();
}

void OpenCollection(MainGame& game) {
    WaitFor(game, "HomePage");
    engine::Button* collection = PageButton("HomePage", CollectionScreens::kCollectionButton);
    ASSERT_NE(collection, nullptr);
    collection->Click();
    WaitFor(game, CollectionScreens::kPage);
}

// From the home page through the hero's card on the heroes tab to the hero panel.
HeroViewPanel* OpenHero(MainGame& game, const SquadInfoPtr& hero) {
    if (CurrentPage() != CollectionScreens::kPage) OpenCollection(game);
    HeroCard* card = CardOf(hero);
    EXPECT_NE(card, nullptr);
    if (!card || !card->button) return nullptr;
    card->button->Click();
    WaitFor(game, kHeroViewPage);
    return HeroViewPanel::Instance();
}

engine::Button* Button(const char* name) {
    return PageButton(kHeroViewPage, name);
}

void Press(MainGame& game, const char* name) {
    engine::Button* button = Button(name);
    ASSERT_NE(button, nullptr) << name;
    button->Click();
    game.Step(2);
}

bool Shown(const engine::Component* part) {
    return part && part->gameObject().activeInHierarchy();
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// A card's marker, also while the collection page is behind the hero panel.
bool Marked(const engine::Ref<engine::GameObject>& marker) {
    return marker && marker->activeSelf();
}

std::string TextOf(const engine::Ref<engine::Text>& text) {
    return text ? text->text() : std::string("-");
}

}  // namespace

// The first upgrade ever is free and shows the free label; after it each costs level × 2000 coins, paid
// from the wallet, and the card's level follows.
TEST(MainHeroCollectionTest, TheFirstUpgradeIsFreeThenEachCostsLevelTimes2000) {
    MainGame game;
    SquadInfoPtr wizard = Hero("Wizard");
    ASSERT_NE(wizard, nullptr);
    HeroesManager* roster = HeroesManager::Instance();
    ASSERT_NE(roster, nullptr);
    roster->SetFound(wizard);
    roster->SetLevelProgress(wizard, 1);
    BagAbility* wallet = MainGame::Wallet();
    ASSERT_NE(wallet, nullptr);
    wallet->SoftCoin.SetValue(20000);
    HeroViewPanel* panel = OpenHero(game, wizard);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->SelectedHero(), wizard);
    EXPECT_EQ(TextOf(panel->priceText), "Free");
    EXPECT_EQ(CardOf(wizard)->heroLevel->text(), "Lvl 1");
    EXPECT_TRUE(Marked(CardOf(wizard)->heroUpgradeAvailableSprite));

    Press(game, kHeroUpgradeButton);
    EXPECT_EQ(wallet->SoftCoin.Value(), 20000) << "the first upgrade is free";
    EXPECT_EQ(roster->GetLevel(wizard), 2);
    EXPECT_EQ(roster->GetLevelProgress(wizard), 0);
    EXPECT_EQ(game.settings.GetInt(HeroViewPanel::kFirstUpgradeKey), 1);
    EXPECT_EQ(TextOf(panel->priceText), "4000");
    EXPECT_EQ(CardOf(wizard)->heroLevel->text(), "Lvl 2");
    EXPECT_FALSE(Marked(CardOf(wizard)->heroUpgradeAvailableSprite));

    roster->SetLevelProgress(wizard, 2);
    Press(game, kHeroUpgradeButton);
    EXPECT_EQ(wallet->SoftCoin.Value(), 16000);
    EXPECT_EQ(roster->GetLevel(wizard), 3);
    EXPECT_EQ(TextOf(panel->priceText), "6000");
    roster->SetLevelProgress(wizard, 3);
    Press(game, kHeroUpgradeButton);
    EXPECT_EQ(wallet->SoftCoin.Value(), 10000) << "level 3 costs 6000";
    EXPECT_EQ(roster->GetLevel(wizard), 4);
}

// Too few cards open the target offers and spend nothing; too few coins open the shortage window with the
// missing amount and upgrade nothing.
TEST(MainHeroCollectionTest, AnUpgradeShortOfCardsOrCoinsOpensTheRightWindowAndSpendsNothing) {
    MainGame game;
    SquadInfoPtr wizard = Hero("Wizard");
    HeroesManager* roster = HeroesManager::Instance();
    ASSERT_NE(roster, nullptr);
    roster->SetFound(wizard);
    game.settings.SetInt(HeroViewPanel::kFirstUpgradeKey, 1);
    BagAbility* wallet = MainGame::Wallet();
    wallet->SoftCoin.SetValue(1500);
    HeroViewPanel* panel = OpenHero(game, wizard);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->upgradeButton->gameObject().GetComponent<engine::Image>()->sprite, panel->disableButton);

    Press(game, kHeroUpgradeButton);
    WaitFor(game, kTargetOffersPage);
    EXPECT_EQ(wallet->SoftCoin.Value(), 1500);
    EXPECT_EQ(roster->GetLevel(wizard), 1);

    engine::Button* back = PageButton(kTargetOffersPage, "BackButton");
    ASSERT_NE(back, nullptr);
    back->Click();
    WaitFor(game, CollectionScreens::kPage);
    roster->SetLevelProgress(wizard, 1);
    panel = OpenHero(game, wizard);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->upgradeButton->gameObject().GetComponent<engine::Image>()->sprite, panel->enableButton);
    Press(game, kHeroUpgradeButton);
    NotEnoughtCurrencyWindow* shortage = NotEnoughtCurrencyWindow::Instance();
    ASSERT_NE(shortage, nullptr);
    EXPECT_EQ(shortage->currencyValue, 500) << "2000 asked, 1500 held";
    EXPECT_EQ(shortage->targetCurrency, CurrencyType::Soft);
    ASSERT_NE(shortage->panel.get(), nullptr);
    EXPECT_TRUE(shortage->panel->gameObject().activeInHierarchy());
    EXPECT_EQ(wallet->SoftCoin.Value(), 1500);
    EXPECT_EQ(roster->GetLevel(wizard), 1);
}

// The panel shows the stats the hero fights with (one level below its stored level) and what the next
// upgrade adds; the table highlights that same level; the last level shows no gains.
TEST(MainHeroCollectionTest, ThePanelShowsTheFightingLevelWithTheNextGainsAndTheTableAgrees) {
    MainGame game;
    SquadInfoPtr wizard = Hero("Wizard");
    HeroesManager* roster = HeroesManager::Instance();
    roster->SetFound(wizard);
    roster->SetLevelProgress(wizard, 1);
    HeroViewPanel* panel = OpenHero(game, wizard);
    ASSERT_NE(panel, nullptr);
    // Level 1 fights with the base stats: 900 health, 2 defence, 40 damage; level 2 with 1035, 3, 46.
    EXPECT_EQ(TextOf(panel->healthText), "900");
    EXPECT_EQ(TextOf(panel->defenseText), "2");
    EXPECT_EQ(TextOf(panel->damageText), "40");
    EXPECT_TRUE(Shown(panel->nextHealthText.get()));
    EXPECT_EQ(TextOf(panel->nextHealthText), "135");
    EXPECT_EQ(TextOf(panel->nextDefenseText), "1");
    EXPECT_EQ(TextOf(panel->nextDamageText), "6");
    EXPECT_EQ(TextOf(panel->levelProgressText), "1/1");
    EXPECT_FLOAT_EQ(panel->levelsProgressBar->fillAmount(), 1.0f);

    // Spells from the hero's keys, the table from its levels.
    ASSERT_EQ(panel->heroSpellsInfos.size(), 2u);
    EXPECT_EQ(TextOf(panel->heroSpellsInfos[1]->spellName), "Frost Nova");
    EXPECT_EQ(TextOf(panel->heroSpellsInfos[0]->spellDescription), "Rains magic on a wide area.");
    Press(game, kHeroStatsButton);
    StatsDescriptionUI* table = panel->statsDescriptionUI.get();
    ASSERT_TRUE(Shown(table));
    EXPECT_EQ(TextOf(table->healthTitle), "Health:");
    EXPECT_EQ(TextOf(table->damageTitle), "Attack:");
    const std::string health = TextOf(table->healthStats);
    EXPECT_EQ(health.rfind("<color=#482812>900</color> / 1035 / ", 0), 0u) << health;
    EXPECT_EQ(std::count(health.begin(), health.end(), '/') - 1, 5) << "6 values for 5 steps: " << health;
    table->button->Click();
    game.Step(2);
    EXPECT_FALSE(Shown(table));

    // At the last level the gains are gone, however many cards wait.
    roster->SetLevel(wizard, 5);
    roster->SetLevelProgress(wizard, 5);
    panel->SetSelectedHero(wizard);
    EXPECT_TRUE(roster->CanBeUpgrade(wizard));
    EXPECT_FALSE(Shown(panel->nextHealthText.get()));
    EXPECT_EQ(TextOf(panel->healthText), std::to_string(wizard->GetStatsForLevel(4).health));
}

// A locked hero shows the locked label on its card, and on the panel the claim words with no price, no
// select button and no progress; browsing right from the last hero comes back to the first, and left
// from the first goes to the last.
TEST(MainHeroCollectionTest, ALockedHeroShowsTheClaimAndBrowsingWrapsAround) {
    MainGame game;
    HeroesManager* roster = HeroesManager::Instance();
    ArmyManager* army = ArmyManager::Instance();
    ASSERT_GE(army->heroInfos.size(), 3u);
    SquadInfoPtr golem = Hero("Golem");
    roster->SetFound(golem);
    SquadInfoPtr locked = Hero("Wizard");
    ASSERT_FALSE(roster->IsFound(locked));
    OpenCollection(game);
    HeroesPage* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CardOf(locked)->heroLevel->text(), "Locked");
    EXPECT_EQ(CardOf(locked)->heroImage->sprite, locked->disabledIcon);
    EXPECT_EQ(CardOf(golem)->transform().parent(), &page->foundHeroesTarget->transform());
    EXPECT_TRUE(Marked(CardOf(golem)->heroActiveSprite)) << "the first hero found is the active one";

    HeroViewPanel* panel = OpenHero(game, locked);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown(panel->claimText));
    EXPECT_FALSE(Shown(panel->priceObject));
    EXPECT_FALSE(Shown(panel->upgradeText));
    EXPECT_FALSE(Shown(panel->selectButton.get()));
    EXPECT_FALSE(Shown(panel->levelsProgressObject));

    // The order is the found heroes, then the locked ones.
    std::vector<SquadInfoPtr> order = roster->foundHeroes;
    order.insert(order.end(), roster->notFoundHeroes.begin(), roster->notFoundHeroes.end());
    ASSERT_EQ(order.front(), golem);
    panel->SetSelectedHero(order.back());
    Press(game, kHeroRightButton);
    EXPECT_EQ(panel->SelectedHero(), order.front());
    EXPECT_TRUE(Shown(panel->priceObject));
    Press(game, kHeroLeftButton);
    EXPECT_EQ(panel->SelectedHero(), order.back());

    // Choosing the found hero hides its select button; the card follows.
    SquadInfoPtr zeus = Hero("Zeus");
    roster->SetFound(zeus);
    game.Step(2);
    EXPECT_EQ(CardOf(zeus)->transform().parent(), &page->foundHeroesTarget->transform())
        << "a hero found later moves to the found group";
    panel->SetSelectedHero(zeus);
    EXPECT_TRUE(Shown(panel->selectButton.get()));
    Press(game, kHeroSelectButton);
    EXPECT_EQ(roster->ActiveHeroTemplate(), zeus);
    EXPECT_FALSE(Shown(panel->selectButton.get()));
    EXPECT_TRUE(Marked(CardOf(zeus)->heroActiveSprite));
    EXPECT_FALSE(Marked(CardOf(golem)->heroActiveSprite));

    // With no hero at all browsing stays put.
    roster->foundHeroes.clear();
    roster->notFoundHeroes.clear();
    Press(game, kHeroRightButton);
    EXPECT_EQ(panel->SelectedHero(), zeus);
}

// The model stands on the stage and the panel's picture gets a target of its laid-out size; a stage asked
// for a target of no pixels makes none; leaving the panel clears the selection.
TEST(MainHeroCollectionTest, TheModelStageRendersIntoThePictureOnceItHasASize) {
    MainGame game;
    SquadInfoPtr wizard = Hero("Wizard");
    HeroesManager::Instance()->SetFound(wizard);
    HeroViewPanel* panel = OpenHero(game, wizard);
    ASSERT_NE(panel, nullptr);
    game.Step(3);
    HeroViewRenderer* stage = panel->heroViewRenderer.get();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->gameObject().activeInHierarchy());
    ASSERT_NE(panel->heroModelInstance.get(), nullptr);
    EXPECT_EQ(panel->heroModelInstance->transform().parent(), stage->heroTarget.get());
    ASSERT_NE(stage->renderTexture, nullptr);
    engine::RawImage* picture = panel->heroViewImage.get();
    EXPECT_EQ(picture->texture, stage->renderTexture->name());
    EXPECT_EQ(stage->renderTexture->width(), 520);
    EXPECT_EQ(stage->renderTexture->height(), 520);
    EXPECT_EQ(stage->renderTexture->depth(), HeroViewRenderer::kDepthBits);

    EXPECT_EQ(stage->GetRenderTexture(engine::Rect(0, 0, 0, 300)), nullptr);
    EXPECT_EQ(stage->renderTexture, nullptr);

    engine::Button* back = Button("BackButton");
    ASSERT_NE(back, nullptr);
    back->Click();
    WaitFor(game, CollectionScreens::kPage);
    EXPECT_EQ(panel->SelectedHero(), nullptr);
    EXPECT_FALSE(stage->gameObject().activeInHierarchy());
    EXPECT_EQ(panel->heroModelInstance.get(), nullptr);
}

}  // namespace Tovarin::Scenes
