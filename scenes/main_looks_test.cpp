// The pages read as a player sees them: every button has a coloured face with its label centred inside,
// no other text lies over a button, the coins sit in the bar along the top edge, and the result page shows
// the outcome and the rewards with their pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/screen.h"
#include "engine/math/rect.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "meta/battlefield/result_page.h"
#include "meta/editor/inventory_panel.h"
#include "meta/shop/shop_manager.h"
#include "scenes/collection_screens.h"
#include "scenes/framework_boot.h"
#include "scenes/main_scene.h"
#include "scenes/main_screens.h"
#include "scenes/main_shop.h"
#include "scenes/main_shop_page.h"
#include "scenes/testing/main_game.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

// A game on a screen of that size, at the home page.
std::unique_ptr<MainGame> GameOnScreen(int width, int height) {
    auto game = std::make_unique<MainGame>(false);
    game->player = std::make_unique<engine::Player>();
    engine::Screen::SetResolution(width, height);
    RegisterAllTypes();
    BootFramework();
    RegisterMainScene(game->player->scenes());
    game->player->scenes().LoadScene(kMainSceneName);
    game->Step(MainGame::kStartFrames);
    return game;
}

engine::Rect RectOf(const engine::Component& component) {
    return component.gameObject().GetComponent<engine::RectTransform>()->worldRect();
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.xMin() >= outer.xMin() - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMin() >= outer.yMin() - kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

bool Under(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::GameObject* at = &object; at; at = at->parent())
        if (at == &root) return true;
    return false;
}

// The part of a rectangle left to see once every scroll view around it clips it; nothing when it is
// scrolled out of sight.
bool Visible(const engine::Component& component, engine::Rect& visible) {
    visible = RectOf(component);
    for (const engine::GameObject* at = component.gameObject().parent(); at; at = at->parent()) {
        auto* scroll = at->GetComponent<engine::ScrollRect>();
        engine::RectTransform* view = scroll ? scroll->viewRect() : nullptr;
        if (!view) continue;
        engine::Rect clip = view->worldRect();
        visible = engine::Rect::MinMaxRect(
            std::max(visible.xMin(), clip.xMin()), std::max(visible.yMin(), clip.yMin()),
            std::min(visible.xMax(), clip.xMax()), std::min(visible.yMax(), clip.yMax()));
        if (visible.width <= 0 || visible.height <= 0) return false;
    }
    return true;
}

