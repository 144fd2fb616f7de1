/*
 * Builds the main screen by hand on top of the war fixture and checks army counts, the fight
 * button, page selection and the coin labels. Build leaves the canvas wired but not started, so
 * tests of frame behaviour call Step once before they look at it. They then spawn units or select
 * pages and step again, which is long enough for the tweens to end.
 */
#include "meta/hud/canvas_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/flow/war_test_fixture.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace Tovarin {
namespace {

using war_test::WarFixture;

class CanvasManagerTest : public WarFixture {
  protected:
    // The frame with its bottom bar of five page buttons and the indicator, the army counts and the
    // fight button; it wakes on the next frame.
    void Build() {
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        // Kept inactive until the references below are set, so the canvas does not wake half
        // wired.
        root->SetActive(false);
        engine::RectTransform::Ensure(*root);
        canvas = root->AddComponent<CanvasManager>();
        canvas->warManager = war;
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* button = engine::GameObject::Create("Page" + std::to_string(i), root);
            engine::RectTransform::Ensure(*button);
            canvas->mainButtons.emplace_back(button);
        }
        engine::GameObject* sliderObject = engine::GameObject::Create("Indicator", root);
        engine::RectTransform::Ensure(*sliderObject);
        slider = sliderObject->AddComponent<engine::Slider>();
        // The maximum is set first because the slider clamps its value. 3 is where the indicator
        // stands for page 2, and 6 leaves room above the 5 of the last page.
        slider->set_maxValue(6);
        slider->set_value(3);
        canvas->mainButtonsSlider = slider;
        canvas->player.armyCount = Label("PlayerArmy", root);
        canvas->enemy.armyCount = Label("EnemyArmy", root);
        engine::GameObject* fightObject = engine::GameObject::Create("Fight", root);
        engine::RectTransform::Ensure(*fightObject);
        fight = fightObject->AddComponent<engine::Button>();
        canvas->startBattleButton = fight;
        root->SetActive(true);
    }

    static engine::Text* Label(const char* name, engine::GameObject* parent) {
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        engine::RectTransform::Ensure(*object);
        auto* text = object->AddComponent<engine::Text>();
        // A text no count produces, so a later 0 proves that OnUpdate wrote it.
        text->set_text("-");
        return text;
    }

    // Reads x for the whole scale, as the tween is given a single number.
    float Scale(int page) const { return canvas->mainButtons[page]->transform().localScale().x; }

    CanvasManager* canvas = nullptr;
    engine::Slider* slider = nullptr;
    engine::Button* fight = nullptr;
};

TEST_F(CanvasManagerTest, TheFightButtonCanBePressedExactlyWhileThePlayerHasUnits) {
    Build();
    Step();
    EXPECT_EQ(canvas->player.armyCount->text(), "0");
    EXPECT_EQ(canvas->enemy.armyCount->text(), "0");
    EXPECT_FALSE(fight->interactable());

    Spawn(Soldier(), enemySide);
    Spawn(Soldier(), enemySide);
    Step();
    EXPECT_EQ(canvas->enemy.armyCount->text(), "2");
    EXPECT_EQ(canvas->player.armyCount->text(), "0");
    EXPECT_FALSE(fight->interactable()) << "the enemy's units do not count";

    // One unit on the player's side is enough, as the condition is playerCount > 0.
    Character* ours = Spawn(Soldier(), playerSide);
    Step();
    EXPECT_EQ(canvas->player.armyCount->text(), "1");
    EXPECT_TRUE(fight->interactable());

    // Whatever else switches the button on, the frame puts it back.
    Remove(ours);
    fight->set_interactable(true);
    Step();
    EXPECT_EQ(canvas->player.armyCount->text(), "0");
    EXPECT_FALSE(fight->interactable());

    // A disabled frame leaves the button alone.
    canvas->set_enabled(false);
    // OnDisable has left the updates, so OnUpdate does not reset the button during the step.
    fight->set_interactable(true);
    Step();
    EXPECT_TRUE(fight->interactable());
}

TEST_F(CanvasManagerTest, SelectingAPageMovesTheIndicatorAndSwapsTheGrownButton) {
    Build();
    Step();
    // The first frame selects the campaign's page, which is already selected: nothing moves.
    EXPECT_EQ(canvas->previousPage, CanvasManager::kLevelsPage);
    EXPECT_EQ(slider->value(), 3.0f);
    EXPECT_EQ(Scale(2), 1.0f);

    // The campaign's button grows first, so there is one to shrink.
    canvas->previousPage = 0;
    // Coming from page 0 this is a real change: button 2 grows to 1.3, and the indicator is sent
    // to 3, where it already stands.
    canvas->SelectPage(2);
    Step();  // 0.25 s, longer than the tweens
    EXPECT_NEAR(Scale(2), CanvasManager::kSelectedButtonScale, 1e-5f);

    // Button 2 shrinks back while button 4 grows, and the indicator goes to 4 + 1 = 5.
    canvas->SelectPage(4);
    EXPECT_EQ(canvas->previousPage, 4);
    Step();
    EXPECT_NEAR(Scale(2), 1.0f, 1e-5f);
    EXPECT_NEAR(Scale(4), CanvasManager::kSelectedButtonScale, 1e-5f);
    EXPECT_NEAR(slider->value(), 5.0f, 1e-5f);

    // The same page again changes nothing.
    canvas->SelectPage(4);
    Step();
    EXPECT_NEAR(Scale(4), CanvasManager::kSelectedButtonScale, 1e-5f);
    EXPECT_NEAR(slider->value(), 5.0f, 1e-5f);
    EXPECT_EQ(canvas->previousPage, 4);
}

TEST_F(CanvasManagerTest, SelectingThePageBeingGrownFinishesItsTweenAtOnce) {
    Build();
    Step();
    canvas->SelectPage(3);
    EXPECT_LT(Scale(3), 1.01f) << "the tween has not stepped yet";
    // The second call completes the running tween, which jumps to 1.3 without a step, and returns
    // before starting another.
    canvas->SelectPage(3);
    EXPECT_NEAR(Scale(3), CanvasManager::kSelectedButtonScale, 1e-5f);
    EXPECT_EQ(canvas->previousPage, 3);
    // A page without a button still moves the indicator.
    canvas->SelectPage(7);
    Step();
    EXPECT_EQ(canvas->previousPage, 7);
    EXPECT_NEAR(Scale(3), 1.0f, 1e-5f);
    EXPECT_NEAR(slider->value(), 6.0f, 1e-5f) << "clamped by the slider";
}

TEST_F(CanvasManagerTest, CoinCountersShowTheirCurrency) {
    Build();
    canvas->softCoinText = Label("Soft", &canvas->gameObject());
    canvas->hardCoinText = Label("Hard", &canvas->gameObject());
    // No step is needed, since ShowCoins writes the label directly. Two different texts would
    // reveal swapped currencies.
    canvas->ShowCoins(CurrencyType::Soft, "1.2K");
    canvas->ShowCoins(CurrencyType::Hard, "7");
    EXPECT_EQ(canvas->softCoinText->text(), "1.2K");
    EXPECT_EQ(canvas->hardCoinText->text(), "7");
}

}  // namespace
}  // namespace Tovarin
