#include "scenes/main_trophy_road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/feedback/moving_coin_particle.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/persistent_files.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/button.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/cards/cards_manager.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/trophyroad/trophy_road_button.h"
#include "meta/trophyroad/trophy_road_controller.h"
#include "meta/trophyroad/trophy_road_experience_controller.h"
#include "meta/trophyroad/trophy_road_panel.h"
#include "meta/vip/un_lock_vip.h"
#include "meta/vip/vip_subscription.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"

namespace Tovarin::Scenes {
namespace {

TrophyRoadController& Road() {
    auto* road = LifetimeManagement::Lifetime::GetCached<TrophyRoadController>();
    EXPECT_NE(road, nullptr);
    return *road;
}

int Needed(int level) {
    return Road().LevelAt(level)->neededXP;
}

TrophyRoadReward& RewardOf(int level, bool vip) {
    return *Road().LevelAt(level)->FirstReward(vip);
}

TrophyRoadButton& Button() {
    engine::Button* button = PageButton("HomePage", kTrophyRoadButton);
    EXPECT_NE(button, nullptr);
    return *button->gameObject().GetComponent<TrophyRoadButton>();
}

TrophyRoadLevelView& Row(int level) {
    auto* panel = engine::FindObjectOfType<TrophyRoadPanel>(true);
    EXPECT_NE(panel, nullptr);
    return *panel->levelViews.at(level).get();
}

bool Shown(const engine::Ref<engine::Button>& button) {
    return button && button->gameObject().activeSelf();
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::copy(
        from, to,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

TEST(MainTrophyRoadTest, ThresholdsCountWhenReachedAndVipRewardsOnlyWhileSubscribed) {
    MainGame game;
    WaitFor(game, "HomePage");
    TrophyRoadController& road = Road();
    ASSERT_GE(road.LevelCount(), 3);
    RewardOf(0, false).isClaimed = true;
    VIPSubscription* vip = VIPSubscription::Instance();
    ASSERT_NE(vip, nullptr);
    ASSERT_FALSE(vip->subscriptions.empty());

    road.saveData.xp = Needed(1) - 1;
    EXPECT_EQ(road.GetCurrentLevel(), 0);
    EXPECT_FALSE(road.HasReward());
    // Exactly at the threshold the level is current and its reward waits.
    road.saveData.xp = Needed(1);
    EXPECT_EQ(road.GetCurrentLevel(), 1);
    EXPECT_TRUE(road.HasReward());
    RewardOf(1, false).isClaimed = true;
    EXPECT_FALSE(road.HasReward());
    // The VIP lane's rewards of reached levels count only while the status is on.
    vip->subscriptions.front()->SetIsSubscribed(true);
    EXPECT_TRUE(road.HasReward());
    vip->subscriptions.front()->SetIsSubscribed(false);
    EXPECT_FALSE(road.HasReward());
}

TEST(MainTrophyRoadTest, CollectionProgressEarnsXPFromTheTables) {
    MainGame game;
    WaitFor(game, "HomePage");
    auto* experience = engine::FindObjectOfType<TrophyRoadExperienceController>(true);
    ASSERT_NE(experience, nullptr);
    ASSERT_GE(experience->xpPerTroopUpgrade.size(), 2u);
    TrophyRoadController& road = Road();

    // A level-2 troop card: the card's 5 plus the table's entry 1.
    CardsManager* cards = CardsManager::Instance();
    Squad squad = cards->GetRandomSquadFromCard(0);
    ASSERT_NE(squad.squadInfo, nullptr);
    squad.level = 2;
    engine::CapturingLogSink sink;
    int before = road.GetGainedXP();
    cards->AddSquad(squad);
    const int troopXP = 5 + experience->xpPerTroopUpgrade[1];
    EXPECT_EQ(road.GetGainedXP() - before, troopXP);
    EXPECT_TRUE(sink.Contains("Added " + std::to_string(troopXP) + "xp"));

    // A new hero hears its first upgrade and then its find: entry 0 twice and the find's 10.
    HeroesManager* heroes = HeroesManager::Instance();
    ASSERT_FALSE(heroes->notFoundHeroes.empty());
    before = road.GetGainedXP();
    // Handed the roster's own entry, which the find moves to the found list: the events still name it.
    heroes->AddOrUpgrade(heroes->notFoundHeroes.front());
    EXPECT_EQ(road.GetGainedXP() - before, 10 + 2 * experience->xpPerHeroUpgrade[0]);

    // Levels past a table read its last entry; nothing is worth less than 0 and level 0 earns nothing.
    EXPECT_EQ(experience->MergeXP(Squad(squad.squadInfo, 50)), experience->xpPerTroopUpgrade.back());
    EXPECT_EQ(experience->MergeXP(Squad(squad.squadInfo, 0)), 0);
    EXPECT_EQ(experience->HeroUpgradedXP(50), experience->xpPerHeroUpgrade.back());
    // Adding nothing still logs and saves.
    sink.Clear();
    road.AddXP(0);
    EXPECT_TRUE(sink.Contains("Added 0xp"));
}

// A claim pays at once and is saved; the window that follows pays nothing more, and a second game keeps
// both the coins and the claims. A saved index outside the road is skipped.
TEST(MainTrophyRoadTest, AClaimPaysOnceAndStaysClaimedAfterARestart) {
    engine::TempFolder kept("tovarin-road-kept");
    int coinsAfterClaim = 0;
    int xp = 0;
    {
        MainGame game;
        WaitFor(game, "HomePage");
        engine::Button* open = PageButton("HomePage", kTrophyRoadButton);
        ASSERT_NE(open, nullptr);
        open->Click();
        WaitFor(game, kTrophyRoadPage);
        TrophyRoadLevelView& first = Row(0);
        EXPECT_EQ(first.levelText->text(), "1");
        TrophyRoadRewardView& cell = *first.commonReward.get();
        ASSERT_TRUE(Shown(cell.claimButton));
        // The VIP lane needs five paid videos before its button shows.
        EXPECT_FALSE(Shown(first.vipReward->claimButton));

        BagAbility* wallet = MainGame::Wallet();
        const int before = wallet->SoftCoin.Value();
        const int pay = RewardOf(0, false).softCoins;
        ASSERT_GT(pay, 0);
        EXPECT_EQ(cell.countText->text(), "x" + std::to_string(pay));
        cell.claimButton->Click();
        EXPECT_EQ(wallet->SoftCoin.Value() - before, pay);
        EXPECT_TRUE(RewardOf(0, false).isClaimed);
        EXPECT_FALSE(Shown(cell.claimButton));
        EXPECT_TRUE(cell.claimedFlag->activeSelf());
        WaitFor(game, "NewCardsPage");
        RewardOf(0, false).Claim();
        EXPECT_EQ(wallet->SoftCoin.Value() - before, pay);

        // Level 3's common reward, claimed straight on the model.
        Road().AddXP(static_cast<unsigned int>(Needed(3)));
        RewardOf(3, false).Claim();
        EXPECT_EQ(Road().saveData.claimedRewards, (std::vector<int>{0, 3}));
        coinsAfterClaim = wallet->SoftCoin.Value();
        xp = Road().GetGainedXP();
        // The window is left open: nothing is confirmed.
        CopyFolder(game.folder.path(), kept.path());
    }

    MainGame second(false);
    CopyFolder(kept.path(), second.folder.path());
    engine::PersistentData::SetDataPath(second.folder.string());
    const std::string saved =
        engine::File::ReadAllText(SaveManager::DataFilePath("/trophyRoad.json")).value_or("");
    ASSERT_NE(saved.find("claimedRewards"), std::string::npos);
    // An index of -1 or past the road, as an older or edited file may hold.
    ASSERT_TRUE(engine::File::WriteAllText(
        SaveManager::DataFilePath("/trophyRoad.json"),
        R"({"xp":)" + std::to_string(xp) + R"(,"claimedRewards":[0,-1,3,999],"claimedVipRewards":[]})"));
    second.settings.SetInt(UnLockVip::kVipNumKey, UnLockVip::kVideosNeeded);
    engine::CapturingLogSink sink;
    second.Start();
    WaitFor(second, "HomePage");
    EXPECT_EQ(MainGame::Wallet()->SoftCoin.Value(), coinsAfterClaim);
    EXPECT_EQ(Road().saveData.claimedRewards, (std::vector<int>{0, 3}));
    EXPECT_TRUE(
        sink.Contains(engine::LogLevel::Warning, "Trophy road: the saved claim -1 names no level; skipped"));
    EXPECT_TRUE(
        sink.Contains(engine::LogLevel::Warning, "Trophy road: the saved claim 999 names no level; skipped"));
    const std::string rewritten =
        engine::File::ReadAllText(SaveManager::DataFilePath("/trophyRoad.json")).value_or("");
    EXPECT_EQ(rewritten.find("-1"), std::string::npos);
    EXPECT_TRUE(RewardOf(3, false).isClaimed);
    EXPECT_FALSE(RewardOf(3, true).isClaimed);

    PageButton("HomePage", kTrophyRoadButton)->Click();
    WaitFor(second, kTrophyRoadPage);
    TrophyRoadLevelView& row = Row(3);
    EXPECT_TRUE(row.commonReward->claimedFlag->activeSelf());
    EXPECT_FALSE(Shown(row.commonReward->claimButton));
    // With five paid videos the VIP reward of the same level is claimable.
    EXPECT_TRUE(Shown(row.vipReward->claimButton));
    // The VIP lane's cells took input once the VIP status was known.
    ASSERT_NE(row.vipReward->canvasGroup.get(), nullptr);
    EXPECT_TRUE(row.vipReward->canvasGroup->interactable);
    EXPECT_FLOAT_EQ(row.vipReward->canvasGroup->alpha(), 1.0f);
    // A cell of hero cards only reads the hero's name, a blank, "x" and the count.
    for (int level = 0; level < Road().LevelCount(); ++level) {
        const TrophyRoadReward& reward = RewardOf(level, false);
        if (reward.heroesCount <= 0 ||
            reward.softCoins + reward.hardCoins + reward.troopsChests + reward.heroChests > 0)
            continue;
        EXPECT_EQ(Row(level).commonReward->countText->text(),
                  reward.heroInfo->LocalizedName() + " x" + std::to_string(reward.heroesCount));
    }
}

// Fill samples of the button's bar while its XP animation runs.
struct Animation {
    std::vector<float> fills;
    int resets = 0;
    // The most particles in flight at once: one burst's size.
    size_t particles = 0;
};

size_t FlyingParticles() {
    size_t flying = 0;
    for (MovingCoinParticle* particle :
         Button().gameObject().GetComponentsInChildren<MovingCoinParticle>(true))
        if (particle->gameObject().activeInHierarchy()) ++flying;
    return flying;
}

Animation PlayXP(MainGame& game, unsigned int xp) {
    TrophyRoadButton& button = Button();
    button.gameObject().SetActive(false);
    Road().AddXP(xp);
    button.gameObject().SetActive(true);
    Animation seen;
    float last = button.progressBar->fillAmount();
    for (int frame = 0; frame < 600 && (frame == 0 || button.Animating()); ++frame) {
        game.Step();
        const float fill = button.progressBar->fillAmount();
        if (fill < last) ++seen.resets;
        seen.particles = std::max(seen.particles, FlyingParticles());
        seen.fills.push_back(fill);
        last = fill;
    }
    EXPECT_FALSE(button.Animating());
    return seen;
}

// The button as shown at `xp`: the animation starts from there.
void ShowAt(int xp) {
    Road().saveData.xp = xp;
    TrophyRoadButton& button = Button();
    button.lastXP = xp;
    button.lastLevel = Road().GetCurrentLevel();
    button.levelText->set_text(std::to_string(button.lastLevel + 1));
    if (auto fill = TrophyRoadButton::LevelFill(Road(), button.lastLevel, xp))
        button.progressBar->set_fillAmount(*fill);
}

TEST(MainTrophyRoadTest, TheButtonShowsXPGainedSinceItWasLastSeen) {
    MainGame game;
    WaitFor(game, "HomePage");
    TrophyRoadButton& button = Button();
    ASSERT_GE(Road().LevelCount(), 6);
    const int count = Road().LevelCount();
    EXPECT_EQ(button.levelText->text(), "1");
    // A new game's level 0 reward waits.
    EXPECT_TRUE(button.hasRewardObject->activeSelf());
    // Whatever the new game's start showed has flown.
    for (int frame = 0; frame < 600 && (button.Animating() || FlyingParticles() > 0); ++frame) game.Step();

    // 30 XP within one level: one burst, then the bar glides up to the new share.
    ShowAt(Needed(2));
    ASSERT_LT(Needed(2) + 30, Needed(3));
    Animation glide = PlayXP(game, 30);
    EXPECT_GE(glide.particles, 5u);
    EXPECT_LE(glide.particles, 14u);
    for (size_t i = 1; i < glide.fills.size(); ++i) EXPECT_GE(glide.fills[i], glide.fills[i - 1]);
    EXPECT_EQ(glide.resets, 0);
    EXPECT_EQ(button.levelText->text(), "3");
    EXPECT_FLOAT_EQ(button.progressBar->fillAmount(),
                    *TrophyRoadButton::LevelFill(Road(), 2, Road().GetGainedXP()));

    // Two levels at once: the bar fills and starts over twice, the number advancing each time.
    ShowAt(Needed(2));
    Animation climb = PlayXP(game, static_cast<unsigned int>(Needed(4) - Needed(2) + 1));
    EXPECT_EQ(climb.resets, 2);
    EXPECT_EQ(button.levelText->text(), "5");
    EXPECT_EQ(button.lastLevel, 4);
    EXPECT_FLOAT_EQ(button.progressBar->fillAmount(),
                    *TrophyRoadButton::LevelFill(Road(), 4, Road().GetGainedXP()));

    // Into the last level: the number advances and the bar, full, is left as it is from then on.
    ShowAt(Needed(count - 2));
    PlayXP(game, static_cast<unsigned int>(Needed(count - 1) - Needed(count - 2)));
    EXPECT_EQ(button.levelText->text(), std::to_string(count));
    const float full = button.progressBar->fillAmount();
    Animation past = PlayXP(game, 500);
    EXPECT_EQ(past.resets, 0);
    EXPECT_EQ(button.levelText->text(), std::to_string(count));
    EXPECT_FLOAT_EQ(button.progressBar->fillAmount(), full);
}

}  // namespace
}  // namespace Tovarin::Scenes
