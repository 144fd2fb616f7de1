/*
 * Pins the generator to exact outputs and checks the distributions built on it. Draws are compared
 * with ==, floats included, because one seed must give the same bits on each platform; a change to
 * the seeding, the update rule or the arithmetic breaks these tests. The bounds test runs many
 * draws from one fixed seed, so its statistics do not vary between runs. The last test needs a
 * live Player, since the shared streams are looked up through the current game.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>
#include <stdexcept>

#include "engine/time/player.h"

namespace engine {
namespace {

TEST(RandomTest, GeneratorMatchesHandComputedSteps) {
    // From state {1, 2, 3, 4} the first outputs follow directly from the update rule.
    Random r(0);
    // The seed given above no longer matters: SetState overwrites the state, which is not all zero
    // and so is kept as given.
    r.SetState(Random::State{{1, 2, 3, 4}});
    // s[1] is 2: 2 * 5 = 10, rotated left by 7 gives 1280, times 9 gives 11520. The update then
    // leaves s[1] = 2 ^ (3 ^ 1) = 0, hence the 0 that follows.
    EXPECT_EQ(r.NextUInt(), 11520u);
    EXPECT_EQ(r.NextUInt(), 0u);
    EXPECT_EQ(r.NextUInt(), 5927040u);
}

TEST(RandomTest, SameSeedSameSequencePinned) {
    Random r(12345);
    const std::array<std::uint32_t, 4> expected = {2314518269u, 2498321016u, 2055377852u, 4042509560u};
    for (std::uint32_t e : expected) EXPECT_EQ(r.NextUInt(), e);
    // A fresh generator with the same seed repeats the draws above, so 2314518269 >> 8 = 9041086,
    // divided by 16777215, gives the first float.
    Random f(12345);
    const std::array<float, 3> values = {0.538890779f, 0.581685722f, 0.478554934f};
    for (float v : values) EXPECT_EQ(f.value(), v);
    // Both Range calls start from the same first draw, about 0.41935 of full scale: 419 out of
    // 1000 here, and -5 + 10 * 0.41935 = -0.8065 below.
    EXPECT_EQ(Random(7).Range(0, 1000), 419);
    EXPECT_EQ(Random(7).Range(-5.0f, 5.0f), -0.806494713f);
    EXPECT_EQ(Random(7).insideUnitCircle(), Vector2(-0.276210576f, -0.16129896f));
}

TEST(RandomTest, StateRestoresTheSequence) {
    Random r(99);
    r.NextUInt();
    // Saved after one draw, so the restore is tested in mid-sequence and not just at the seed.
    Random::State saved = r.state();
    std::array<std::uint32_t, 5> first{};
    for (auto& v : first) v = r.NextUInt();
    r.SetState(saved);
    for (auto v : first) EXPECT_EQ(r.NextUInt(), v);
    EXPECT_NE(Random(1).NextUInt(), Random(2).NextUInt());
}

TEST(RandomTest, UnitFloatIncludesBothEnds) {
    EXPECT_EQ(Random::UnitFloat(0u), 0.0f);
    EXPECT_EQ(Random::UnitFloat(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(Random::UnitFloat(0x000000FFu), 0.0f);  // only the top 24 bits count
    // 0x100 >> 8 is 1, the smallest step above zero.
    EXPECT_GT(Random::UnitFloat(0x00000100u), 0.0f);
}

TEST(RandomTest, RangesStayInBounds) {
    Random r(2024);
    std::set<int> seen;
    std::array<int, 6> counts{};
    for (int i = 0; i < 30000; ++i) {
        float v = r.value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
        float f = r.Range(0.1f, 0.3f);
        ASSERT_TRUE(f >= 0.1f && f <= 0.3f);
        float g = r.Range(5.0f, -5.0f);  // bounds in either order
        ASSERT_TRUE(g >= -5.0f && g <= 5.0f);
        int k = r.Range(0, 3);
        ASSERT_TRUE(k >= 0 && k < 3);
        seen.insert(k);
        // The widest span, 2^32 - 1, does not fit in an int; Range has to subtract in 64 bits to
        // get it right.
        int big = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(big, std::numeric_limits<int>::max());
        counts[static_cast<std::size_t>(r.Range(0, 6))]++;
        ASSERT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_LE(r.insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(r.onUnitSphere().magnitude(), 1.0f, 1e-6f);
        Quaternion q = r.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    }
    // Both ends of the half-open range matter: 0 and 2 must turn up, 3 must not.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // 30000 draws over 6 values average 5000 each, with a standard deviation of about 65, so 300
    // leaves ample room.
    for (int c : counts) EXPECT_NEAR(c, 5000, 300);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(7, 3), 7);
    EXPECT_EQ(r.Range(-3, -2), -3);
}

TEST(RandomTest, GameplayAndCosmeticStreamsAreSeparateAndBelongToTheirGame) {
    // Must come before a Player is created, as the lookup throws only while none is current.
    EXPECT_THROW(Random::Gameplay(), std::logic_error);
    {
        // The inner scope ends this game, and its reseeded streams with it, before the next one
        // starts.
        Player game;
        Random::SeedGameplay(42);
        Random::SeedCosmetic(42);
        std::uint32_t expected = Random(42).NextUInt();
        for (int i = 0; i < 10; ++i) Random::Cosmetic().NextUInt();  // effects draw more...
        EXPECT_EQ(Random::Gameplay().NextUInt(), expected);          // ...without moving the battle stream
    }
    Player next;  // a new game starts from the default seeds
    EXPECT_EQ(Random::Gameplay().NextUInt(), Random(Random::kDefaultGameplaySeed).NextUInt());
    EXPECT_EQ(Random::Cosmetic().NextUInt(), Random(Random::kDefaultCosmeticSeed).NextUInt());
}

}  // namespace
}  // namespace engine