// What the page shows: its buttons have faces and labels that can be read, no other text covers them,
// and nothing is drawn as a blank white box.
void CheckPage(const std::string& page) {
    SCOPED_TRACE(page);
    UIStateController::State* state = UIStateController::Instance()->FindState(page);
    ASSERT_NE(state, nullptr);
    engine::GameObject& panel = state->uiPanels.front()->gameObject();
    std::vector<engine::Button*> buttons;
    engine::Rect seen;
    for (engine::Button* button : panel.GetComponentsInChildren<engine::Button>())
        if (button->gameObject().activeInHierarchy() && Visible(*button, seen)) buttons.push_back(button);
    ASSERT_FALSE(buttons.empty());
    engine::Rect screen(0, 0, static_cast<float>(engine::Screen::width()),
                        static_cast<float>(engine::Screen::height()));
    for (engine::Button* button : buttons) {
        SCOPED_TRACE(button->gameObject().name());
        engine::Rect face = RectOf(*button);
        EXPECT_TRUE(Inside(face, screen));
        auto* picture = button->gameObject().GetComponent<engine::Image>();
        ASSERT_NE(picture, nullptr);
        auto* label = button->gameObject().GetComponentInChildren<engine::Text>();
        if (label && !label->text().empty()) {
            // Not tucked into the corner the way a plain text starts.
            EXPECT_NE(label->alignment, engine::TextAnchor::UpperLeft);
            if (picture->sprite.empty()) {
                EXPECT_NE(label->color(), picture->color());
            }
        }
        // Every text on the face (a label, a price) lies inside it and can be read.
        for (engine::Text* text : button->gameObject().GetComponentsInChildren<engine::Text>()) {
            if (!text->gameObject().activeInHierarchy() || text->text().empty()) continue;
            SCOPED_TRACE(text->gameObject().name());
            EXPECT_TRUE(Inside(RectOf(*text), face));
            EXPECT_GE(text->fontSize, 24);
        }
    }
    // A plain white rectangle without a picture is a blank box.
    for (engine::Graphic* graphic : panel.GetComponentsInChildren<engine::Graphic>()) {
        if (!graphic->IsDrawn() || dynamic_cast<engine::Text*>(graphic) || !Visible(*graphic, seen)) continue;
        auto* image = dynamic_cast<engine::Image*>(graphic);
        if (image && !image->sprite.empty()) continue;
        EXPECT_FALSE(graphic->color() == engine::Color::white)
            << graphic->gameObject().name() << " is a blank box";
    }
    // Texts of the page and of the canvas around it (the top bar, the level) keep off the buttons; a page
    // still closing may show its own a moment longer. Texts and buttons of a scroll view count as far as
    // they are seen.
    std::vector<const engine::GameObject*> otherPages;
    for (const std::shared_ptr<UIStateController::State>& other : UIStateController::Instance()->states)
        for (const engine::Ref<UIPanel>& shown : other->uiPanels)
            if (shown && &shown->gameObject() != &panel) otherPages.push_back(&shown->gameObject());
    for (engine::Text* text :
         UIStateController::Instance()->gameObject().GetComponentsInChildren<engine::Text>()) {
        engine::Rect shown;
        if (!text->gameObject().activeInHierarchy() || text->text().empty() || !Visible(*text, shown))
            continue;
        bool elsewhere = false;
        for (const engine::GameObject* other : otherPages)
            elsewhere = elsewhere || (Under(text->gameObject(), *other) && !Under(panel, *other));
        if (elsewhere) continue;
        for (engine::Button* button : buttons) {
            if (Under(text->gameObject(), button->gameObject())) continue;
            Visible(*button, seen);
            EXPECT_FALSE(shown.Overlaps(seen)) << "'" << text->text() << "' (" << text->gameObject().name()
                                               << ") covers " << button->gameObject().name();
        }
    }
}

void Click(MainGame& game, const char* page, const char* button) {
    WaitFor(game, page);
    engine::Button* target = PageButton(page, button);
    ASSERT_NE(target, nullptr) << page << " has no " << button;
    target->Click();
}

// The shop's section headings are in the player's language, not their keys.
void ExpectTitlesTranslated() {
    UIStateController::State* state = UIStateController::Instance()->FindState(kShopPage);
    ASSERT_NE(state, nullptr);
    int titles = 0;
    for (engine::Text* text : state->uiPanels.front()->gameObject().GetComponentsInChildren<engine::Text>()) {
        const std::string& heading = text->gameObject().parent()->name();
        if (heading.size() < 5 || heading.compare(heading.size() - 5, 5, "Title") != 0) continue;
        ++titles;
        EXPECT_EQ(text->text().find("Title"), std::string::npos) << heading << ": " << text->text();
        EXPECT_GE(text->fontSize, 40) << heading;
    }
    EXPECT_EQ(titles, 4);
}

