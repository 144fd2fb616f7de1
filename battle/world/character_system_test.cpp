/*
 * Exercises the registry through whole frames: slot allocation and reuse, the merging of gameplay
 * and scene moves, pausing, unknown sides and teardown. Most tests place characters with the
 * fixture's helpers, change positions, step the player and compare the characters with the
 * registry's slot data. Characters from Make get their slot during the next step, while those from
 * Spawn are expected to have it at once.
 */
#include "battle/world/character_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/world/battle_world_test_fixture.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime_pool.h"

namespace Tovarin::battle_test {
namespace {

using engine::Vector3;

// Adds a check of the length rule that ties the containers together. A container that misses an
// append or gets an extra one shows up here even if the values looked up by a test are right.
class CharacterSystemTest : public BattleWorldTest {
  protected:
    // Every slot-indexed container has the same length.
    void ExpectSlotCount(int count) {
        EXPECT_EQ(world->characters.Count(), count);
        EXPECT_EQ(world->existingCharacters.Length(), count);
        EXPECT_EQ(world->previousPositions.Length(), count);
        EXPECT_EQ(world->groups.Length(), count);
        EXPECT_EQ(world->squads.Length(), count);
        EXPECT_EQ(world->previousRotations.Length(), count);
        EXPECT_EQ(world->characterTransforms.length(), count);
    }
};

TEST_F(CharacterSystemTest, RegistersBeforeItsAbilitiesAndRecordsTheSlotsData) {
    Character* character = Make(Vector3(1, 2, 3), enemySide, 4);
    // The rotation is set before the step so that registration, which happens during the step,
    // picks it up.
    character->transform().set_rotation(engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(character->ID.value, -1);
    player.Step(kFrame);

    ASSERT_EQ(character->ID.value, 0);
    ExpectSlotCount(1);
    EXPECT_EQ(world->characters[0], character);
    EXPECT_TRUE(world->existingCharacters[0]);
    // The number 1 is the place of enemySide in the scene's list of sides.
    EXPECT_EQ(world->groups[0], 1);
    EXPECT_EQ(world->squads[0], 4);
    EXPECT_EQ(world->previousPositions[0], Vector3(1, 2, 3));
    EXPECT_EQ(character->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(character->Rotation(), engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(world->characterTransforms[0], &character->transform());

    // Registering again changes nothing.
    world->Register(character);
    ExpectSlotCount(1);
    EXPECT_EQ(character->ID.value, 0);
}

// After slots 3 and 7 are released in that order the stack holds 3, 7. The next two registrations
// pop 7 and then 3, and the containers stay at nine entries throughout.
TEST_F(CharacterSystemTest, FreedSlotsAreReusedLastFreedFirst) {
    std::vector<Character*> characters;
    for (int i = 0; i < 9; ++i) characters.push_back(Spawn(Vector3(i, 0, 0), playerSide, 10 + i));
    ExpectSlotCount(9);

    characters[3]->Release();
    characters[7]->Release();
    ExpectSlotCount(9);
    for (int slot : {3, 7}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(world->existingCharacters[slot]);
        EXPECT_EQ(world->groups[slot], 0);
        EXPECT_EQ(world->squads[slot], -1);
        EXPECT_EQ(world->characters[slot], nullptr);
        EXPECT_EQ(world->characterTransforms[slot], nullptr);
    }
    EXPECT_EQ(world->emptyIndexes.Length(), 2);

    // Both are made before the same step, so the test also relies on characters registering in
    // creation order.
    Character* first = Make(Vector3(20, 0, 0), enemySide, 1, "first");
    Character* second = Make(Vector3(30, 0, 0), enemySide, 2, "second");
    player.Step(kFrame);
    EXPECT_EQ(first->ID.value, 7);
    EXPECT_EQ(second->ID.value, 3);
    EXPECT_TRUE(world->emptyIndexes.IsEmpty());
    ExpectSlotCount(9);
    EXPECT_EQ(world->characters[7], first);
    EXPECT_EQ(world->previousPositions[7], Vector3(20, 0, 0));
    EXPECT_EQ(world->groups[3], 1);
    EXPECT_EQ(world->squads[3], 2);
    EXPECT_TRUE(world->existingCharacters[3]);

    // No free slot left: the next one appends and every container grows by one.
    Character* third = Spawn(Vector3(40, 0, 0), playerSide);
    EXPECT_EQ(third->ID.value, 9);
    ExpectSlotCount(10);
}

// Slot 1 stays occupied by the second unit, so the only free slot for the unit taken out again is
// 0. Its baseline must become x = 5; a leftover 1 from the first use would turn into a false move
// at the next sync.
TEST_F(CharacterSystemTest, APooledCharacterGetsASlotAtEveryHandOut) {
    engine::Template unit("soldier", [this](engine::GameObject& object) {
        object.AddComponent<Character>()->group = enemySide;
    });
    using LifetimeManagement::LifetimePool;
    Character* a = LifetimePool::GetInstance<Character>(unit, Vector3(1, 0, 0), engine::Quaternion::identity);
    Character* b = LifetimePool::GetInstance<Character>(unit, Vector3(2, 0, 0), engine::Quaternion::identity);
    player.Step(kFrame);
    ASSERT_EQ(a->ID.value, 0);
    ASSERT_EQ(b->ID.value, 1);

    LifetimePool::RestoreInstance(a);
    EXPECT_FALSE(world->existingCharacters[0]);
    Character* again =
        LifetimePool::GetInstance<Character>(unit, Vector3(5, 0, 0), engine::Quaternion::identity);
    player.Step(kFrame);
    EXPECT_EQ(again->ID.value, 0);
    EXPECT_EQ(world->previousPositions[0], Vector3(5, 0, 0));
    EXPECT_EQ(again->Position(), Vector3(5, 0, 0));
}

// Gameplay moves the character from x = 1 to 3 while the node moves from 1 to 2. The sync adds the
// gameplay difference of 2 to the node, giving 4, and the velocity covers the full 3 units
// travelled.
TEST_F(CharacterSystemTest, AGameplayMoveAddsToTheSceneNodesMoveOfTheSameFrame) {
    Character* character = Spawn(Vector3(1, 0, 5), playerSide);
    EXPECT_EQ(character->Velocity(), Vector3::zero);

    character->SetPosition(character->Position() + Vector3(2, 0, 0));
    character->transform().set_position(character->transform().position() + Vector3(1, 0, 0));  // the agent
    player.Step(kFrame);

    EXPECT_EQ(character->Position(), Vector3(4, 0, 5));
    EXPECT_EQ(character->transform().position(), Vector3(4, 0, 5));
    EXPECT_EQ(world->previousPositions[0], Vector3(4, 0, 5));
    EXPECT_EQ(character->Velocity(), Vector3(3 / kFrame, 0, 0));

    // Nothing moved: nothing changes, velocity is back to zero.
    player.Step(kFrame);
    EXPECT_EQ(character->Position(), Vector3(4, 0, 5));
    EXPECT_EQ(character->Velocity(), Vector3::zero);
}

TEST_F(CharacterSystemTest, AWalkingAgentsStepIsFoldedIntoTheNextSync) {
    Character* character = Make(Vector3(0, 0, 0), playerSide);
    engine::NavMeshAgent* agent = character->gameObject().AddComponent<engine::NavMeshAgent>();
    player.Step(kFrame);
    ASSERT_TRUE(agent->SetDestination(Vector3(50, 0, 0)));
    player.Step(kFrame);  // the agent walks after the sync of this frame
    // The node is now ahead of the character's own position, because the agent moved after the
    // sync. The difference is what the next sync has to pick up.
    Vector3 walked = character->transform().position();
    Vector3 synced = character->Position();
    ASSERT_GT(walked.x, synced.x);

    character->SetPosition(synced + Vector3(0, 0, 2));
    player.Step(kFrame);
    // The agent's further step in this frame also follows the sync, so it is not part of the
    // expected position. Velocity is measured from the synced position, the baseline, and so
    // includes both the earlier walk and the gameplay move.
    Vector3 expected = walked + Vector3(0, 0, 2);
    EXPECT_EQ(character->Position(), expected);
    EXPECT_EQ(character->Velocity(), (expected - synced) / kFrame);
}

TEST_F(CharacterSystemTest, APausedFrameChangesNothing) {
    Character* character = Spawn(Vector3(1, 0, 0), playerSide);
    character->SetPosition(Vector3(2, 0, 0));
    player.Step(kFrame);
    ASSERT_EQ(character->Velocity(), Vector3(1 / kFrame, 0, 0));

    // With time scale 0 the sync returns early. The character keeps the x = 5 set by the test and
    // its last velocity, while the node and the baseline stay at 2.
    engine::Time::setTimeScale(0);
    character->SetPosition(Vector3(5, 0, 0));
    character->transform().set_rotation(engine::Quaternion::Euler(0, 45, 0));
    player.Step(kFrame);
    EXPECT_EQ(character->Position(), Vector3(5, 0, 0));
    EXPECT_EQ(character->Velocity(), Vector3(1 / kFrame, 0, 0));
    EXPECT_EQ(character->transform().position(), Vector3(2, 0, 0));
    EXPECT_EQ(world->previousPositions[0], Vector3(2, 0, 0));
    EXPECT_EQ(world->previousRotations[0], engine::Quaternion::identity);

    // Unpaused, the move made while paused is applied and the rotation recorded.
    engine::Time::setTimeScale(1);
    // The baseline is still 2, so the pending difference of 3 is added to the node and brings it
    // to 5. The move is delayed by the pause, not lost.
    player.Step(kFrame);
    EXPECT_EQ(character->Position(), Vector3(5, 0, 0));
    EXPECT_EQ(world->previousRotations[0], engine::Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(character->Rotation(), engine::Quaternion::identity);  // taken at registration only
}

// A group missing from the scene list and a null group both give -1. That differs from 0, which is
// a real side number as well as the value left in a freed slot.
TEST_F(CharacterSystemTest, ASideOutsideTheSceneListGetsNoSideNumber) {
    CharactersGroupPtr stranger = MakeGroup("Stranger");
    Character* outsider = Spawn(Vector3::zero, stranger);
    Character* sideless = Spawn(Vector3::zero, nullptr);
    EXPECT_EQ(world->groups[outsider->ID.value], -1);
    EXPECT_EQ(world->groups[sideless->ID.value], -1);
}

// Both runs do the same work in the same world, with gameplay and node moves on different axes so
// that a lost contribution would show. Exact equality is expected because each slot is computed
// from its own data alone, whatever the order.
TEST_F(CharacterSystemTest, SerialAndParallelSyncsAgree) {
    auto run = [&](engine::JobExecutor executor) {
        engine::Jobs::SetExecutor(executor);
        std::vector<Character*> characters;
        for (int i = 0; i < 100; ++i)
            characters.push_back(Make(Vector3(i * 0.5f, 0, i * 0.25f), i % 2 ? playerSide : enemySide));
        player.Step(kFrame);
        for (int i = 0; i < 100; ++i) {
            characters[i]->SetPosition(characters[i]->Position() + Vector3(0.125f * i, 0, 0));
            characters[i]->transform().set_position(characters[i]->transform().position() +
                                                    Vector3(0, 0, 0.5f));
        }
        player.Step(kFrame);
        std::vector<Vector3> result;
        // Results are read before the release and gathered in creation order, not slot order. The
        // second run reuses the slots freed by the first, last freed first, so a character may sit
        // in a different slot in each run.
        for (Character* c : characters) {
            result.push_back(c->Position());
            result.push_back(c->Velocity());
            c->Release();
        }
        return result;
    };
    std::vector<Vector3> serial = run(engine::JobExecutor::Serial);
    std::vector<Vector3> parallel = run(engine::JobExecutor::Parallel);
    EXPECT_EQ(serial, parallel);
}

TEST_F(CharacterSystemTest, DestroyingTheRegistryDisposesItsContainers) {
    Spawn(Vector3::zero, playerSide);
    // The copied handles refer to the same storage as the registry's members, so they can still
    // report whether it was disposed once the registry is gone.
    engine::NativeList<bool> existing = world->existingCharacters;  // a handle to the same list
    engine::NativeList<int> empty = world->emptyIndexes;
    engine::Destroy(&world->gameObject());
    player.Step(kFrame);
    EXPECT_EQ(CharacterSystem::Instance(), nullptr);
    EXPECT_FALSE(existing.IsCreated());
    EXPECT_FALSE(empty.IsCreated());
}

TEST_F(CharacterSystemTest, ACharacterWithoutARegistryLogsAndStaysUnregistered) {
    engine::Destroy(&world->gameObject());
    player.Step(kFrame);
    // The sink is created after the registry is destroyed and before the spawn, so it captures the
    // spawn's messages. Comparing the whole list demands exactly one error.
    engine::CapturingLogSink sink;
    Character* loose = Spawn(Vector3::zero, playerSide, -1, "loose");
    EXPECT_EQ(loose->ID.value, -1);
    EXPECT_EQ(sink.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"No CharacterSystem to register loose"});
}

}  // namespace
}  // namespace Tovarin::battle_test
