#include "meta/analytics/level_analytics_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/json/json_record.h"
#include "engine/storage/persistent_files.h"
#include "meta/analytics/register_meta_analytics_types.h"
#include "meta/battlefield/battlefield_test_fixture.h"
#include "meta/battlefield/i_mission_progress.h"
#include "shell/levels/i_campaign_levels.h"

namespace Tovarin::battlefield_test {
namespace {

// The bytes fix the field order of the record's tuple, null for an unset optional, ".0" on whole
// floats, and pass counters that begin at 1.
constexpr const char* kFreshRecord =
    R"({"totalLevelCount":0,"missionNormalLevelLoop":1,"missionHardLevelLoop":1,"isInProgress":false,)"
    R"("difficulty":null,"levelLoop":0,"levelRandom":0,"levelNumber":0,"levelType":null,)"
    R"("startEnemiesCount":0.0,"killedEnemiesCount":0.0})";

// A campaign standing at a level of its own.
class FakeCampaign : public FakeSource, public ICampaignLevels {
  public:
    int CurrentLevel() const override { return level; }
    void SetCurrentLevel(int value) override { level = value; }
    bool HasLoadedLevel(int) const override { return true; }
    void SetLevel(const LevelLayout&, int) override {}
    void UpdateBattleStages() override {}
    // Counted from 0; the record shows one more.
    int level = 0;
};

// The missions' track; like the real one, its own result step may move the step on before the war's
// win is heard (here on the war's win, subscribed before the statistics).
class FakeMissions : public FakeSource, public IMissionProgress {
  public:
    int CurrentMissionMode() const override { return mode; }
    bool TryGetCurrentMissionStep(int& value) const override {
        // The step is filled in even when the answer is false, so a caller must go by the result.
        value = step;
        return mode == kNormalMode || mode == kHardMode;
    }
    // A plain integer, so a test can also set a mode that belongs to neither track.
    int mode = kNormalMode;
    int step = 0;
};

// Registered before the fixture's Player is made.
struct AnalyticsTypes {
    AnalyticsTypes() {
        LifetimeManagement::RegisterLifetimeTypes();
        RegisterMetaAnalyticsTypes();
        LifetimeManagement::Lifetime::RegisterType<FakeCampaign, FakeSource, ICampaignLevels>();
        LifetimeManagement::Lifetime::RegisterType<FakeMissions, FakeSource, IMissionProgress>();
    }
};

// Base classes are constructed in the order listed, so AnalyticsTypes must stay first for its
// registrations to run before the fixture's constructor.
class LevelAnalyticsTest : private AnalyticsTypes, public BattlefieldFixture {
  protected:
    std::string SavePath() const { return data.path + "/data/LevelAnalytics.json"; }
    std::string SaveText() const { return engine::File::ReadAllText(SavePath()).value_or("<none>"); }
    void WriteSave(const std::string& text) const {
        // An ofstream does not create folders. The temporary stream closes at the end of its
        // statement, so the text is in the file before a controller loads it.
        std::filesystem::create_directories(data.path + "/data");
        std::ofstream(SavePath()) << text;
    }

    LevelAnalyticsController* MakeController() {
        controller_ = engine::GameObject::Create("LevelAnalytics")->AddComponent<LevelAnalyticsController>();
        // The step lets the new component initialize and load its save, so callers can check the
        // result at once.
        Step();
        return controller_;
    }

    // Our swordsman against `enemySquads` squads of two goblins each.
    void LayOut(ArmySetupSource* source, int enemySquads = 1) {
        MakeBattleManager(source);
        ours.field->armyCells[24]->Setup(Squad(swordsman, 0), true);
        // The cast result is used unchecked, so the source passed in must derive from FakeSource.
        auto* fake = dynamic_cast<FakeSource*>(source);
        // The source supplies the first squad and the loop below adds the rest: for 2 squads it
        // fills one more cell, giving four goblins. With 0 the type is null and the enemy side
        // stays empty.
        fake->enemyType = enemySquads > 0 ? goblin : nullptr;
        manager->UpdateStages();
        for (int i = 1; i < enemySquads; ++i)
            theirs.field->armyCells[static_cast<size_t>(i)]->Setup(Squad(goblin, 0), false);
        Step();
    }

    // Enemies that can die: two on the top and bottom middle places.
    static std::shared_ptr<SquadInfo> MakeGoblin() {
        std::shared_ptr<SquadInfo> type = army_test::MakeType("Goblin", {{1, 7}});
        // The Health part matters: FollowEnemies skips a character that has no HealthAbility.
        type->template_ = SoldierBuilder("GoblinUnit").AttackStandIn().Health().Build();
        return type;
    }

    // Raises the event alone; no fight has to be played to its end.
    void Win(const CharactersGroupPtr& winner) { war->Win.Invoke(war, winner.get()); }

