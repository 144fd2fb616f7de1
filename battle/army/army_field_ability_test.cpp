/*
 * Drives real fields inside a small game world and checks cell order, locking around a war, saving
 * and the handing out of sides. Each test makes the data folder, builds the world over it and
 * steps frames before looking at the fields. CellsState and ArmyText boil a whole field or save
 * file down to one string, so a failure shows the full state. Tests with several cases run them in
 * turn on the same world, so what one case leaves behind matters to the next.
 */
#include "battle/army/army_field_ability.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/army/army_field_test_fixture.h"
#include "battle/army/dev_army.h"

namespace Tovarin::army_test {
namespace {

// Whether each cell of the field takes touches: its flag and its box agree, or "mixed".
std::string CellsState(const ArmyFieldAbility* field) {
    int open = 0;
    for (const engine::Ref<ArmyCell>& handle : field->armyCells) {
        const ArmyCell* cell = handle.get();
        // The flag and the collider are separate state: setting interactable without calling
        // SetInteractable can leave them apart, and one such cell decides the result.
        if (cell->interactable != cell->boxCollider->enabled()) return "mixed";
        open += cell->interactable ? 1 : 0;
    }
    // Checked before the zero case, so a field with no cells at all reads as "open".
    if (open == static_cast<int>(field->armyCells.size())) return "open";
    return open == 0 ? "locked" : "mixed";
}

// Builds the exact text expected in the army file: 49 entries in cell order, blank except at the
// given indexes. The comparison is by string, so key order and spacing count as well.
std::string ArmyText(const std::vector<std::pair<int, std::string>>& placed, const std::string& found) {
    std::string text = R"({"squads":[)";
    for (int i = 0; i < kCells; ++i) {
        std::string entry = R"({"name":"","level":-1})";
        for (const auto& [index, squad] : placed)
            if (index == i) entry = squad;
        text += (i ? "," : "") + entry;
    }
    return text + R"(],"foundSquads":[)" + found + "]}";
}

TEST(ArmyField, CellsAreGatheredInTreeOrderAndOwnedByTheField) {
    // Declared before the world so that it is destroyed after it; the data paths stay set until
    // the world is gone.
    TempDataFolder folder;
    ArmyWorld game;
    game.Step();
    for (ArmyFieldAbility* field : {game.ours.field, game.theirs.field}) {
        ASSERT_EQ(field->armyCells.size(), static_cast<size_t>(kCells));
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                // Row 2, column 3 is index 17 and must be the object named "Cell 2 3", which ties
                // the list order to the scene's naming.
                ArmyCell* cell = field->armyCells[static_cast<size_t>(row * 7 + column)].get();
                EXPECT_EQ(cell->gameObject().name(),
                          "Cell " + std::to_string(row) + " " + std::to_string(column));
                EXPECT_EQ(cell->armyField.get(), field);
                EXPECT_EQ(field->CellAt(row, column), cell);
            }
        }
        // Row 7 is the first row past the end, since valid rows run from 0 to 6.
        EXPECT_EQ(field->CellAt(7, 0), nullptr);
        EXPECT_EQ(field->CellAt(0, -1), nullptr);
        EXPECT_TRUE(field->SubscribedToWar());
    }
}

