/*
 * Runs the job against spawned characters and checks which slots it reports. One test covers the
 * selection rules of side, distance, height and freed slots; the other shows that the job sees the
 * world as it was at construction.
 */
#include "battle/world/filter_characters_by_radius_job.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/world/battle_world_test_fixture.h"
#include "engine/jobs/jobs.h"

namespace Tovarin::battle_test {
namespace {

using engine::Vector3;

class FilterCharactersByRadiusJobTest : public BattleWorldTest {
  protected:
    // The slots are copied into a vector before Dispose, which releases the job's own list.
    std::vector<int> Filter(const CharactersGroupPtr& side, Vector3 center, float radius) {
        FilterCharactersByRadiusJob job(side.get(), center, radius);
        engine::Jobs::Schedule(job).Complete();
        std::vector<int> found(job.affectedCharacters.begin(), job.affectedCharacters.end());
        job.Dispose();
        return found;
    }
};

TEST_F(FilterCharactersByRadiusJobTest, FindsTheSidesLiveSlotsStrictlyInsideTheGroundCircle) {
    Spawn(Vector3(0, 0, 0), enemySide);                    // 0: the centre
    Spawn(Vector3(2, 0, 0), enemySide);                    // 1: exactly at the radius
    Spawn(Vector3(1, 9, 1), enemySide);                    // 2: high above, near on the ground
    Spawn(Vector3(0.5f, 0, 0), playerSide);                // 3: the other side
    Character* dead = Spawn(Vector3(0, 0, 1), enemySide);  // 4: freed below
    Spawn(Vector3(0, 0, -1.9f), enemySide);                // 5
    dead->Release();

    // With radius 2, slot 1 at distance 2 is out, while slot 5 at 1.9 is in. Slot 2 is about 1.41
    // away once height is dropped, and slot 4 is skipped as freed.
    EXPECT_EQ(Filter(enemySide, Vector3(0, 5, 0), 2.0f), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(Filter(playerSide, Vector3(0, 0, 0), 2.0f), (std::vector<int>{3}));
    // A null side becomes number -1, which no spawned character here has.
    EXPECT_EQ(Filter(nullptr, Vector3(0, 0, 0), 100.0f), (std::vector<int>{}));
}

TEST_F(FilterCharactersByRadiusJobTest, WorksOnTheCopyTakenWhenItWasMade) {
    Character* character = Spawn(Vector3(0, 0, 0), enemySide);
    FilterCharactersByRadiusJob job(enemySide.get(), Vector3::zero, 1.0f);
    character->Release();  // leaves after the copy was taken
    engine::Jobs::Schedule(job).Complete();
    // The released character is still found, since its flag was copied as true.
    ASSERT_EQ(job.affectedCharacters.Length(), 1);
    EXPECT_FALSE(world->existingCharacters[job.affectedCharacters[0]]);  // so callers test again
    job.Dispose();
    EXPECT_FALSE(job.positions.IsCreated());
    EXPECT_FALSE(job.affectedCharacters.IsCreated());
}

}  // namespace
}  // namespace Tovarin::battle_test
