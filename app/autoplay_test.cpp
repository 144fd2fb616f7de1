#include "app/autoplay.h"
#include "app/testing/autoplay_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "engine/android/toast.h"
#include "engine/core/log.h"
#include "engine/storage/settings_store.h"
#include "meta/cards/cards_manager.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/vip/vip_subscription.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "scenes/main_publisher.h"
#include "scenes/testing/main_game.h"
#include "shell/save/save_manager.h"

namespace Tovarin {
namespace {

std::string ArmyWithOneArcher() {
    std::string squads = R"({"name":"Archer","level":2})";
    for (int cell = 1; cell < SaveManager::kArmyCellCount; ++cell) squads += R"(,{"name":"","level":-1})";
    return R"({"squads":[)" + squads + R"(],"foundSquads":[{"name":"Archer","level":0}]})";
}

// The summary lists what is on disk. Here the army of an earlier run is there, and every army save of this
// run fails (a folder sits where the new file is written first), so the summary must show that older army,
// say that its save failed, count the failures and end the run with code 4.
TEST(AutoplaySummary, AnArmyWhoseSaveFailedIsNotClaimedAsSaved) {
    Scenes::MainGame game(false);
    game.folder.Write("army.json", ArmyWithOneArcher());
    game.folder.Write("army.json.tmp/kept", "");
    game.Start();

    engine::CapturingLogSink sink;
    std::ostringstream out;
    Autoplay::Options options;
    options.battles = 1;
    options.frameTime = Scenes::MainGame::kFrame;
    EXPECT_EQ(Autoplay(*game.player, options, out).Run(), 4);

    const std::string text = out.str();
    const size_t summary = text.find("\nPlayed 1 battle: ");
    ASSERT_NE(summary, std::string::npos) << text;
    EXPECT_NE(text.find("; saves failed: ", summary), std::string::npos) << text;
    EXPECT_NE(
        text.find(
            "\nSaved army (its last save failed, this is the one before): cell 0 Archer level 3; 0 squads "),
        std::string::npos)
        << text;
    const std::string warning = "Saving '" + game.folder.string() + "/army.json' failed 2 times; ";
    bool warned = false;
    for (const std::string& line : sink.Texts(engine::LogLevel::Warning)) warned |= line.starts_with(warning);
    EXPECT_TRUE(warned);
}

// On a new game the autoplay opens the hero box the game starts with, and in the battle its hero casts by the
// hero button (auto-cast stays off) and the flag is placed by a tap on the field; the battle line says so.
TEST(AutoplayHeroes, TheFoundHeroCastsByItsButtonAndTheFlagIsPlacedByATap) {
    Scenes::MainGame game;
    // The box timer runs on the clock's time, which the test gives instead of the time service.
    Scenes::HoldCloudClock(game, AutoplayTestDay());
    const AutoplayRun run = PlayBattles(game, 1);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<Autoplay::BattleRecord>& records = run.records;

    const std::string& text = run.out;
    const std::string opened = "Opened the hero box: found ";
    const size_t at = text.find(opened);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string hero = text.substr(at + opened.size(), text.find('\n', at) - at - opened.size());
    ASSERT_EQ(records.size(), 1u);
    const Autoplay::BattleRecord& battle = records.front();
    ASSERT_FALSE(battle.heroCasts.empty()) << text;
    EXPECT_EQ(battle.heroCasts.front().first, hero) << "the player's hero comes first";
    EXPECT_GT(battle.heroCasts.front().second, 0) << text;
    EXPECT_TRUE(battle.flagMoved) << text;
    EXPECT_NE(text.find("; hero casts: " + hero + " " + std::to_string(battle.heroCasts.front().second)),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("; flag placed, "), std::string::npos) << text;
    // With the battle's pay (and the mine's) it buys a bundle it can afford from the shop page.
    const size_t shop = text.find("\nBought ");
    EXPECT_NE(text.find(" from the shop for ", shop), std::string::npos) << text;
    EXPECT_EQ(engine::SettingsStore::Current().GetInt("AutoUseAbility", 0), 0) << "auto-cast was not used";
}

// A war may outlast the cap on a page standing still; taps on the battle buttons late in a long war do not
// count as the fight page standing still.
TEST(AutoplayCaps, AWarLongerThanThePageCapEndsWithoutAStall) {
    Scenes::MainGame game;
    Scenes::HoldCloudClock(game, AutoplayTestDay());
    constexpr double kPageCap = 3;
    const AutoplayRun run =
        PlayBattles(game, 1, [](Autoplay::Options& options) { options.pageCapSeconds = kPageCap; });
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_EQ(run.records.size(), 1u);
    EXPECT_GT(run.records.front().gameSeconds, kPageCap) << run.out;
    EXPECT_FALSE(run.records.front().heroCasts.empty()) << run.out;
}

// Without the coins for a card the autoplay presses the card button anyway; the shortage popup offers a
// video, which it watches through the stand-in, and the card is then bought with the coins it paid. Without
// an SDK the popup's request shows nothing: it is closed again and the battle goes on.
TEST(AutoplayVideos, TheShortagePopupsVideoIsWatchedAndCounted) {
    struct Case {
        const char* sdk;
        int watched;
    } cases[] = {{"stand-in", 1}, {"none", 0}};
    for (const Case& c : cases) {
        Scenes::MainGame game(false);
        game.settings.SetString(Scenes::kPublisherSdkSetting, c.sdk);
        game.Start();
        Scenes::MainGame::Wallet()->SoftCoin.SetValue(0);
        const int bought = CardsManager::Instance()->boughtCardCount;
        std::ostringstream out;
        Autoplay::Options options;
        options.battles = 1;
        options.frameTime = Scenes::MainGame::kFrame;
        ASSERT_EQ(Autoplay(*game.player, options, out).Run(), 0) << c.sdk << "\n" << out.str();

        const std::string text = out.str();
        EXPECT_NE(text.find("; rewarded videos watched: " + std::to_string(c.watched)), std::string::npos)
            << c.sdk << "\n"
            << text;
        EXPECT_EQ(CardsManager::Instance()->boughtCardCount, bought + c.watched) << c.sdk << "\n" << text;
        if (c.watched > 0)
            EXPECT_NE(text.find("Bought a card for "), std::string::npos) << text;
        else
            EXPECT_FALSE(engine::android::Toast::Shown().empty()) << "the request was not made";
    }
}

// A purchase that fills the lucky meter opens lucky time; the autoplay takes the free card and goes on.
TEST(AutoplayCards, ACardBoughtThroughTheShopWindowOpensLuckyTimeAndTheFreeCardIsTaken) {
    Scenes::MainGame game(false);
    engine::SettingsStore::Current().SetInt(CardsManager::kLuckyTimePercentKey, CardsManager::kLuckyFull - 1);
    game.Start();
    const AutoplayRun run = PlayBattles(game, 1);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& text = run.out;
    const size_t bought = text.find("Bought a card for 300 coins: ");
    ASSERT_NE(bought, std::string::npos) << text;
    EXPECT_NE(text.find("Lucky time: took the free card", bought), std::string::npos) << text;
    EXPECT_EQ(CardsManager::Instance()->luckyTimeFills, 1);
}

// A due troop box on the home page is opened before the battle, and the run says what it gave.
TEST(AutoplayBoxes, ADueTroopBoxIsOpenedOnTheHomePage) {
    Scenes::MainGame game;
    Scenes::HoldCloudClock(game, AutoplayTestDay());
    BagAbility* wallet = Scenes::MainGame::Wallet();
    ASSERT_NE(wallet, nullptr);
    wallet->SetSimpleBoxCount(1);
    const AutoplayRun run = PlayBattles(game, 1);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& text = run.out;
    EXPECT_NE(text.find("Opened the troop box: "), std::string::npos) << text;
    EXPECT_LT(text.find("Opened the troop box: "), text.find("Battle 1: ")) << text;
    // What is left is what the trophy road paid after the battle.
    int roadBoxes = 0;
    const std::regex paid(R"(Trophy road: claimed [^\n]*?(\d+) troop boxes)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), paid); it != std::sregex_iterator(); ++it)
        roadBoxes += std::stoi((*it)[1].str());
    EXPECT_EQ(wallet->SimpleBoxCount(), roadBoxes) << text;
}

// A VIP player's daily bonus waits on the home page: the run claims it before the battle, once.
TEST(AutoplayVip, AWaitingVipBonusIsClaimedOnce) {
    Scenes::MainGame game;
    Scenes::HoldCloudClock(game, AutoplayTestDay());
    VIPSubscription* vip = VIPSubscription::Instance();
    ASSERT_NE(vip, nullptr);
    ASSERT_FALSE(vip->subscriptions.empty());
    vip->subscriptions.front()->SetIsSubscribed(true);
    const AutoplayRun run = PlayBattles(game, 1);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& text = run.out;
    const size_t claimed = text.find("VIP bonus: claimed");
    ASSERT_NE(claimed, std::string::npos) << text;
    EXPECT_EQ(text.find("VIP bonus: claimed", claimed + 1), std::string::npos) << text;
    EXPECT_LT(claimed, text.find("Battle 1: ")) << text;
}

// On a new install the run goes through the tutorial's first steps like a player and prints each one: the
// first launch on the battle setup with the card button hidden, the card button pressed where it points at
// the second level, the flag set where it points at the third.
TEST(AutoplayTutorial, ANewGameFollowsTheFirstTutorialStepsAndPrintsThem) {
    Scenes::MainGame game(true, Scenes::MainGame::Tutorial::New);
    Scenes::HoldCloudClock(game, AutoplayTestDay());
    const AutoplayRun run = PlayBattles(game, 3);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& text = run.out;
    size_t at = 0;
    for (const char* line : {"Tutorial: the first launch went straight to the battle setup",
                             "Tutorial: the card button is hidden at the first level", "Battle 1: level 1",
                             "Tutorial: pressed the card button it pointed at", "Battle 2: level 2",
                             "Tutorial: the fight shows where to tap for the rally flag",
                             "Tutorial: the rally flag was set where it pointed", "Battle 3: level 3"}) {
        SCOPED_TRACE(line);
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << text;
    }
    EXPECT_EQ(engine::SettingsStore::Current().GetInt("Tutorial_Started", 0), 1);
    EXPECT_EQ(engine::SettingsStore::Current().GetInt("FirstRunTutorial/isFirstRun", 1), 0);
    EXPECT_EQ(engine::SettingsStore::Current().GetInt("CardsTutorial_Acted", 0), 1);
}

}  // namespace
}  // namespace Tovarin

namespace Tovarin {
namespace {

// A found hero with the card for its next level is upgraded through the collection after the battle, the
// first upgrade for nothing, and the run says so.
TEST(AutoplayHeroUpgrades, AHeroWithItsCardIsUpgradedThroughTheCollection) {
    Scenes::MainGame game;
    HeroesManager* roster = HeroesManager::Instance();
    ASSERT_NE(roster, nullptr);
    ArmyManager* army = ArmyManager::Instance();
    SquadInfoPtr wizard = army->GetHeroInfoByName("Wizard");
    roster->SetFound(wizard);
    roster->SetLevelProgress(wizard, 1);
    const AutoplayRun run = PlayBattles(game, 1);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& text = run.out;
    const size_t upgrade = text.find("Upgraded the hero Wizard to level 2 for 0 coins");
    EXPECT_NE(upgrade, std::string::npos) << text;
    EXPECT_LT(text.find("Battle 1: "), upgrade) << text;
    EXPECT_EQ(roster->GetLevel(wizard), 2);
}

}  // namespace
}  // namespace Tovarin
