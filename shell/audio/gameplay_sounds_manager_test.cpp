/*
 * Drives the coin sound with a fake wallet and counts plays of the "coins" clip in the audio
 * output log. The fixture gives the wallet 100 coins and steps a frame before it adds the
 * listener, so the listener meets a wallet that has already been announced. The tests then change
 * the balance and compare the play count and the stored mark.
 */
#include "shell/audio/gameplay_sounds_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/audio/audio_test_fixture.h"
#include "shell/audio/i_soft_coin_wallet.h"

namespace Tovarin {
namespace {

using LifetimeManagement::Lifetime;
using LifetimeManagement::LifetimeBehaviour;

// Stands in for the player's wallet: raises the change only when the value differs, as the wallet does.
class FakeWallet : public LifetimeBehaviour, public ISoftCoinWallet {
  public:
    int value = 0;
    engine::Event<int> changed;

    int SoftCoinValue() const override { return value; }
    engine::Event<int>& SoftCoinChanged() override { return changed; }

    void Set(int next) {
        if (next == value) return;
        value = next;
        changed.Invoke(next);
    }
};

class GameplaySoundsManagerTest : public Testing::AudioFixture {
  protected:
    GameplaySoundsManagerTest() {
        // Done before the first FakeWallet is created; ISoftCoinWallet itself was registered by
        // the base fixture's constructor.
        Lifetime::RegisterType<FakeWallet, LifetimeBehaviour, ISoftCoinWallet>();
        MakeAudioManager();
        wallet = engine::GameObject::Create("Team")->AddComponent<FakeWallet>();
        // Written straight to the field, so no change event is raised.
        wallet->value = 100;
        Step();  // the wallet is announced before the sounds start
        sounds = engine::GameObject::Create("GameplaySounds")->AddComponent<GameplaySoundsManager>();
        sounds->receiveCoinsSoundGroup = Testing::MakeGroup({engine::AudioClip::Create("coins", 0.25f)});
        Step();
        engine::AudioOutput::Clear();
    }

    size_t CoinSounds() const {
        return engine::AudioOutput::Of(engine::AudioEventKind::Play, "coins").size();
    }

    FakeWallet* wallet = nullptr;
    GameplaySoundsManager* sounds = nullptr;
};

TEST_F(GameplaySoundsManagerTest, OnlyARiseAboveTheHighestBalanceSeenSoundsTheCoins) {
    EXPECT_EQ(sounds->lastCoinsCount, 100);
    struct Change {
        int value;
        size_t sounds;
        int last;
    };
    // The second column is a running total. 50, 80 and 100 do not pass the mark of 100; 120 and
    // 130 each add a play and move it; -5 leaves both alone; 131 passes 130 by one.
    const std::vector<Change> changes = {{50, 0, 100},  {80, 0, 100}, {100, 0, 100}, {120, 1, 120},
                                         {130, 2, 130}, {-5, 2, 130}, {131, 3, 131}};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.value);
        wallet->Set(c.value);
        EXPECT_EQ(CoinSounds(), c.sounds);
        EXPECT_EQ(sounds->lastCoinsCount, c.last);
    }
}

TEST_F(GameplaySoundsManagerTest, ADisposedWalletIsNoLongerHeard) {
    // Releasing the wallet disposes it, which makes the manager take its handler off the event.
    wallet->Release();
    EXPECT_EQ(wallet->changed.Count(), 0u);
    // Nobody hears this change, so the mark stays at 100 until the wallet is picked again.
    wallet->Set(1000);
    EXPECT_EQ(CoinSounds(), 0u);

    wallet->Pick();  // announced again: the mark starts from the balance it has now
    EXPECT_EQ(sounds->lastCoinsCount, 1000);
    wallet->Set(1001);
    EXPECT_EQ(CoinSounds(), 1u);
}

}  // namespace
}  // namespace Tovarin
