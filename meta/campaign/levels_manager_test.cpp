/*
 * Runs the campaign through a world built for one case at a time: laying a level out, looking one
 * up, finding its new troop types, drawing the strip, listing rewards and moving on after a win.
 * Levels go into the manager's table under 0-based indexes, and the effects are read back from the
 * field, the tiles, the wallet and the army's found list. Captured log texts are compared too, so
 * the wording of those messages is part of what is held here. The last two tests go through the
 * result page instead of calling the manager, which covers paying out and moving on together.
 */
#include "meta/campaign/levels_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "meta/campaign/campaign_test_fixture.h"

namespace Tovarin {
namespace {

using namespace campaign_test;

// A null type becomes the text "null", so a failed comparison prints a readable list instead of
// crashing.
std::vector<std::string> Names(const std::vector<SquadInfoPtr>& types) {
    std::vector<std::string> names;
    for (const SquadInfoPtr& type : types) names.push_back(type ? type->name() : "null");
    return names;
}

TEST(LevelsManagerTest, SetupArmyLaysTheCurrentLevelOutRowMajorAndSkipsEmptyEntries) {
    CampaignWorld world(2);
    // Cells count as row * 7 + column: 8 is row 1, column 1, and 48 is the last cell, row 6,
    // column 6. Cells 3 and 5 each lack one half of a squad, and both must stay empty.
    world.campaign->SetLevel(MakeLevel({{0, world.swordsman, 0},
                                        {8, world.archer, 1},
                                        {48, world.spearman, 0},
                                        {3, world.cavalry, -1},  // a type without a level
                                        {5, nullptr, 2}}),       // a level without a type
                             2);
    // A neighbouring level with a squad in cell 1. That cell is expected empty, so taking the
    // wrong index would show.
    world.campaign->SetLevel(MakeLevel({{1, world.cavalry, 0}}), 3);
    int setUps = 0;
    world.campaign->LevelSetUp.Add([&](LevelsManager*) { ++setUps; });

    world.campaign->SetupArmy(world.theirs.unit);

    std::vector<std::string> expected = CampaignWorld::Empty();
    expected[0] = "Swordsman 0";
    expected[8] = "Archer 1";
    expected[48] = "Spearman 0";
    EXPECT_EQ(CampaignWorld::Describe(world.theirs.field), expected);
    EXPECT_EQ(setUps, 1);
    // Level index 2 lies in the block 0 to 9, so it is tile 2, and the tile shows the index plus
    // one.
    EXPECT_EQ(world.tiles[2].levelText->text(), "3");  // the strip is drawn too
    // The cell must hold real characters below its object, not just the squad's description.
    EXPECT_FALSE(world.theirs.field->armyCells[8]->gameObject().GetComponentsInChildren<Character>().empty());
}

// Another mode's army (or an older level) must not stay on the field to be fought as this level.
TEST(LevelsManagerTest, SetupArmyOfALevelThatIsNotLoadedEmptiesTheWholeField) {
    CampaignWorld world(5);
    // The first, middle and last of the 49 cells are filled, so clearing only part of the field
    // would be noticed.
    for (int cell : {0, 24, 48}) world.theirs.field->armyCells[cell]->Setup(Squad(world.archer, 0), false);
    int setUps = 0;
    world.campaign->LevelSetUp.Add([&](LevelsManager*) { ++setUps; });
    engine::CapturingLogSink sink;

    world.campaign->SetupArmy(world.theirs.unit);

    EXPECT_EQ(CampaignWorld::Describe(world.theirs.field), CampaignWorld::Empty());
    EXPECT_EQ(sink.Texts(),
              std::vector<std::string>{"Level 5 is not loaded yet; the enemy field stays empty until it is"});
    // Listeners must not be told of a level that never reached the field.
    EXPECT_EQ(setUps, 0);
}

TEST(LevelsManagerTest, TryGetLevelWithoutTheLevelLogsAndGivesTheFirstLevelOfTheTable) {
    struct Case {
        std::vector<int> loaded;
        int asked;
        bool found;
        std::string given;  // levelName of the level given back, "null" for none
        std::vector<std::string> log;
    };
    // The levels are stored as 4, then 2, yet a miss on 7 gives back L2: the fallback goes by the
    // lowest index, not by the order of storing. With an empty table there is nothing to fall back
    // on, and the pointer comes back null.
    const std::vector<Case> cases = {
        {{4, 2}, 4, true, "L4", {}},
        {{4, 2}, 7, false, "L2", {"Couldn't find level 7"}},
        {{}, 0, false, "null", {"Couldn't find level 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        CampaignWorld world;
        for (int index : c.loaded) {
            LevelsManager::Level level;
            level.levelName = "L" + std::to_string(index);
            world.campaign->SetLevel(level, index);
        }
        engine::CapturingLogSink sink;
        const LevelsManager::Level* level = nullptr;
        EXPECT_EQ(world.campaign->TryGetLevel(c.asked, level), c.found);
        EXPECT_EQ(level ? level->levelName : "null", c.given);
        EXPECT_EQ(sink.Texts(), c.log);
    }
}

TEST(LevelsManagerTest, ALevelSheetWithATypeTheArmyLacksLeavesThatCellEmpty) {
    CampaignWorld world;
    LevelLayout layout;
    layout.levelName = "Level1";
    // A sheet names its types as text, and SetLevel turns each name into the army's own type. One
    // unknown name must cost only its own cell, so Archer in cell 0 still arrives.
    layout.squads[0] = {"Archer", 2};
    layout.squads[1] = {"Dragon", 0};
    engine::CapturingLogSink sink;

    world.campaign->SetLevel(layout, 0);

    ASSERT_TRUE(world.campaign->HasLoadedLevel(0));
    const LevelsManager::Level& level = world.campaign->levels.at(0);
    EXPECT_EQ(level.levelName, "Level1");
    EXPECT_EQ(level.squads[0], Squad(world.archer, 2));
    EXPECT_EQ(level.squads[1].squadInfo, nullptr);
    EXPECT_EQ(sink.Texts(),
              std::vector<std::string>{"Level 0: unknown troop type 'Dragon'; its cell stays empty"});
}

TEST(LevelsManagerTest, NewSquadOfALevelIsItsFirstPlacedTypeNotFoundYet) {
    struct Case {
        const char* name;
        // A function instead of a ready list, because the types belong to a world that is only
        // built inside the loop below.
        std::vector<PlacedSquad> (*squads)(const CampaignWorld&);
        std::string expected;
        std::vector<std::string> opened;  // after the walk
    };
    // The search goes by cell, not by the order in which squads are listed. In the second case the
    // cells 1, 2 and 3 hold Cavalry, Spearman and Archer, so Cavalry is the answer, and all three
    // are added to the counted list in that order.
    const std::vector<Case> cases = {
        {"found types are not new",
         [](const CampaignWorld& w) {
             return std::vector<PlacedSquad>{{0, w.swordsman, 0}, {9, w.archer, 0}};
         },
         "Archer",
         {"Swordsman", "Archer"}},
        {"every new type is counted, the first one answers",
         [](const CampaignWorld& w) {
             return std::vector<PlacedSquad>{{2, w.spearman, 1}, {1, w.cavalry, 0}, {3, w.archer, 0}};
         },
         "Cavalry",
         {"Swordsman", "Cavalry", "Spearman", "Archer"}},
        {"empty entries are skipped",
         [](const CampaignWorld& w) {
             return std::vector<PlacedSquad>{{0, w.archer, -1}, {1, nullptr, 2}, {2, w.spearman, 0}};
         },
         "Spearman",
         {"Swordsman", "Spearman"}},
        {"only empty entries and found types",
         [](const CampaignWorld& w) {
             return std::vector<PlacedSquad>{{0, w.cavalry, -1}, {4, w.swordsman, 3}};
         },
         "null",
         {"Swordsman"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignWorld world;
        world.campaign->SetLevel(MakeLevel(c.squads(world)), 6);
        // Starts the counted types from the army's found list, which holds just Swordsman here, so
        // the expected lists do not depend on an earlier drawing of the strip.
        world.campaign->openedSquads = world.army->openSquads;

        SquadInfoPtr answer = world.campaign->GetLevelNewSquad(6);

        EXPECT_EQ(answer ? answer->name() : "null", c.expected);
        EXPECT_EQ(Names(*world.campaign->openedSquads), c.opened);
        // Cached, also when the answer is none.
        world.campaign->SetLevel(MakeLevel({{0, world.archer, 0}}), 6);
        // The last case shows the cache best: Archer is not counted there, so a new search would
        // find it, but the answer stays null because storing a level again does not drop the
        // cached entry.
        answer = world.campaign->GetLevelNewSquad(6);
        EXPECT_EQ(answer ? answer->name() : "null", c.expected);
    }
}

TEST(LevelsManagerTest, StripAtLevelThirteenShowsLevelsElevenToTwenty) {
    CampaignWorld world(13);
    // The wallet drew the strip at the end of its first frame.
    EXPECT_EQ(world.tiles[0].levelText->text(), "11");
    // Index 13 is in the block 10 to 19, which makes it tile 3. This drawing came before any level
    // below was stored, so it must not leave a cached "none" behind, or the Spearman of level 13
    // would never appear.
    EXPECT_EQ(world.tiles[3].background->sprite, "Tile_Current");
    for (int index = 10; index < 20; ++index)
        world.campaign->SetLevel(MakeLevel({{0, world.swordsman, 0}}), index);
    // Replaces the plain level stored by the loop. Swordsman is already counted, so Spearman is
    // the first new type here.
    world.campaign->SetLevel(MakeLevel({{0, world.swordsman, 0}, {1, world.spearman, 0}}), 13);
    world.campaign->SetLevel(MakeLevel({{5, world.cavalry, 0}}), 15);
    world.campaign->SetLevel(MakeLevel({{5, world.spearman, 1}}), 16);  // counted at 13 already
    world.campaign->SetLevel(MakeLevel({{5, world.archer, 1}}), 11);    // passed: not shown

    world.campaign->UpdateStages();

    std::vector<std::string> texts, backgrounds, squads, rewards;
    for (const CampaignWorld::Tile& tile : world.tiles) {
        texts.push_back(tile.levelText->text());
        backgrounds.push_back(tile.background->sprite);
        // Records which of the two views is on; "?" would mean neither.
        squads.push_back(tile.squadView->activeSelf() ? tile.squadImage->sprite
                                                      : (tile.levelView->activeSelf() ? "level" : "?"));
        // A hidden badge starts with "-", and icons are added in either case, so pictures left on
        // a hidden badge would show up as extra text.
        std::string shown = tile.rewardInfo->activeSelf() ? "" : "-";
        for (const engine::Ref<engine::Image>& icon : tile.stage->rewardIcons) shown += icon->sprite;
        rewards.push_back(shown);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}));
    const std::string p = "Tile_Passed", c = "Tile_Current", f = "Tile_Future";
    EXPECT_EQ(backgrounds, (std::vector<std::string>{p, p, p, c, f, f, f, f, f, f}));
    // Tile 3 is the current level and shows the normal picture, while the future tile 5 shows the
    // disabled one. Tile 6 falls back to the level view because its Spearman was counted at tile
    // 3.
    EXPECT_EQ(squads,
              (std::vector<std::string>{"level", "level", "level", "Icon_Spearman", "level",
                                        "Icon_Cavalry_Disabled", "level", "level", "level", "level"}));
    // Level numbers 15 (entry 0) and 20 (entry 2) have special rewards; 20 is level index 19.
    EXPECT_EQ(rewards, (std::vector<std::string>{"-", "-", "-", "-", "Chest", "-", "-", "-", "-", "Gems"}));
    // Archer comes from the passed level 11: its tile does not show the type, but the type is
    // counted all the same. The order follows the tiles: 11, 13, 15.
    EXPECT_EQ(Names(*world.campaign->openedSquads),
              (std::vector<std::string>{"Swordsman", "Archer", "Spearman", "Cavalry"}));
}

TEST(LevelsManagerTest, StageTileFitsItsRewardBadgeAndDropsOldPictures) {
    CampaignWorld world;
    CampaignWorld::Tile& tile = world.tiles[0];

    // Level index 4 against a current level of 2 is a future level, so the badge is shown.
    tile.stage->Setup(4, 2, {"Chest", "Gems"}, nullptr);

    ASSERT_EQ(tile.stage->rewardIcons.size(), 2u);
    EXPECT_TRUE(tile.stage->rewardIcons[0]->gameObject().activeSelf());
    EXPECT_TRUE(tile.rewardInfo->activeSelf());
    const engine::RectTransform* badge = tile.rewardInfo->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(badge->rect().width, 2 * kRewardIconWidth);
    EXPECT_FLOAT_EQ(badge->rect().height, 30);

    // A second Setup must replace the two pictures, not add to them. After a step one icon and one
    // child remain, and the badge has shrunk to the width of one icon.
    tile.stage->Setup(4, 2, {"Coins"}, nullptr);
    world.Step();
    EXPECT_EQ(tile.stage->rewardIcons.size(), 1u);
    EXPECT_EQ(tile.rewardsLayout->gameObject().childCount(), 1u);
    EXPECT_FLOAT_EQ(badge->rect().width, kRewardIconWidth);

    tile.stage->Setup(1, 2, {"Coins"}, world.archer);  // passed: no badge, no squad
    EXPECT_FALSE(tile.rewardInfo->activeSelf());
    EXPECT_FALSE(tile.squadView->activeSelf());
    EXPECT_TRUE(tile.levelView->activeSelf());
    EXPECT_TRUE(tile.stage->rewardIcons.empty());
}

TEST(LevelsManagerTest, RewardsListTheSpecialRewardOnAWinAndAlwaysTheDroppedCoins) {
    struct Expected {
        UniqueMatchReward kind;
        int count;
        // True for the special reward, false for coins that were merely dropped, which are listed
        // after a loss too.
        bool needWin;
        std::string icon;
    };
    struct Case {
        bool isWin;
        int level;
        int dropped;
        std::vector<Expected> rewards;
    };
    // The Money entry is listed even when nothing was dropped. A chest stays an entry of its own,
    // ahead of the coins, whereas special money absorbs the dropped coins and keeps its own icon
    // and needWin.
    const std::vector<Case> cases = {
        {false, 2, 0, {{UniqueMatchReward::Money, 0, false, "Soft"}}},
        {false, 9, 40, {{UniqueMatchReward::Money, 40, false, "Soft"}}},
        // Level number 10 is a money level: 3000 special coins plus the dropped ones.
        {true, 9, 70, {{UniqueMatchReward::Money, 3070, true, "Coins"}}},
        {true,
         4,
         20,
         {{UniqueMatchReward::TroopsChest, 1, true, "Chest"}, {UniqueMatchReward::Money, 20, false, "Soft"}}},
        {true, 2, 0, {{UniqueMatchReward::Money, 0, false, "Soft"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.isWin ? " win" : " loss"));
        CampaignWorld world(c.level);
        // Differs from the special reward's "Coins", so the icon tells which of the two an entry
        // was built from.
        world.campaign->softCurrencyIcon = [] { return std::string("Soft"); };
        world.coins->moneyCount = c.dropped;

        RewardList rewards = world.campaign->GetRewards(c.isWin);

        // Stops the case on a wrong size, since the loop indexes both lists together.
        ASSERT_EQ(rewards.size(), c.rewards.size());
        for (size_t i = 0; i < rewards.size(); ++i) {
            ASSERT_TRUE(rewards[i].has_value());
            EXPECT_EQ(rewards[i]->matchReward, c.rewards[i].kind);
            EXPECT_EQ(rewards[i]->count, c.rewards[i].count);
            EXPECT_EQ(rewards[i]->needWin, c.rewards[i].needWin);
            EXPECT_EQ(rewards[i]->icon, c.rewards[i].icon);
        }
    }
}

TEST(LevelsManagerTest, WinningFindsTheLevelsTypesAndMovesOnWhileANextLevelExists) {
    struct Case {
        int current;
        bool isWin;
        int after;
        int wins;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {0, true, 1, 1, {}},
        // The last level: the player stays, but the win still counts.
        {1, true, 1, 1, {"Couldn't find level 2"}},
        {0, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + (c.isWin ? " win" : " loss"));
        CampaignWorld world(c.current);
        // Cavalry stands in two cells but is found once, and Archer in cell 1 comes before it.
        world.campaign->SetLevel(
            MakeLevel({{3, world.cavalry, 0}, {1, world.archer, 2}, {2, world.cavalry, 1}}), 0);
        // Archer has no valid level here, so winning this level must find Spearman only.
        world.campaign->SetLevel(MakeLevel({{6, world.spearman, 0}, {0, world.archer, -1}}), 1);
        int wins = 0, miners = 0, levelAtWin = -1;
        // Notes the level seen while the event runs: the move to the next level has to be finished
        // before LevelWin is raised.
        world.campaign->LevelWin.Add([&](LevelsManager* campaign) {
            ++wins;
            levelAtWin = campaign->CurrentLevel();
        });
        world.campaign->updateMiners = [&] { ++miners; };
        engine::CapturingLogSink sink;

        world.campaign->CheckWin(c.isWin);

        EXPECT_EQ(world.campaign->CurrentLevel(), c.after);
        // The wallet keeps the value, so both must agree.
        EXPECT_EQ(world.Bag()->CurrentLevel(), c.after);
        EXPECT_EQ(wins, c.wins);
        EXPECT_EQ(miners, c.wins);
        if (c.wins) {
            EXPECT_EQ(levelAtWin, c.after);
        }
        EXPECT_EQ(sink.Texts(engine::LogLevel::Error), c.log);
        // The types are those of the level just won. Searching after the move from 0 to 1 would
        // give Spearman instead of Archer and Cavalry.
        const std::vector<std::string> found =
            !c.isWin         ? std::vector<std::string>{"Swordsman"}
            : c.current == 0 ? std::vector<std::string>{"Swordsman", "Archer", "Cavalry"}
                             : std::vector<std::string>{"Swordsman", "Spearman"};
        EXPECT_EQ(Names(world.army->openSquads), found);
    }
}

TEST(LevelsManagerTest, ResultOfALossWithoutCoinsShowsAnX0MoneyRewardAndGrantsNothing) {
    CampaignWorld world(3);
    ResultPageRig page(world);
    world.coins->moneyCount = 0;

    world.campaign->softCurrencyIcon = [] { return std::string("Soft"); };

    // Naming the enemy side as the winner makes this a loss for the player.
    page.page->OnWin(world.war, world.enemySide.get());

    EXPECT_EQ(page.Views(), std::vector<std::string>{"Soft x0"});
    EXPECT_EQ(world.Bag()->SoftCoin.Value(), 0);
    EXPECT_EQ(world.Bag()->SimpleBoxCount(), 0);
    EXPECT_EQ(world.campaign->CurrentLevel(), 3);
}

TEST(LevelsManagerTest, ResultOfAWinOnAMoneyLevelPaysSpecialAndDroppedCoinsAndMovesOn) {
    CampaignWorld world(9);
    world.campaign->SetLevel(MakeLevel({{0, world.archer, 0}}), 9);
    // The next level has to be in the table, otherwise the player would stay at 9.
    world.campaign->SetLevel(MakeLevel({{0, world.archer, 0}}), 10);
    ResultPageRig page(world);
    world.coins->moneyCount = 70;

    page.page->OnWin(world.war, world.playerSide.get());

    // One view, not two: the special and the dropped coins are merged before the page shows and
    // pays them.
    EXPECT_EQ(page.Views(), std::vector<std::string>{"Coins x3070"});
    EXPECT_EQ(world.Bag()->SoftCoin.Value(), 3070);
    EXPECT_EQ(world.campaign->CurrentLevel(), 10);
    EXPECT_EQ(Names(world.army->openSquads), (std::vector<std::string>{"Swordsman", "Archer"}));
}

}  // namespace
}  // namespace Tovarin
