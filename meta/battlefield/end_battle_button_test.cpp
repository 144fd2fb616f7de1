/*
 * Calls OnEndBattleClick on the result page's continue button and checks what a click leaves
 * behind: unlocked cells, dropped unsaved changes, the screen trigger, the selected page and the
 * event. A war is started beforehand so that there is a lock and a change to undo. One test walks
 * through the source kinds, the other runs with no source.
 */
#include "meta/battlefield/end_battle_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/battlefield/battlefield_test_fixture.h"

namespace Tovarin::battlefield_test {
namespace {

using Names = std::vector<std::string>;

class EndBattleButtonTest : public BattlefieldFixture {
  protected:
    EndBattleButtonTest() {
        MakeBattleManager(nullptr);
        MakeResultPage();
        button = page->endBattleButton.get();
        button->EndBattleClicked.Add([this](EndBattleButton* clicked) { clickedBy.push_back(clicked); });
        ours.field->armyCells[0]->Setup(Squad(swordsman, 0), true);
        theirs.field->armyCells[0]->Setup(Squad(archer, 0), false);
        Step();
    }

    // A war that ran and locked the player's field, with an unsaved change on it.
    void FightAndEdit() {
        war->StartWar();
        ASSERT_TRUE(war->IsWarRunning());
        // Without this check the later test for unlocked cells could pass on a field that was
        // never locked.
        for (const auto& cell : ours.field->armyCells) ASSERT_FALSE(cell->interactable);
        ours.field->armyCells[9]->Setup(Squad(archer, 0), false);
        stagesUpdated = 0;
    }

    EndBattleButton* button = nullptr;
    std::vector<EndBattleButton*> clickedBy;
};

TEST_F(EndBattleButtonTest, ContinueResetsAndReturnsToTheModesPage) {
    struct Case {
        ArmySetupSourceKind kind;
        Names triggers;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {ArmySetupSourceKind::Campaign, {"Levels"}, {2}},
        {ArmySetupSourceKind::Arena, {"Arena"}, {4}},
        {ArmySetupSourceKind::Missions, {"Missions"}, {3}},
        {ArmySetupSourceKind::Other, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        FakeSource* source = MakeSource("Mode", c.kind);
        manager->SetEnemySetupSource(source);
        Step();
        FightAndEdit();
        source->calls.clear();
        selectedPages.clear();
        clickedBy.clear();
        // A trigger still set from the previous case could show up in this case's result.
        for (const std::string& trigger : kModeTriggers) pages->ResetTrigger(trigger);

        button->OnEndBattleClick();

        EXPECT_EQ(SetModeTriggers(), c.triggers);
        EXPECT_EQ(selectedPages, c.pages);
        EXPECT_EQ(clickedBy, std::vector<EndBattleButton*>{button});
        // One click lays the enemy out twice: once through the battlefield reset, once through the
        // UpdateStages call after it.
        EXPECT_EQ(source->calls, (Names{"SetupArmy EnemyTeam", "SetupArmy EnemyTeam"}));
        EXPECT_EQ(stagesUpdated, 2);
        for (const auto& cell : ours.field->armyCells) EXPECT_TRUE(cell->interactable);
        // The archer in cell 9 was never saved, so the reset drops it.
        EXPECT_FALSE(ours.field->armyCells[9]->currentSquad);
        // The next case starts a war of its own, so this one must not still be running.
        war->CancelWar();
    }
}

TEST_F(EndBattleButtonTest, WithoutSourceItUnlocksAndResetsButGoesNowhere) {
    FightAndEdit();

    button->OnEndBattleClick();

    for (const auto& cell : ours.field->armyCells) EXPECT_TRUE(cell->interactable);
    EXPECT_FALSE(ours.field->armyCells[9]->currentSquad);
    // Cell 0 was set up with true in the constructor, so its squad survives the reset.
    EXPECT_TRUE(ours.field->armyCells[0]->currentSquad);
    EXPECT_EQ(stagesUpdated, 2);
    EXPECT_EQ(SetModeTriggers(), Names{});
    EXPECT_TRUE(selectedPages.empty());
    EXPECT_EQ(clickedBy, std::vector<EndBattleButton*>{button});
}

}  // namespace
}  // namespace Tovarin::battlefield_test
