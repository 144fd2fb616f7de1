/*
 * Drives a parent and a child system through a Player in fixed steps and checks their states and
 * recorded events. Because a step is a power of two, times add up without rounding and can be
 * compared exactly.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/time/player.h"

namespace engine {
namespace {

constexpr float kFrame = 0.25f;  // exact in binary

class ParticleSystemTest : public ::testing::Test {
  protected:
    // The object is inactive while the systems are added and set up. Otherwise playOnAwake, which
    // is true by default, could start them before it is switched off. The step at the start puts
    // game time at one frame, so the first event is expected at 1 * kFrame rather than at 0.
    ParticleSystemTest() {
        player.Step(kFrame);
        GameObject* go = GameObject::Create("sparks");
        go->SetActive(false);
        system = go->AddComponent<ParticleSystem>();
        child = GameObject::Create("smoke", go)->AddComponent<ParticleSystem>();
        for (ParticleSystem* s : {system, child}) {
            s->main().playOnAwake = false;
            s->main().loop = false;
            s->main().duration = 1;
            s->main().startLifetime = 0.5f;
        }
        go->SetActive(true);
    }
    Player player;
    ParticleSystem* system = nullptr;
    ParticleSystem* child = nullptr;
};

TEST_F(ParticleSystemTest, PlayAndStopAreRecordedWithTheirTimes) {
    system->Play();
    EXPECT_TRUE(system->isPlaying());
    EXPECT_TRUE(child->isPlaying());  // with children by default
    player.Step(kFrame);
    system->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);

    ASSERT_EQ(system->events().size(), 2u);
    EXPECT_EQ(system->events()[0].kind, ParticleEventKind::Play);
    EXPECT_EQ(system->events()[0].time, 1 * kFrame);
    EXPECT_EQ(system->events()[1].kind, ParticleEventKind::Stop);
    EXPECT_EQ(system->events()[1].time, 2 * kFrame);
    EXPECT_EQ(system->events()[1].stopBehavior, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(system->isStopped());
    EXPECT_FALSE(system->IsAlive());
    EXPECT_TRUE(child->isPlaying());  // not asked to stop

    system->Stop();  // already stopped: nothing to record
    EXPECT_EQ(system->events().size(), 2u);
}

// A pooled system is played and stopped for the whole game: its history keeps only the latest calls.
TEST_F(ParticleSystemTest, TheHistoryKeepsOnlyTheLatestCalls) {
    for (size_t i = 0; i < 3 * ParticleSystem::kEventHistory; ++i) {
        system->Play(false);
        player.Step(kFrame);
        system->Stop(false);
    }
    const std::vector<ParticleEvent>& events = system->events();
    // The loop makes 192 Play and Stop pairs, 384 events in all. The 64 kept are the last 32
    // pairs, so the oldest one left is a Play.
    ASSERT_EQ(events.size(), ParticleSystem::kEventHistory);
    EXPECT_EQ(events.back().kind, ParticleEventKind::Stop);
    // The loop's 192 steps and the one in the fixture make 193 frames, or 48.25 s.
    EXPECT_EQ(events.back().time, (3 * ParticleSystem::kEventHistory + 1) * kFrame);
    EXPECT_EQ(events.front().kind, ParticleEventKind::Play);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsParticlesDie) {
    system->Play(false);
    player.StepFrames(4, kFrame);  // 1 s: emission over
    EXPECT_TRUE(system->isPlaying());
    EXPECT_FALSE(system->isEmitting());
    // The clock is now at 1.25 and the particles last until 1.5, so the system still counts as
    // playing although it no longer emits.
    player.Step(kFrame);
    EXPECT_TRUE(system->isPlaying());
    player.Step(kFrame);  // 1.5 s: the last particles have lived 0.5 s
    EXPECT_TRUE(system->isStopped());
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleSystemTest, StopEmittingLetsParticlesLiveOn) {
    system->Play(false);
    player.Step(kFrame);
    // The stop comes at 0.25 on the system's clock, so its particles last until 0.75. Two more
    // frames reach exactly that value, and IsAlive needs the clock to be below it.
    system->Stop(false);
    EXPECT_TRUE(system->isStopped());
    EXPECT_TRUE(system->IsAlive());
    player.StepFrames(2, kFrame);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysWheneverTheObjectBecomesActive) {
    system->main().playOnAwake = true;
    GameObject& go = system->gameObject();
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_TRUE(system->isPlaying());
    go.SetActive(false);
    EXPECT_TRUE(system->isStopped());
    system->Play(false);  // nothing on an inactive object
    go.SetActive(true);
    // The two events are the Plays from the two activations. Neither going inactive nor the Play
    // call on the inactive object adds one.
    ASSERT_EQ(system->events().size(), 2u);
    EXPECT_EQ(system->events()[1].kind, ParticleEventKind::Play);
}

}  // namespace
}  // namespace engine
