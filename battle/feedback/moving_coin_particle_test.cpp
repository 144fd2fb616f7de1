/*
 * Checks the flight time, the path and the sound spacing of pooled coins. Each test gets a new
 * engine player with a silent-until-used audio source, a canvas and a coin template; Launch takes
 * a coin from the pool and Step advances the player by frames of fixed length. The frame lengths
 * are binary fractions, which lets many positions and times be compared exactly. Sounds are judged
 * by the play events that the audio output has recorded.
 */
#include "battle/feedback/moving_coin_particle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/math/random.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "frameworks/time/time_manager.h"
#include "shell/audio/audio_manager.h"

namespace Tovarin {
namespace {

using LifetimeManagement::LifetimePool;

constexpr std::uint64_t kSeed = 77;

class MovingCoinParticleTest : public ::testing::Test {
  protected:
    MovingCoinParticleTest() {
        LifetimeManagement::RegisterLifetimeTypes();
        player = std::make_unique<engine::Player>();
        // A fixed seed makes the random sound spacing the same on every run.
        engine::Random::SeedCosmetic(kSeed);

        engine::GameObject* audio = engine::GameObject::Create("Audio");
        // Held inactive until sfxSource is set, so the manager starts with its source in place.
        audio->SetActive(false);
        auto* manager = audio->AddComponent<AudioManager>();
        auto* sfx = engine::GameObject::Create("SFX", audio)->AddComponent<engine::AudioSource>();
        sfx->set_playOnAwake(false);
        manager->sfxSource = sfx;
        audio->SetActive(true);
        screen = engine::GameObject::Create("Canvas");
        screen->AddComponent<engine::Canvas>();

        auto sound = std::make_shared<AudioClipsGroup>();
        sound->name = "Coin";
        sound->clips = {engine::AudioClip::Create("coin", 0.25f)};
        coinTemplate = engine::Template("MovingCoin", [sound](engine::GameObject& object) {
            auto* coin = object.AddComponent<MovingCoinParticle>();
            coin->rectTransform = engine::RectTransform::Ensure(object);
            coin->coinSoundGroup = sound;
        });
        Step(1, 0.125f);
        // Drops whatever the setup frame recorded, so a test's sound count starts from 0.
        engine::AudioOutput::Clear();
    }
    // Ends the player while the other members still exist; left to the member order, coinTemplate
    // would be destroyed before it.
    ~MovingCoinParticleTest() override { player.reset(); }

    // The path is set after the coin has been enabled. That is early enough, because OnUpdate
    // first reads these fields in the next Step.
    MovingCoinParticle* Launch(engine::Vector3 from, engine::Vector3 to, engine::Vector3 velocity = {}) {
        auto* coin = LifetimePool::GetInstance<MovingCoinParticle>(coinTemplate, &screen->transform());
        coin->startPos = from;
        coin->target = to;
        coin->velocity = velocity;
        return coin;
    }
    void Step(int frames, float delta) { player->StepFrames(frames, delta); }
    // Counts plays since the last Clear, so a test with several flights has to compare against an
    // earlier count.
    static size_t CoinSounds() {
        return engine::AudioOutput::Of(engine::AudioEventKind::Play, "coin").size();
    }
    static bool Flying(MovingCoinParticle* coin) { return coin->gameObject().activeSelf(); }
    static engine::Vector3 Place(MovingCoinParticle* coin) {
        return coin->rectTransform->transform().position();
    }

