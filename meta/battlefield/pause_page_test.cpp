/*
 * Covers the pause page and the pause button against a real war on the fixture's battlefield. The
 * page tests check the restart path and the automatic way back; the button test follows the
 * interactable flag from before the war until the war manager is destroyed. State is polled in
 * OnUpdate, so most checks need a Step after the change.
 */
#include "meta/battlefield/pause_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/battlefield/battlefield_test_fixture.h"
#include "meta/battlefield/pause_button.h"

namespace Tovarin::battlefield_test {
namespace {

class PauseTest : public BattlefieldFixture {
  protected:
    PauseTest() {
        source = MakeSource("Campaign", ArmySetupSourceKind::Campaign);
        MakeBattleManager(source);
        ours.field->armyCells[0]->Setup(Squad(swordsman, 0), true);
        manager->UpdateStages();
        Step();
    }

    PausePage* MakePausePage() {
        engine::GameObject* object = engine::GameObject::Create("PausePage");
        // Kept inactive until restartButton is set, because Initialize subscribes to whatever
        // button it finds then.
        object->SetActive(false);
        auto* pausePage = object->AddComponent<PausePage>();
        pausePage->restartButton =
            engine::GameObject::Create("Restart", object)->AddComponent<engine::Button>();
        object->SetActive(true);
        Step();
        return pausePage;
    }

    FakeSource* source = nullptr;
};

TEST_F(PauseTest, RestartCancelsTheWarAndGoesBackToTheSetupPage) {
    PausePage* pausePage = MakePausePage();
    int restarting = 0;
    pausePage->Restarting.Add([&](PausePage*) { ++restarting; });
    war->StartWar();
    ASSERT_TRUE(war->IsWarRunning());
    ours.field->armyCells[9]->Setup(Squad(archer, 0), false);
    // Counting starts here, so the layouts made during set-up are left out.
    stagesUpdated = 0;

    pausePage->restartButton->Click();

    EXPECT_EQ(restarting, 1);
    EXPECT_TRUE(pages->GetTrigger("BattleSettingsPage"));
    EXPECT_FALSE(war->IsWarRunning());
    for (const auto& cell : ours.field->armyCells) EXPECT_TRUE(cell->interactable);
    // The cancel's reset, then the restart's own layout.
    EXPECT_FALSE(ours.field->armyCells[9]->currentSquad);
    EXPECT_EQ(stagesUpdated, 2);
}

TEST_F(PauseTest, AnEmptyBotSideLeavesThePauseOnlyWhileShown) {
    PausePage* pausePage = MakePausePage();
    Step();
    EXPECT_FALSE(pages->GetTrigger("Back"));  // the enemy still stands

    // Cell 24 holds the only enemy, so emptying it brings the bot count to 0. The page is switched
    // off before the next Step and must not react.
    theirs.field->armyCells[24]->Setup(std::nullopt, false);
    pausePage->gameObject().SetActive(false);
    Step();
    EXPECT_FALSE(pages->GetTrigger("Back"));

    pausePage->gameObject().SetActive(true);
    Step();
    EXPECT_TRUE(pages->GetTrigger("Back"));
}

TEST_F(PauseTest, PauseButtonIsTappableOnlyDuringAWarWithBothSides) {
    engine::GameObject* object = engine::GameObject::Create("PauseButton");
    object->SetActive(false);
    auto* pause = object->AddComponent<PauseButton>();
    pause->button = object->AddComponent<engine::Button>();
    // The cast picks the interface's Initialize, since the lifetime base has one of the same name.
    static_cast<IInitializableUI*>(pause)->Initialize();
    EXPECT_EQ(pause->warManager.get(), war);

    // interactableEnabled starts as true, so the Refresh in OnEnable finds a difference and
    // switches the button off without waiting for a Step.
    object->SetActive(true);
    EXPECT_FALSE(pause->interactableEnabled);  // no war yet
    EXPECT_FALSE(pause->button->interactable());

    war->StartWar();
    Step();
    EXPECT_TRUE(pause->interactableEnabled);
    EXPECT_TRUE(pause->button->interactable());

    // The last enemy falls: the war is over for the button at once.
    theirs.field->armyCells[24]->Setup(std::nullopt, false);
    Step();
    EXPECT_FALSE(pause->button->interactable());

    engine::Destroy(&war->gameObject());
    Step();
    EXPECT_FALSE(pause->warManager);
}

}  // namespace
}  // namespace Tovarin::battlefield_test
