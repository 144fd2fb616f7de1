/*
 * Runs the popup through one open and close for soft and for hard currency, checking the panel,
 * the stored request, the currency name in the title and the hidden holder at the end.
 */
#include "meta/cards/not_enought_heroes_cards_window.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/localization/localization.h"
#include "meta/cards/cards_test_fixture.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin {
namespace {

TEST(NotEnoughtHeroesCardsWindow, OpensWithTheCurrencyNamedAndItsCloseHidesIt) {
    for (CurrencyType currency : {CurrencyType::Soft, CurrencyType::Hard}) {
        SCOPED_TRACE(static_cast<int>(currency));
        cards_test::CardsWorld world;
        engine::GameObject* holder = engine::GameObject::Create("HeroShortage");
        // Kept inactive until the references are set: Construct attaches the close handler only if
        // closeButton is already there when it runs.
        holder->SetActive(false);
        auto* window = holder->AddComponent<NotEnoughtHeroesCardsWindow>();
        engine::GameObject* panelObject = engine::GameObject::Create("Panel", holder);
        // Starts hidden, so finding it active later shows that Open did it.
        panelObject->SetActive(false);
        window->panel = panelObject->AddComponent<UIPanel>();
        // The other two texts stay unset, so Open also has to cope with missing ones.
        window->titleText = engine::GameObject::Create("Title", panelObject)->AddComponent<engine::Text>();
        window->titleKey = "NotEnoughtCurrency_Title_Name";
        window->closeButton =
            engine::GameObject::Create("Close", panelObject)->AddComponent<engine::Button>();
        holder->SetActive(true);
        world.game.Step();

        window->Open(currency, 7, true);
        EXPECT_TRUE(panelObject->activeSelf());
        EXPECT_EQ(window->currencyValue, 7);
        EXPECT_TRUE(window->delay);
        const std::string name = engine::Localization::Instance().GetText(
            currency == CurrencyType::Soft ? "Shop_Title_CoinsList_Name" : "Shop_Title_GemsList_Name");
        // Searches for the name inside the title, because the localized sentence may have other
        // words around it.
        EXPECT_NE(window->titleText->text().find(name), std::string::npos) << window->titleText->text();
        // Clicks the button rather than calling Close, so the wiring done in Construct is tested
        // too.
        window->closeButton->onClick.Invoke();
        EXPECT_FALSE(holder->activeSelf());
    }
}

}  // namespace
}  // namespace Tovarin