    LevelAnalyticsController* controller_ = nullptr;
    std::shared_ptr<SquadInfo> goblin = MakeGoblin();
};

TEST_F(LevelAnalyticsTest, AFreshRecordIsWrittenByteForByte) {
    EXPECT_EQ(engine::ToJson(LevelAnalyticsSaveData{}), kFreshRecord);
    // And read back to the same bytes.
    LevelAnalyticsSaveData read;
    ASSERT_TRUE(engine::FromJson(kFreshRecord, read));
    EXPECT_EQ(engine::ToJson(read), kFreshRecord);
    // Without a save file nothing is running, so nothing is written at start.
    MakeController();
    EXPECT_EQ(engine::ToJson(controller_->Save()), kFreshRecord);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(LevelAnalyticsTest, ABattleLeftRunningIsClosedAtStartAndAtQuit) {
    // A partial record marked as running, as a crash would leave it.
    WriteSave(R"({"totalLevelCount":7,"isInProgress":true,"levelType":"arena"})");
    MakeController();
    EXPECT_FALSE(controller_->saveData.isInProgress);
    EXPECT_EQ(controller_->saveData.totalLevelCount, 7);
    EXPECT_NE(SaveText().find(R"("isInProgress":false)"), std::string::npos);
    // Closing changes only the flag; the battle's other details stay in the file.
    EXPECT_NE(SaveText().find(R"("levelType":"arena")"), std::string::npos);

    LayOut(MakeSource("Arena", ArmySetupSourceKind::Arena));
    war->StartWar();
    // The flag must be true on disk first, or the check after quitting would prove nothing.
    ASSERT_NE(SaveText().find(R"("isInProgress":true)"), std::string::npos);
    player->Quit();
    EXPECT_NE(SaveText().find(R"("isInProgress":false)"), std::string::npos);
    // The reasons are not stored.
    EXPECT_EQ(SaveText().find("crash"), std::string::npos);
    EXPECT_EQ(SaveText().find("leave"), std::string::npos);
}

TEST_F(LevelAnalyticsTest, ACampaignBattleRecordsItsLevelAndTheEnemiesAtTheStart) {
    MakeController();
    auto* campaign = engine::GameObject::Create("Campaign")->AddComponent<FakeCampaign>();
    campaign->kind = ArmySetupSourceKind::Campaign;
    campaign->level = 4;
    LayOut(campaign, 2);
    const int enemies = LiveOn(enemySide);
    ASSERT_EQ(enemies, 4);

    war->StartWar();
    // The whole file is compared: level 4 is stored as number 5, a campaign's loop is 1, and its
    // difficulty stays "normal".
    EXPECT_EQ(
        SaveText(),
        R"({"totalLevelCount":1,"missionNormalLevelLoop":1,"missionHardLevelLoop":1,"isInProgress":true,)"
        R"("difficulty":"normal","levelLoop":1,"levelRandom":0,"levelNumber":5,"levelType":"normal",)"
        R"("startEnemiesCount":4.0,"killedEnemiesCount":0.0})");

    // A character that arrives after the start is not followed.
    theirs.field->armyCells[30]->Setup(Squad(goblin, 0), false);
    Step();
    // Four from the start plus the two goblins of the late squad.
    ASSERT_EQ(LiveOn(enemySide), 6);
    // Every enemy is hit, latecomers included, yet the count below must stop at the 4 followed
    // since the start.
    for (Character* character : LifetimeManagement::Lifetime::GetList<Character>()->ToList())
        if (character->group == enemySide)
            character->GetAbility<HealthAbility>()->Damage(Damage{{}, {}, 1e9f});
    Step();
    EXPECT_EQ(controller_->saveData.killedEnemiesCount, 4.0f);
    Win(playerSide);
    EXPECT_FALSE(controller_->saveData.isInProgress);
    // A kill does not save by itself; the count reaches the file with the write made on the win.
    EXPECT_NE(SaveText().find(R"("killedEnemiesCount":4.0)"), std::string::npos);
}

TEST_F(LevelAnalyticsTest, ABattleWithoutEnemiesCountsOne) {
    engine::CapturingLogSink log;
    MakeController();
    LayOut(MakeSource("Arena", ArmySetupSourceKind::Arena), 0);
    // The war needs both sides; the statistics hear the start anyway.
    war->Started.Invoke(war);
    EXPECT_TRUE(log.Contains(LevelAnalyticsController::kNoEnemiesError));
    // The true count is 0; the controller logs the error and stores 1 in its place.
    EXPECT_EQ(controller_->saveData.startEnemiesCount, 1.0f);
    EXPECT_EQ(*controller_->saveData.levelType, "arena");
    // The number is the default set at every start, while the arena branch sets the loop and
    // random values to 1.
    EXPECT_EQ(controller_->saveData.levelNumber, 1);
    EXPECT_EQ(controller_->saveData.levelLoop, 1);
    EXPECT_EQ(controller_->saveData.levelRandom, 1);
}

TEST_F(LevelAnalyticsTest, TheLastMissionStepWonCompletesAPassOfItsTrack) {
    struct Case {
        int mode;
        int step;
        bool won;
        int normalLoop;
        int hardLoop;
    };
    // Each case starts with both counters at 1. Only a player win on step 9 raises one, and only
    // that of the track being played: a Hard win gives 1 and 2.
    const Case cases[] = {
        {IMissionProgress::kNormalMode, 9, true, 2, 1},
        {IMissionProgress::kHardMode, 9, true, 1, 2},
        {IMissionProgress::kNormalMode, 9, false, 1, 1},
        {IMissionProgress::kNormalMode, 8, true, 1, 1},
    };
    MakeController();
    auto* missions = engine::GameObject::Create("Missions")->AddComponent<FakeMissions>();
    missions->kind = ArmySetupSourceKind::Missions;
    LayOut(missions);
    // The missions' own result moves the step on (and wraps it) before the statistics hear the win.
    engine::Connection advance = war->Win.Add([missions](WarManager*, const CharactersGroup*) {
        // Step 9 wraps to (9 + 1) % 10 = 0. The controller credits the pass from the step it kept
        // at the start, so the result holds whichever handler runs first.
        missions->step = (missions->step + 1) % IMissionProgress::kLevelsInCycle;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " step " + std::to_string(c.step));
        // A fresh record keeps a pass completed in one case out of the next case's totals.
        controller_->saveData = LevelAnalyticsSaveData{};
        missions->mode = c.mode;
        missions->step = c.step;
        // The mode and step must be set before this event, because the controller reads them while
        // handling it.
        war->Started.Invoke(war);
        EXPECT_EQ(*controller_->saveData.levelType, "mission");
        EXPECT_EQ(controller_->saveData.levelNumber, c.step + 1);
        EXPECT_EQ(*controller_->saveData.difficulty,
                  c.mode == IMissionProgress::kHardMode ? "hard" : "normal");
        Win(c.won ? playerSide : enemySide);
        EXPECT_EQ(controller_->saveData.missionNormalLevelLoop, c.normalLoop);
        EXPECT_EQ(controller_->saveData.missionHardLevelLoop, c.hardLoop);
    }
    // The next Normal battle after a completed pass records the second pass.
    controller_->saveData = LevelAnalyticsSaveData{};
    missions->mode = IMissionProgress::kNormalMode;
    missions->step = 9;
    war->Started.Invoke(war);
    Win(playerSide);
    war->Started.Invoke(war);
    // The win on step 9 raised the Normal counter from 1 to 2 and moved the step to 0, so the next
    // start records loop 2 and number 1.
    EXPECT_EQ(controller_->saveData.levelLoop, 2);
    EXPECT_EQ(controller_->saveData.levelNumber, 1);
    // The handler holds a raw pointer to the missions, so it is cut off before the test's objects
    // are torn down.
    advance.Disconnect();
}

TEST_F(LevelAnalyticsTest, OtherSourcesAndModesKeepTheFirstStepsValues) {
    engine::CapturingLogSink log;
    MakeController();
    auto* missions = engine::GameObject::Create("Missions")->AddComponent<FakeMissions>();
    missions->kind = ArmySetupSourceKind::Missions;
    // Neither the Normal nor the Hard mode, so the controller gets no difficulty name for it.
    missions->mode = 20;
    LayOut(missions);
    war->Started.Invoke(war);
    EXPECT_EQ(*controller_->saveData.levelType, "normal");
    EXPECT_EQ(*controller_->saveData.difficulty, "normal");
    EXPECT_EQ(controller_->saveData.levelNumber, 1);
    EXPECT_EQ(controller_->saveData.levelLoop, 0);
    EXPECT_TRUE(log.Contains("Level analytics: not implemented for mission mode 20"));
    Win(playerSide);
    // With no mission kept from the start, the win raises no pass counter but still closes the
    // battle.
    EXPECT_EQ(controller_->saveData.missionNormalLevelLoop, 1);
    EXPECT_FALSE(controller_->saveData.isInProgress);
}

TEST_F(LevelAnalyticsTest, ACancelAndTheRestartFlag) {
    MakeController();
    LayOut(MakeSource("Arena", ArmySetupSourceKind::Arena));
    engine::GameObject* object = engine::GameObject::Create("PausePage");
    auto* pause = object->AddComponent<PausePage>();
    // The controller subscribes to Restarting when the page is announced to it, so the page needs
    // this step before the event is raised.
    Step();
    war->StartWar();
    pause->Restarting.Invoke(pause);
    EXPECT_TRUE(controller_->isRestart);
    war->CancelWar();
    // Restarting set the flag; the cancel clears it together with the running mark and saves the
    // record.
    EXPECT_FALSE(controller_->isRestart);
    EXPECT_FALSE(controller_->saveData.isInProgress);
    EXPECT_NE(SaveText().find(R"("isInProgress":false)"), std::string::npos);
}

}  // namespace
}  // namespace Tovarin::battlefield_test
