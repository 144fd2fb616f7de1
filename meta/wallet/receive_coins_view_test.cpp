/*
 * Checks the step formula directly, then runs whole flights in a small game with its own audio and
 * counters. Flights are measured by the pool copies in use and by the recorded play events, so no
 * test inspects a single coin. Seeding the random streams makes the bursts repeatable.
 */
#include "meta/wallet/receive_coins_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/feedback/moving_coin_particle.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "shell/audio/audio_manager.h"

namespace Tovarin {
namespace {

using LifetimeManagement::LifetimePool;

// Short frames: no coin lands while a flight is still being counted.
constexpr float kDt = 0.01f;

class ReceiveCoinsViewTest : public ::testing::Test {
  protected:
    // The lifetime types are registered before the player exists and any component is created. The
    // audio object stays inactive until its source is assigned, so the manager does not wake up
    // without one. The closing step lets the new objects start, and the clear after it removes any
    // sound recorded during setup.
    ReceiveCoinsViewTest() {
        LifetimeManagement::RegisterLifetimeTypes();
        player = std::make_unique<engine::Player>();
        engine::GameObject* audio = engine::GameObject::Create("Audio");
        audio->SetActive(false);
        auto* manager = audio->AddComponent<AudioManager>();
        auto* sfx = engine::GameObject::Create("SFX", audio)->AddComponent<engine::AudioSource>();
        sfx->set_playOnAwake(false);
        manager->sfxSource = sfx;
        audio->SetActive(true);

        view = engine::GameObject::Create("ReceiveCoinsView")->AddComponent<ReceiveCoinsView>();
        auto group = std::make_shared<AudioClipsGroup>();
        group->name = "ReceiveCoins";
        group->clips = {engine::AudioClip::Create("receive_coins", 0.3f)};
        view->recieveCoinsGroup = group;
        // Gives each coin copy a rect transform, which the flight moves in preference to the plain
        // one.
        const auto coin = [](engine::GameObject& object) {
            object.AddComponent<MovingCoinParticle>()->rectTransform = engine::RectTransform::Ensure(object);
        };
        view->softCoinTemplate = engine::Template("SoftCoin", coin);
        view->hardCoinTemplate = engine::Template("HardCoin", coin);
        view->softCoinTarget = engine::RectTransform::Ensure(*engine::GameObject::Create("SoftCounter"));
        view->hardCoinTarget = engine::RectTransform::Ensure(*engine::GameObject::Create("HardCounter"));
        player->Step(kDt);
        engine::AudioOutput::Clear();
    }
    ~ReceiveCoinsViewTest() override { player.reset(); }

    // Runs the flight through and returns how many coins it took from the pool.
    std::int64_t Flown(const engine::Template& coin) {
        // Even a capped flight lasts at most 17 frames, since each costs at least 5 coins plus
        // itself, so 30 frames finish it. At 0.01 seconds each they span 0.3 seconds, too short
        // for coins to land and drop out of the difference below.
        player->StepFrames(30, kDt);
        return LifetimePool::CopyCount(coin) - LifetimePool::WaitingCount(coin);
    }
    // Counts plays since the last clear, so a test that repeats flights must clear between them.
    static size_t Sounds() {
        return engine::AudioOutput::Of(engine::AudioEventKind::Play, "receive_coins").size();
    }

    std::unique_ptr<engine::Player> player;
    ReceiveCoinsView* view = nullptr;
};

// The pairs sit on both sides of each rounding edge: 1980 / 20 is exactly 99, while 1981 / 20 is
// 99.05 and rounds up to the cap.
TEST(ReceiveCoinsViewSteps, OneStepPerTwentyCoinsUpToAHundred) {
    const std::vector<std::pair<int, int>> cases = {
        {-5, 0}, {0, 0}, {1, 1}, {20, 1}, {21, 2}, {1000, 50}, {1980, 99}, {1981, 100}, {2147483647, 100}};
    for (const auto& [count, steps] : cases) {
        SCOPED_TRACE(count);
        EXPECT_EQ(ReceiveCoinsView::StepsFor(count), steps);
    }
}

TEST_F(ReceiveCoinsViewTest, NoCoinsFlyForNothingButTheSoundPlays) {
    for (int count : {0, -300}) {
        SCOPED_TRACE(count);
        // Without this, the second pass would also count the first pass's sound.
        engine::AudioOutput::Clear();
        view->OnReceiveSoftCoins(count, {});
        EXPECT_EQ(Flown(view->softCoinTemplate), 0);
        player->Step(kDt);
        EXPECT_EQ(Sounds(), 1u);
    }
}

TEST_F(ReceiveCoinsViewTest, LargeRewardsNeverFlyMoreThanTheCapAllows) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::SeedCosmetic(seed);
        // Both amounts give 100 steps: 1981 is the smallest that reaches the cap, and the other
        // lies far beyond it.
        view->OnReceiveSoftCoins(seed % 2 ? 1981 : 2000000000, {});
        const std::int64_t flown = Flown(view->softCoinTemplate);
        EXPECT_GE(flown, 83);  // 100 counted steps less at most 17 frames
        EXPECT_LE(flown, 113);
        player->StepFrames(100, 0.05f);  // the coins land and go back
        // An assertion that ends the test, because coins still in the air would be added to the
        // next seed's count.
        ASSERT_EQ(Flown(view->softCoinTemplate), 0);
    }
}

// The flight draws from the cosmetic stream only: the same seed flies the same coins.
TEST_F(ReceiveCoinsViewTest, ASeededFlightFliesAFixedNumberOfGemsWithoutSound) {
    // Depends on the exact sequence of draws in the flight: burst size, then spread and push for
    // each coin. Adding, dropping or reordering a draw can change this number.
    constexpr std::int64_t kSeededGems = 51;
    engine::Random::SeedCosmetic(2024);
    engine::Random::SeedGameplay(5);
    view->OnReceiveHardCoins(1000, {});
    EXPECT_EQ(Flown(view->hardCoinTemplate), kSeededGems);
    EXPECT_EQ(Flown(view->softCoinTemplate), 0);
    EXPECT_EQ(Sounds(), 0u);
    // A fresh generator with the same seed must give the same next number, which shows that the
    // flight took nothing from the gameplay stream.
    engine::Random untouched(5);
    EXPECT_EQ(engine::Random::Gameplay().NextUInt(), untouched.NextUInt());
}

}  // namespace
}  // namespace Tovarin
