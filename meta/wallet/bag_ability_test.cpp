/*
 * Runs the wallet against a main save file and checks what it loads, repairs, writes and
 * announces. The usual course is to write a save, build the wallet with MakeWallet, change it and
 * compare the file, the recorded box calls and the counter texts. MakeWallet and DestroyWallet
 * bracket one life of the wallet, so calling them in turn stands for a restart. The bag, box and
 * flag objects used by the tests come from the shared fixture.
 */
#include "meta/wallet/bag_ability.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/text/composite_format.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/wallet/wallet_test_fixture.h"
#include "shell/audio/i_soft_coin_wallet.h"

namespace Tovarin::wallet_test {
namespace {

constexpr const char* kMain = SaveManager::kMainFile;
using Counters = std::vector<std::pair<CurrencyType, std::string>>;
using Calls = std::vector<std::string>;

// Several tests fill this by position, as in {1500, 37, 2, {...}, 1, 0, 4, 6, true}, so the order
// of the fields is part of its use: swapping two of the same type would change those tests without
// a compile error. The defaults hold no hero box, unlike a new game, which starts with one.
struct MainValues {
    int softCoin = 1000, hardCoin = 50, doubleCoin = 0;
    engine::Vector3 flag;
    int simpleBoxCount = 0, heroBoxCount = 0, currentLevel = 0, cardsBoughtCount = 0;
    bool firstPurchase = false;
};

// Builds the expected file with the same data type and serializer as the save itself, so a test
// can compare whole texts and notice a change in any field. Every member of MainValues has to be
// copied here, or the comparison would expect that field's default.
std::string MainJson(const MainValues& v) {
    SaveManager::MainData data;
    data.softCoin = v.softCoin;
    data.hardCoin = v.hardCoin;
    data.doubleCoin = v.doubleCoin;
    data.flagPosition = v.flag;
    data.simpleBoxCount = v.simpleBoxCount;
    data.heroBoxCount = v.heroBoxCount;
    data.currentLevel = v.currentLevel;
    data.cardsBoughtCount = v.cardsBoughtCount;
    data.firstPurchase = v.firstPurchase;
    return engine::ToJson(data);
}

using BagAbilityTest = WalletFixture;

TEST_F(BagAbilityTest, ConstructionTakesEveryValueFromTheMainSaveAndWritesNothing) {
    MainValues saved{1500, 37, 2, {1.5f, 0.0f, -2.0f}, 1, 0, 4, 6, true};
    const std::string text = MainJson(saved);
    // The text is kept to compare the file after construction and again after three frames:
    // loading alone must not rewrite it.
    WriteFile(kMain, text);
    MakeWallet();

    EXPECT_EQ(bag->SoftCoin.Value(), 1500);
    EXPECT_EQ(bag->HardCoin.Value(), 37);
    EXPECT_EQ(bag->DoubleCoin(), 2);
    EXPECT_EQ(bag->SimpleBoxCount(), 1);
    EXPECT_EQ(bag->HeroBoxCount(), 0);
    EXPECT_EQ(bag->CurrentLevel(), 4);
    EXPECT_TRUE(bag->FirstPurchase());
    EXPECT_EQ(cards->boughtCardCount, 6);
    EXPECT_EQ(flag->position, saved.flag);
    EXPECT_EQ(bag->FlagPosition(), saved.flag);
    // A stock of 1 shows its button with the count, and a stock of 0 hides it. Each box is called
    // exactly once during construction.
    EXPECT_EQ(simpleBox->calls, Calls{"Show 1"});
    EXPECT_EQ(heroBox->calls, Calls{"Hide"});
    // The soft counter is filled before the hard one. From 1000 on the text is in thousands, so
    // 1500 reads "1.50 k", while a small amount such as 37 keeps a trailing space.
    EXPECT_EQ(counters, (Counters{{CurrencyType::Soft, "1.50 k"}, {CurrencyType::Hard, "37 "}}));
    EXPECT_EQ(ReadFile(kMain), text);

    // The campaign's stages are filled at the end of the first frame, once.
    EXPECT_EQ(stageUpdates, 0);
    // Three frames are run so that a repeated call would leave a second entry in the list.
    Step(3);
    EXPECT_EQ(stageUpdateFrames, std::vector<long>{0});
    EXPECT_EQ(ReadFile(kMain), text);
}

// In the first row stocks of -2 and 3 with -5 cards load as 0, 3 and 0, so the troop button is
// hidden and the hero button shows 3. The second row swaps the sides, which shows that one bad
// number does not disturb its neighbours.
TEST_F(BagAbilityTest, NegativeSavedCountsReadAsZeroAndAreStoredSoOnTheNextSave) {
    struct Case {
        int simple, hero, cardsBought;
        int expectedSimple, expectedHero, expectedCards;
        Calls simpleCalls, heroCalls;
    };
    const std::vector<Case> cases = {
        {-2, 3, -5, 0, 3, 0, {"Hide"}, {"Show 3"}},
        {4, -1, 9, 4, 0, 9, {"Show 4"}, {"Hide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.simple << " " << c.hero << " " << c.cardsBought);
        MainValues saved;
        saved.simpleBoxCount = c.simple;
        saved.heroBoxCount = c.hero;
        saved.cardsBoughtCount = c.cardsBought;
        WriteFile(kMain, MainJson(saved));
        MakeWallet();
        EXPECT_EQ(bag->SimpleBoxCount(), c.expectedSimple);
        EXPECT_EQ(bag->HeroBoxCount(), c.expectedHero);
        EXPECT_EQ(cards->boughtCardCount, c.expectedCards);
        EXPECT_EQ(simpleBox->calls, c.simpleCalls);
        EXPECT_EQ(heroBox->calls, c.heroCalls);

        // The operator changes the currency in place, here from 1000 to 1001, so its result can be
        // ignored. Any change rewrites the whole file, and that carries the repaired counts to
        // disk along with the coins.
        bag->SoftCoin + 1;
        MainValues expected = saved;
        expected.softCoin = 1001;
        expected.simpleBoxCount = c.expectedSimple;
        expected.heroBoxCount = c.expectedHero;
        expected.cardsBoughtCount = c.expectedCards;
        EXPECT_EQ(ReadFile(kMain), MainJson(expected));
        DestroyWallet();
    }
}

// Each number the wallet cannot use is set to the nearest usable one, and the log names file and field.
TEST_F(BagAbilityTest, EveryUnusableNumberOfTheMainSaveIsRepairedAndLogged) {
    // One row spoils a single field of an otherwise valid save. After loading, read fetches the
    // value the wallet or the card manager ended up with, kept is what it must be, and line is the
    // one warning expected.
    struct Case {
        std::function<void(MainValues&)> spoil;
        std::function<int(const BagAbility&, const CardsManager&)> read;
        int kept;
        std::string line;
    };
    // Infinity stands for a coordinate that is not a finite number. Only the y part is replaced:
    // {2, inf, -1} loads as {2, 0, -1}. The expected line formats the value with the engine's own
    // formatter, so its spelling matches the log.
    const float huge = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {[](MainValues& v) { v.softCoin = -40; }, [](auto& b, auto&) { return b.SoftCoin.Value(); }, 0,
         "main.json: softCoin -40 out of range, set to 0"},
        {[](MainValues& v) { v.hardCoin = -1; }, [](auto& b, auto&) { return b.HardCoin.Value(); }, 0,
         "main.json: hardCoin -1 out of range, set to 0"},
        {[](MainValues& v) { v.doubleCoin = -7; }, [](auto& b, auto&) { return b.DoubleCoin(); }, 0,
         "main.json: doubleCoin -7 out of range, set to 0"},
        {[](MainValues& v) { v.simpleBoxCount = -2; }, [](auto& b, auto&) { return b.SimpleBoxCount(); }, 0,
         "main.json: simpleBoxCount -2 out of range, set to 0"},
        {[](MainValues& v) { v.heroBoxCount = -9; }, [](auto& b, auto&) { return b.HeroBoxCount(); }, 0,
         "main.json: heroBoxCount -9 out of range, set to 0"},
        {[](MainValues& v) { v.cardsBoughtCount = -5; }, [](auto&, auto& c) { return c.boughtCardCount; }, 0,
         "main.json: cardsBoughtCount -5 out of range, set to 0"},
        {[](MainValues& v) { v.currentLevel = -3; }, [](auto& b, auto&) { return b.CurrentLevel(); }, 0,
         "main.json: currentLevel -3 out of range, set to 0"},
        {[huge](MainValues& v) {
             v.flag = {2.0f, huge, -1.0f};
         },
         [](auto& b, auto&) {
             return b.FlagPosition() == engine::Vector3{2.0f, 0.0f, -1.0f} ? 1 : 0;
         },
         1, "main.json: flagPosition.y " + engine::Format("{0}", huge) + " out of range, set to 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        MainValues saved;
        c.spoil(saved);
        WriteFile(kMain, MainJson(saved));
        // Has to exist before the wallet, because the repairs are logged while the wallet is being
        // constructed.
        engine::CapturingLogSink sink;
        MakeWallet();
        EXPECT_EQ(c.read(*bag, *cards), c.kept);
        // Comparing the complete list also proves that the untouched fields caused no warning.
        EXPECT_EQ(sink.Texts(engine::LogLevel::Warning), std::vector<std::string>{c.line});
        DestroyWallet();
    }

    // A save the wallet wrote itself is read without a word.
    WriteFile(kMain, MainJson(MainValues{1500, 37, 2, {1.5f, 0.0f, -2.0f}, 1, 0, 4, 6, true}));
    engine::CapturingLogSink sink;
    MakeWallet();
    EXPECT_EQ(sink.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(BagAbilityTest, OnlyARealChangeWritesTheSaveOrRaisesAnything) {
    MakeWallet();  // the new-game default: 1000 coins, 50 gems, one hero box
    int boxEvents = 0;
    bag->SimpleBoxAdded.Add([&](BagAbility*) { ++boxEvents; });
    bag->HeroBoxAdded.Add([&](BagAbility*) { ++boxEvents; });
    int currencyEvents = 0;
    bag->SoftCoin.Changed.Add([&](Currency*) { ++currencyEvents; });
    bag->HardCoin.Changed.Add([&](Currency*) { ++currencyEvents; });
    // Construction has already filled the counters, so the size is remembered and later compared,
    // to show that no further text arrived.
    const size_t counterTexts = counters.size();
    simpleBox->calls.clear();
    heroBox->calls.clear();

    // Each action ends at the value already held. Spending 0 succeeds without a change, spending
    // 51 of 50 gems is refused and takes nothing, and a hero stock of 1 is what a new game starts
    // with.
    const std::vector<std::function<void(BagAbility&)>> unchanged = {
        [](BagAbility& b) { b.SoftCoin.SetValue(1000); },
        [](BagAbility& b) { b.HardCoin.SetValue(50); },
        [](BagAbility& b) { b.SoftCoin + 0; },
        [](BagAbility& b) { EXPECT_TRUE(b.HardCoin.Spend(0)); },
        [](BagAbility& b) { EXPECT_FALSE(b.HardCoin.Spend(51)); },
        [](BagAbility& b) { b.SetCurrentLevel(0); },
        [](BagAbility& b) { b.SetDoubleCoin(0); },
        [](BagAbility& b) { b.SetFirstPurchase(false); },
        [](BagAbility& b) { b.SetSimpleBoxCount(-4); },  // stored as 0, which it is already
        [](BagAbility& b) { b.SetHeroBoxCount(1); },
    };
    for (size_t i = 0; i < unchanged.size(); ++i) {
        SCOPED_TRACE(i);
        unchanged[i](*bag);
        // Building the wallet wrote no file, so the mere existence of one would reveal a needless
        // save.
        EXPECT_FALSE(Exists(kMain));
    }
    EXPECT_EQ(boxEvents + currencyEvents, 0);
    EXPECT_EQ(counters.size(), counterTexts);
    EXPECT_TRUE(simpleBox->calls.empty());
    EXPECT_TRUE(heroBox->calls.empty());

    struct Change {
        std::function<void(BagAbility&)> apply;
        std::string written;
    };
    // The rows act on the same wallet one after another, starting from the new-game values: 1000 +
    // 250 gives 1250 coins, and spending all 50 gems leaves 0.
    const std::vector<Change> changes = {
        {[](BagAbility& b) { b.SoftCoin + 250; }, R"("softCoin":1250)"},
        {[](BagAbility& b) { EXPECT_TRUE(b.HardCoin.Spend(50)); }, R"("hardCoin":0)"},
        {[](BagAbility& b) { b.SetCurrentLevel(3); }, R"("currentLevel":3)"},
        {[](BagAbility& b) { b.SetDoubleCoin(2); }, R"("doubleCoin":2)"},
        {[](BagAbility& b) { b.SetFirstPurchase(true); }, R"("firstPurchase":true)"},
        {[](BagAbility& b) { b.SetSimpleBoxCount(2); }, R"("simpleBoxCount":2)"},
        {[](BagAbility& b) { b.SetHeroBoxCount(0); }, R"("heroBoxCount":0)"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.written);
        // With the earlier file removed, the fragment can only come from a save made by this row.
        if (Exists(kMain)) Delete(kMain);
        c.apply(*bag);
        EXPECT_NE(ReadFile(kMain).find(c.written), std::string::npos) << ReadFile(kMain);
    }
}

TEST_F(BagAbilityTest, OpeningABoxTakesOneFromItsStock) {
    MainValues saved;
    saved.simpleBoxCount = 1;
    saved.heroBoxCount = 2;
    WriteFile(kMain, MainJson(saved));
    MakeWallet();
    int boxEvents = 0;
    bag->SimpleBoxAdded.Add([&](BagAbility*) { ++boxEvents; });
    bag->HeroBoxAdded.Add([&](BagAbility*) { ++boxEvents; });
    simpleBox->calls.clear();
    heroBox->calls.clear();

    // Invoking onOpen plays the part of the player opening the box. The troop stock goes from 1 to
    // 0 and hides its button; the hero stock goes from 2 to 1 and shows the new count.
    simpleBox->onOpen.Invoke();
    EXPECT_EQ(bag->SimpleBoxCount(), 0);
    EXPECT_EQ(simpleBox->calls, Calls{"Hide"});
    EXPECT_NE(ReadFile(kMain).find(R"("simpleBoxCount":0,"heroBoxCount":2)"), std::string::npos);

    heroBox->onOpen.Invoke();
    EXPECT_EQ(bag->HeroBoxCount(), 1);
    EXPECT_EQ(heroBox->calls, Calls{"Show 1"});
    EXPECT_NE(ReadFile(kMain).find(R"("simpleBoxCount":0,"heroBoxCount":1)"), std::string::npos);
    // Taking a box away is not growth, so neither added event may be raised, although both stocks
    // changed and were saved.
    EXPECT_EQ(boxEvents, 0);
}

TEST_F(BagAbilityTest, GrowingAStockShowsTheCountAndRaisesItsEventOnce) {
    MakeWallet();
    // Describes one box kind, so that the same steps run for both. It holds references to the
    // wallet's own events, so the table must be built after MakeWallet and used while that wallet
    // lives.
    struct Kind {
        const char* name;
        FakeLootBox* box;
        std::function<void(int)> set;
        std::function<int()> get;
        engine::Event<BagAbility*>& added;
        engine::Event<BagAbility*>& other;
    };
    const std::vector<Kind> kinds = {
        {"troop", simpleBox, [this](int n) { bag->SetSimpleBoxCount(n); },
         [this] { return bag->SimpleBoxCount(); }, bag->SimpleBoxAdded, bag->HeroBoxAdded},
        {"hero", heroBox, [this](int n) { bag->SetHeroBoxCount(n); }, [this] { return bag->HeroBoxCount(); },
         bag->HeroBoxAdded, bag->SimpleBoxAdded},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        k.box->calls.clear();
        std::vector<BagAbility*> raised;
        int otherRaised = 0;
        engine::Connection a = k.added.Add([&](BagAbility* b) { raised.push_back(b); });
        engine::Connection o = k.other.Add([&](BagAbility*) { ++otherRaised; });

        // The troop stock grows from 0 and the hero stock from the new game's 1. Adding several
        // boxes in one call still raises the event once.
        k.set(3);
        EXPECT_EQ(k.get(), 3);
        EXPECT_EQ(k.box->calls, Calls{"Show 3"});
        EXPECT_EQ(raised, std::vector<BagAbility*>{bag});

        k.set(2);  // shrinking raises nothing
        k.set(-1);
        EXPECT_EQ(k.get(), 0);
        EXPECT_EQ(k.box->calls, (Calls{"Show 3", "Show 2", "Hide"}));
        EXPECT_EQ(raised.size(), 1u);
        EXPECT_EQ(otherRaised, 0);
        // The handlers refer to variables of this round, and the next round raises the same two
        // events with their roles exchanged. They must be disconnected before those variables go
        // out of scope.
        a.Disconnect();
        o.Disconnect();
    }
}

TEST_F(BagAbilityTest, ARestartRestoresEveryFieldOfTheMainSave) {
    MakeWallet();
    const engine::Vector3 moved{2.0f, 0.0f, -3.5f};
    // The card count and the flag position are held outside the wallet, so they are set on their
    // own objects and written by the explicit save below. The wallet's later saves must carry them
    // along.
    cards->boughtCardCount = 11;
    flag->position = moved;
    SaveManager::SaveMainData(*bag);  // as the flag does after the player moved it
    bag->SoftCoin + 4321;
    bag->HardCoin - 20;
    bag->SetDoubleCoin(3);
    bag->SetSimpleBoxCount(2);
    bag->SetHeroBoxCount(5);
    bag->SetCurrentLevel(7);
    bag->SetFirstPurchase(true);
    const std::string written = ReadFile(kMain);
    // The expected amounts follow from the new game: 1000 + 4321 = 5321 coins and 50 - 20 = 30
    // gems. Comparing the whole text also covers the flag and the cards.
    EXPECT_EQ(written, MainJson({5321, 30, 3, moved, 2, 5, 7, 11, true}));
    DestroyWallet();

    // Cleared so that the 11 found after the restart can only have come from the file.
    cards->boughtCardCount = 0;
    counters.clear();
    MakeWallet();
    EXPECT_EQ(bag->SoftCoin.Value(), 5321);
    EXPECT_EQ(bag->HardCoin.Value(), 30);
    EXPECT_EQ(bag->DoubleCoin(), 3);
    EXPECT_EQ(bag->SimpleBoxCount(), 2);
    EXPECT_EQ(bag->HeroBoxCount(), 5);
    EXPECT_EQ(bag->CurrentLevel(), 7);
    EXPECT_TRUE(bag->FirstPurchase());
    EXPECT_EQ(cards->boughtCardCount, 11);
    EXPECT_EQ(flag->position, moved);
    EXPECT_EQ(simpleBox->calls, Calls{"Show 2"});
    EXPECT_EQ(heroBox->calls, Calls{"Show 5"});
    EXPECT_EQ(counters, (Counters{{CurrencyType::Soft, "5.32 k"}, {CurrencyType::Hard, "30 "}}));
    // Restoring the values must not count as changing them, so the file is still the one written
    // before the restart.
    EXPECT_EQ(ReadFile(kMain), written);
}

TEST_F(BagAbilityTest, TheWalletIsTheSoftCoinWalletTheCoinSoundHears) {
    MakeWallet();
    Step();  // the team unit initializes and announces its abilities
    // Looks the wallet up by interface, the way a listener without knowledge of BagAbility would,
    // and expects the very same object.
    ISoftCoinWallet* announced = LifetimeManagement::Lifetime::GetCached<ISoftCoinWallet>();
    ASSERT_EQ(announced, static_cast<ISoftCoinWallet*>(bag));
    std::vector<int> heard;
    announced->SoftCoinChanged().Add([&](int value) { heard.push_back(value); });
    counters.clear();

    // Of these four steps two change the soft coins: 1000 + 5 gives 1005, and spending 1000 leaves
    // 5. Setting 1005 again is silent, and the gems, 50 + 2000 = 2050, reach their own counter but
    // not the soft-coin event. The counter shows 1005 as "1.00 k", while listeners receive the
    // exact number.
    bag->SoftCoin + 5;
    bag->SoftCoin.SetValue(1005);
    bag->HardCoin + 2000;
    bag->SoftCoin.Spend(1000);
    EXPECT_EQ(heard, (std::vector<int>{1005, 5}));
    EXPECT_EQ(announced->SoftCoinValue(), 5);
    EXPECT_EQ(counters, (Counters{{CurrencyType::Soft, "1.00 k"},
                                  {CurrencyType::Hard, "2.05 k"},
                                  {CurrencyType::Soft, "5 "}}));
}

}  // namespace
}  // namespace Tovarin::wallet_test