TEST(MainLooksTest, EveryPageShowsItsButtonsReadablyOnAPhoneAndInAWindow) {
    for (engine::Vector2 size : {engine::Vector2(1080, 1920), engine::Vector2(1600, 900)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        std::unique_ptr<MainGame> game = GameOnScreen(static_cast<int>(size.x), static_cast<int>(size.y));
        WaitFor(*game, "HomePage");
        CheckPage("HomePage");
        Click(*game, "HomePage", MainScreens::kSettingsButton);
        WaitFor(*game, MainScreens::kSettingsPage);
        CheckPage(MainScreens::kSettingsPage);
        Click(*game, MainScreens::kSettingsPage, MainScreens::kBackButton);
        Click(*game, "HomePage", CollectionScreens::kCollectionButton);
        WaitFor(*game, CollectionScreens::kPage);
        CheckPage(CollectionScreens::kPage);
        Click(*game, CollectionScreens::kPage, MainScreens::kBackButton);
        Click(*game, "HomePage", kShopButton);
        WaitFor(*game, kShopPage);
        game->Step(5);
        CheckPage(kShopPage);
        ExpectTitlesTranslated();
        // And the gem and coin rows at the bottom of its list.
        ASSERT_NE(ShopManager::Instance()->scrollRect.get(), nullptr);
        ShopManager::Instance()->scrollRect->set_verticalNormalizedPosition(0);
        game->Step(2);
        CheckPage(kShopPage);
        Click(*game, kShopPage, MainScreens::kBackButton);
        WaitFor(*game, "HomePage");
        ASSERT_TRUE(StartCampaignWar(*game));
        CheckPage("FightPage");
        Click(*game, "FightPage", MainScreens::kPauseButton);
        WaitFor(*game, "PausePage");
        CheckPage("PausePage");
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// The coins stay in the bar along the top edge, over the inventory and off the field, at any window size.
TEST(MainLooksTest, TheCoinCountersSitInTheTopBarOverTheInventory) {
    for (engine::Vector2 size : {engine::Vector2(1080, 1920), engine::Vector2(1600, 900)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        std::unique_ptr<MainGame> game = GameOnScreen(static_cast<int>(size.x), static_cast<int>(size.y));
        OpenSetupPage(*game);
        if (::testing::Test::HasFatalFailure()) return;
        engine::Rect inventory = RectOf(*InventoryPanel::Instance());
        for (const char* name : {"SoftCoins", "HardCoins"}) {
            engine::GameObject* counter = nullptr;
            for (engine::Text* text :
                 UIStateController::Instance()->gameObject().GetComponentsInChildren<engine::Text>())
                if (text->gameObject().name() == name) counter = &text->gameObject();
            ASSERT_NE(counter, nullptr) << name;
            engine::Rect rect = counter->GetComponent<engine::RectTransform>()->worldRect();
            EXPECT_NEAR(rect.yMax(), size.y, 0.5f) << name;
            EXPECT_GE(rect.yMin(), inventory.yMax() - 0.5f) << name;
            EXPECT_GE(rect.xMin(), 0) << name;
            EXPECT_LE(rect.xMax(), size.x) << name;
        }
    }
}

// On the home page each currency's "+" sits right beside its counter in the top bar, clear of the texts
// there and of the other "+".
TEST(MainLooksTest, TheShopsPlusButtonsSitBesideTheirCounters) {
    for (engine::Vector2 size : {engine::Vector2(1080, 1920), engine::Vector2(1600, 900)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        std::unique_ptr<MainGame> game = GameOnScreen(static_cast<int>(size.x), static_cast<int>(size.y));
        WaitFor(*game, "HomePage");
        game->Step(2);
        struct Side {
            const char* counter;
            const char* more;
        };
        std::vector<engine::Rect> pluses;
        for (Side side : {Side{"SoftCoins", kAddCoinsButton}, Side{"HardCoins", kAddGemsButton}}) {
            SCOPED_TRACE(side.more);
            engine::Button* more = nullptr;
            engine::Text* counter = nullptr;
            for (engine::Button* button :
                 UIStateController::Instance()->gameObject().GetComponentsInChildren<engine::Button>())
                if (button->gameObject().name() == side.more) more = button;
            for (engine::Text* text :
                 UIStateController::Instance()->gameObject().GetComponentsInChildren<engine::Text>())
                if (text->gameObject().name() == side.counter) counter = text;
            ASSERT_NE(more, nullptr);
            ASSERT_NE(counter, nullptr);
            ASSERT_TRUE(more->gameObject().activeInHierarchy());
            engine::Rect plus = RectOf(*more);
            engine::Rect amount = RectOf(*counter);
            EXPECT_GE(plus.yMin(), amount.yMin() - 0.5f);
            EXPECT_LE(plus.yMax(), size.y + 0.5f);
            EXPECT_FALSE(plus.Overlaps(amount));
            const float gap = std::max(plus.xMin() - amount.xMax(), amount.xMin() - plus.xMax());
            EXPECT_GE(gap, 0.0f);
            EXPECT_LE(gap, 40.0f);
            for (engine::Text* text :
                 UIStateController::Instance()->gameObject().GetComponentsInChildren<engine::Text>())
                if (text->gameObject().activeInHierarchy() && !text->text().empty() &&
                    !Under(text->gameObject(), more->gameObject()))
                    EXPECT_FALSE(RectOf(*text).Overlaps(plus)) << text->gameObject().name();
            for (const engine::Rect& other : pluses) EXPECT_FALSE(other.Overlaps(plus));
            pluses.push_back(plus);
        }
    }
}

// A tile's info opens a plate that stays on the screen wherever the tile is, with its text readable and
// its close button on the screen and off the plate's text.
TEST(MainLooksTest, TheShopsBundleInfoStaysOnTheScreen) {
    for (engine::Vector2 size : {engine::Vector2(1080, 1920), engine::Vector2(1600, 900)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        std::unique_ptr<MainGame> game = GameOnScreen(static_cast<int>(size.x), static_cast<int>(size.y));
        Click(*game, "HomePage", kShopButton);
        WaitFor(*game, kShopPage);
        game->Step(5);
        ShopManager* shop = ShopManager::Instance();
        ASSERT_NE(shop, nullptr);
        engine::Rect screen(0, 0, size.x, size.y);
        int opened = 0;
        for (engine::Button* info : shop->bundleUIinfo->parent()->GetComponentsInChildren<engine::Button>()) {
            if (info->gameObject().name() != "InfoButton") continue;
            SCOPED_TRACE(info->transform().parent()->gameObject().name());
            info->Click();
            game->Step();
            ++opened;
            ASSERT_TRUE(shop->bundleUIinfo->activeInHierarchy());
            engine::Text* text = shop->bundleUIinfoText.get();
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->text().empty());
            EXPECT_GE(text->fontSize, 24);
            EXPECT_TRUE(Inside(RectOf(*text), screen));
            engine::Button* close = nullptr;
            for (engine::Button* button : shop->bundleUIinfo->GetComponentsInChildren<engine::Button>())
                if (button->gameObject().name() == "CloseButton") close = button;
            ASSERT_NE(close, nullptr);
            EXPECT_TRUE(Inside(RectOf(*close), screen));
            EXPECT_FALSE(RectOf(*close).Overlaps(RectOf(*text)));
            close->Click();
            game->Step();
            EXPECT_FALSE(shop->bundleUIinfo->activeInHierarchy());
        }
        EXPECT_GT(opened, 0);
    }
}

// After a battle: the outcome in large letters over its ribbon, and each reward with its picture and count.
TEST(MainLooksTest, TheResultPageShowsTheOutcomeAndTheRewards) {
    std::unique_ptr<MainGame> game = GameOnScreen(1600, 900);
    ASSERT_TRUE(StartCampaignWar(*game));
    ResultPage* result = engine::FindObjectOfType<ResultPage>(true);
    ASSERT_NE(result, nullptr);
    for (int frame = 0; frame < 30 * 600 && !(CurrentPage() == "ResultPage" && result->isAllreadyShown);
         ++frame)
        game->Step();
    ASSERT_EQ(CurrentPage(), "ResultPage") << "the battle did not end";
    game->Step(5);

    engine::Text* title = result->windowTitle.get();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text() == "Victory" || title->text() == "Defeat") << title->text();
    EXPECT_GE(title->fontSize, 64);
    engine::Image* ribbon = result->windowTitleImage.get();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_FALSE(ribbon->sprite.empty());
    // The title is drawn after its ribbon, over it.
    EXPECT_GT(title->transform().GetSiblingIndex(), ribbon->transform().GetSiblingIndex());
    EXPECT_TRUE(Inside(RectOf(*title), RectOf(*ribbon)));

    ASSERT_FALSE(result->rewardObjects.empty());
    std::vector<engine::Rect> buttons;
    for (const char* name : {MainScreens::kContinueButton, MainScreens::kTripleRewardButton})
        if (engine::Button* button = PageButton("ResultPage", name))
            if (button->gameObject().activeInHierarchy()) buttons.push_back(RectOf(*button));
    for (const engine::Ref<engine::GameObject>& view : result->rewardObjects) {
        ASSERT_TRUE(view);
        auto* icon = view->GetComponentInChildren<engine::Image>();
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->sprite.empty());
        auto* count = view->GetComponentInChildren<engine::Text>();
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->text().rfind("x", 0), 0u) << count->text();
        EXPECT_FALSE(RectOf(*icon).Overlaps(RectOf(*count)));
        EXPECT_FALSE(RectOf(*count).Overlaps(RectOf(*title)));
        for (const engine::Rect& button : buttons) EXPECT_FALSE(RectOf(*count).Overlaps(button));
    }
}

}  // namespace
}  // namespace Tovarin::Scenes