    std::unique_ptr<engine::Player> player;
    engine::GameObject* screen = nullptr;
    engine::Template coinTemplate;
};

TEST_F(MovingCoinParticleTest, ArrivesHalfARealSecondAfterLaunchWhateverTheGameSpeed) {
    struct Case {
        std::string name;
        float timeScale;
        engine::Vector3 velocity;
        engine::Vector3 afterTwoFrames;
    };
    const engine::Vector3 from(100, 100, 0);
    const engine::Vector3 to(1100, 100, 0);
    const Case cases[] = {
        {"normal speed", 1, {}, {350, 100, 0}},  // a quarter of the way after a quarter second
        {"paused", 0, {}, {350, 100, 0}},
        {"double speed", 2, {}, {350, 100, 0}},
        // The start drifts up 10 per frame: the path bends.
        {"drifting start, paused", 0, {0, 80, 0}, {350, 107.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::setTimeScale(c.timeScale);
        size_t soundsBefore = CoinSounds();
        MovingCoinParticle* coin = Launch(from, to, c.velocity);
        Step(2, 0.125f);
        // Two frames are 0.25 s, and 0.25 squared times 4 is 0.25: x = 100 + 0.25 * 1000 = 350.
        // With drift the start has moved once, by 80 * 0.125 = 10, when the second frame blends
        // it: 0.75 * 110 + 0.25 * 100 = 107.5.
        EXPECT_EQ(Place(coin), c.afterTwoFrames);
        Step(1, 0.125f);
        ASSERT_TRUE(Flying(coin));
        // At 0.375 s progress is 0.5625, so x is 662.5 and 437.5 units are left, far outside the
        // arrival distance.
        EXPECT_GT(engine::Vector3::Distance(Place(coin), to), MovingCoinParticle::kArrivalDistance);
        Step(1, 0.125f);
        // Holds for the drifting case too, since the start has no weight left at progress 1.
        EXPECT_EQ(Place(coin), to);
        EXPECT_FALSE(Flying(coin)) << "not back in the pool";
        EXPECT_EQ(CoinSounds(), soundsBefore + 1);
        Step(4, 0.125f);  // sound spacing over
    }
    // Puts the normal speed back after the last case, which ran at 0.
    engine::Time::setTimeScale(1);
}

TEST_F(MovingCoinParticleTest, CoinsArrivingTogetherPlayOneSoundAndLaterOnesWaitForTheSpacing) {
    constexpr float dt = 0.0625f;  // 8 frames to arrive
    const engine::Vector3 to(0, 0, 0);
    std::vector<MovingCoinParticle*> together;
    // The distances differ but the arrival frame does not, as progress depends on time alone.
    for (int i = 0; i < 3; ++i) together.push_back(Launch({500, 100.0f * static_cast<float>(i), 0}, to));
    Step(1, dt);
    MovingCoinParticle* soonAfter = Launch({500, 0, 0}, to);  // arrives one frame after them
    Step(3, dt);
    MovingCoinParticle* wellAfter = Launch({500, 0, 0}, to);  // arrives four frames after them

    // Seven frames in, progress is about 0.77, so even the nearest coin is still more than 100
    // units away.
    Step(3, dt);
    EXPECT_EQ(CoinSounds(), 0u);
    engine::Random expectedDraws(0);
    // Copies the generator before the arrival frame, so the draw made there can be repeated below.
    // Taken after that frame, the copy would give the following number instead.
    expectedDraws.SetState(engine::Random::Cosmetic().state());
    Step(1, dt);
    for (MovingCoinParticle* coin : together) EXPECT_FALSE(Flying(coin));
    EXPECT_EQ(CoinSounds(), 1u);
    float arrival = static_cast<float>(engine::Time::unscaledTime());
    float spacing = MovingCoinParticle::NextPossibleSFXTime() - arrival;
    // Also shows that a single draw set the time: the other two coins found the sound blocked and
    // left it unchanged.
    EXPECT_EQ(MovingCoinParticle::NextPossibleSFXTime(),
              arrival + expectedDraws.Range(MovingCoinParticle::kMinSoundSpacing,
                                            MovingCoinParticle::kMaxSoundSpacing));
    EXPECT_GE(spacing, MovingCoinParticle::kMinSoundSpacing - 1e-6f);
    EXPECT_LE(spacing, MovingCoinParticle::kMaxSoundSpacing + 1e-6f);

    // 0.0625 s is below the smallest spacing of 0.1, so silence is certain whatever was drawn.
    Step(1, dt);
    EXPECT_FALSE(Flying(soonAfter));
    EXPECT_EQ(CoinSounds(), 1u) << "0.0625 s after the last sound";
    // Now 0.25 s have passed, more than the largest spacing of 0.2, so the sound is due whatever
    // was drawn.
    Step(3, dt);
    EXPECT_FALSE(Flying(wellAfter));
    EXPECT_EQ(CoinSounds(), 2u) << "0.25 s after the last sound";
}

}  // namespace
}  // namespace Tovarin