TEST(ArmyField, ThePlayersFieldLocksWhenTheWarStartsAndEveryResetPathUnlocksIt) {
    TempDataFolder folder;
    ArmyWorld game;
    game.Step();
    game.ours.field->CellAt(0, 0)->Setup(Squad(game.swordsman, 0), false);
    game.theirs.field->CellAt(0, 0)->Setup(Squad(game.archer, 0), false);
    game.Step();
    // Both fields must be open here, otherwise the locked state checked below could not be
    // credited to the war's start.
    EXPECT_EQ(CellsState(game.ours.field), "open");
    EXPECT_EQ(CellsState(game.theirs.field), "open");

    game.war->StartWar();
    // Stops the test if the war did not start, as the checks after it would then say nothing about
    // the lock.
    ASSERT_TRUE(game.war->IsWarRunning());
    EXPECT_EQ(CellsState(game.ours.field), "locked");
    EXPECT_FALSE(game.ours.grid->activeSelf());
    EXPECT_EQ(CellsState(game.theirs.field), "open") << "the enemy field is never locked";
    EXPECT_TRUE(game.theirs.grid->activeSelf());

    WarManager* war = game.war;
    struct Case {
        const char* name;
        std::function<void(ArmyFieldAbility*)> unlock;
    };
    // The second case passes the bot's group as the side, and the player's field must open all the
    // same.
    const std::vector<Case> cases = {
        {"no argument", [](ArmyFieldAbility* field) { field->SetupCells(); }},
        {"war and side", [war](ArmyFieldAbility* field) { field->SetupCells(war, war->botGroup.get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Locks by calling the start handler directly, because the previous case left the player's
        // field open and no second war is started.
        game.ours.field->SetupCells(war);
        game.theirs.field->SetupCells(war);
        // The enemy's field is already fully open, so an unlock that wrongly reached it would
        // leave no trace. One cell closed by hand makes such an unlock visible.
        game.theirs.field->CellAt(1, 1)->interactable = false;
        game.theirs.field->CellAt(1, 1)->SetInteractable();
        ASSERT_EQ(CellsState(game.ours.field), "locked");

        c.unlock(game.ours.field);
        c.unlock(game.theirs.field);
        EXPECT_EQ(CellsState(game.ours.field), "open");
        EXPECT_TRUE(game.ours.grid->activeSelf());
        EXPECT_FALSE(game.theirs.field->CellAt(1, 1)->interactable) << "the enemy field ignores unlocks";
        // Puts the enemy's cell back so the next case begins from the same state.
        game.theirs.field->CellAt(1, 1)->interactable = true;
        game.theirs.field->CellAt(1, 1)->SetInteractable();
    }

    // Unlocking gathers the cells again.
    engine::GameObject* extra = engine::GameObject::Create("Cell extra", &game.ours.field->gameObject());
    extra->AddComponent<engine::BoxCollider>();
    ArmyCell* added = extra->AddComponent<ArmyCell>();
    game.ours.field->SetupCells();
    // 50 cells, not 99: the old list is cleared before the new gathering instead of being appended
    // to.
    ASSERT_EQ(game.ours.field->armyCells.size(), static_cast<size_t>(kCells + 1));
    // Created last under the field, the extra cell comes last in tree order, at index 49. The
    // existing cells keep their indexes, up to 48 for row 6, column 6.
    EXPECT_EQ(game.ours.field->armyCells.back().get(), added);
    EXPECT_EQ(added->armyField.get(), game.ours.field);
}

TEST(ArmyField, OnlyThePlayersFieldSavesAndOnlyWhenAsked) {
    TempDataFolder folder;
    ArmyWorld game;
    game.Step();
    struct Case {
        const char* name;
        ArmyFieldAbility* field;
        bool save;
        bool written;
    };
    // The order matters: the file is never deleted between cases, so the one that writes it has to
    // come last.
    const std::vector<Case> cases = {
        {"player, no save", game.ours.field, false, false},
        {"enemy, save", game.theirs.field, true, false},
        {"player, save", game.ours.field, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.field->CellAt(1, 2)->Setup(Squad(game.swordsman, 2), c.save);
        EXPECT_EQ(folder.HasArmyFile(), c.written);
    }
    // Row 1, column 2 is index 1 * 7 + 2 = 9. The enemy's squad on the same cell of its own field
    // must not show up here.
    EXPECT_EQ(folder.ReadArmyFile(), ArmyText({{9, R"({"name":"Swordsman","level":2})"}}, ""));

    // Emptying a cell writes its entry back to "" and -1; SaveChanges writes the field as it stands.
    game.ours.field->CellAt(1, 2)->Setup(std::nullopt, true);
    EXPECT_EQ(folder.ReadArmyFile(), ArmyText({}, ""));
    // Placed with false, so the file can only change through the SaveChanges call that follows.
    // Row 6, column 6 is the last index, 48.
    game.ours.field->CellAt(6, 6)->Setup(Squad(game.archer, 0), false);
    EXPECT_TRUE(game.ours.field->SaveChanges());
    EXPECT_EQ(folder.ReadArmyFile(), ArmyText({{48, R"({"name":"Archer","level":0})"}}, ""));
}

TEST(ArmyField, SetupTeamGivesEveryCharacterUnderItTheSideAndTheEnemies) {
    TempDataFolder folder;
    ArmyWorld game;
    engine::GameObject* devObject = engine::GameObject::Create("DevArmy");
    DevArmy* dev = devObject->AddComponent<DevArmy>();
    game.Step();
    // A side that belongs to neither field, so a unit holding it can only have got it from
    // SetupTeam.
    auto third = MakeSide("Neutral");
    struct Case {
        const char* name;
        std::function<engine::GameObject*()> root;
        std::function<void(const CharactersGroupPtr&, const std::vector<CharactersGroupPtr>&)> apply;
    };
    ArmyFieldAbility* field = game.ours.field;
    // In the field case the units hang under a cell, so the search from the field has to go deeper
    // than its direct children.
    const std::vector<Case> cases = {
        {"field", [field] { return &field->CellAt(4, 4)->gameObject(); },
         [field](const CharactersGroupPtr& side, const std::vector<CharactersGroupPtr>& foes) {
             // The call without arguments reads these two members, so both must be set before it.
             field->team = side;
             field->attackTeam = foes;
             field->SetupTeam();
         }},
        {"hand-placed army", [devObject] { return devObject; },
         [dev](const CharactersGroupPtr& side, const std::vector<CharactersGroupPtr>& foes) {
             dev->team = side;
             dev->attackTeam = foes;
             dev->SetupTeam();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Character*> units;
        for (int i = 0; i < 2; ++i) {
            auto* unit = LifetimeManagement::LifetimePool::GetInstance<Character>(game.swordsman->template_,
                                                                                  &c.root()->transform());
            // Starts the unit on a different side, so one that SetupTeam missed would keep it and
            // fail the check below.
            unit->group = game.playerSide;
            units.push_back(unit);
        }
        game.Step();
        c.apply(third, {game.playerSide, game.enemySide});
        for (Character* unit : units) {
            // Both units are checked, which catches a search that stops at the first match. The
            // attacked sides must also arrive in the order given, since vectors compare element by
            // element.
            EXPECT_EQ(unit->group, third);
            EXPECT_EQ(unit->GetAbility<StandInAttack>()->sides,
                      (std::vector<CharactersGroupPtr>{game.playerSide, game.enemySide}));
        }
    }
}

}  // namespace
}  // namespace Tovarin::army_test
