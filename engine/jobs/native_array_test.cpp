/*
 * Tests NativeArray as a set of handles over one shared store: bounds checks, the two fill
 * options, disposal seen through an alias, and snapshots. Each array made is disposed explicitly,
 * because in debug builds dropping the last handle without Dispose logs a leak.
 */
#include "engine/jobs/native_array.h"

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"

namespace engine {
namespace {

// Index 4 is the first one past a length of 4. A negative length is refused before any storage is
// made.
TEST(NativeArrayTest, AccessIsBoundsChecked) {
    NativeArray<int> a(4, Allocator::Temp);
    a[0] = 7;
    a[3] = 9;
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(a[3], 9);
    for (int bad : {-1, 4, 100}) EXPECT_THROW(a[bad], std::out_of_range) << bad;
    EXPECT_THROW(NativeArray<int>(-1, Allocator::Temp), std::invalid_argument);
    a.Dispose();
}

TEST(NativeArrayTest, ClearMemoryZeroesBytesWhileUninitializedKeepsTheTypeDefault) {
    NativeArray<Quaternion> cleared(2, Allocator::Temp);
    NativeArray<Quaternion> plain(2, Allocator::Temp, NativeArrayOptions::UninitializedMemory);
    // Quaternion's default w is 1, so this field tells the options apart: clearing overwrites the
    // default with zero bytes.
    EXPECT_EQ(cleared[1].w, 0.0f);
    EXPECT_EQ(plain[1].w, 1.0f);
    cleared.Dispose();
    plain.Dispose();
}

TEST(NativeArrayTest, DisposeFreesTheMemoryForEveryHandle) {
    NativeArray<float> a(3, Allocator::Persistent);
    NativeArray<float> alias = a;  // a handle, as a job's copy is
    alias[1] = 2.5f;
    EXPECT_EQ(a[1], 2.5f);

    a.Dispose();
    EXPECT_FALSE(a.IsCreated());
    EXPECT_FALSE(alias.IsCreated());
    EXPECT_THROW(alias[0], ObjectDisposedError);
    EXPECT_THROW(alias.Length(), ObjectDisposedError);
    EXPECT_THROW(a.Dispose(), ObjectDisposedError);

    // A default-made handle has no store and fails the same check as a disposed one.
    NativeArray<float> never;
    EXPECT_FALSE(never.IsCreated());
    EXPECT_THROW(never.Dispose(), ObjectDisposedError);
}

TEST(NativeArrayTest, CopyWithAnAllocatorIsASnapshot) {
    std::vector<int> source{1, 2, 3};
    NativeArray<int> a(source, Allocator::Persistent);
    NativeArray<int> snapshot(a, Allocator::TempJob);
    a[0] = 100;
    EXPECT_EQ(snapshot.ToVector(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(snapshot.allocator(), Allocator::TempJob);
    // Two elements against a length of three: the length check throws before anything is copied.
    EXPECT_THROW(a.CopyFrom(std::vector<int>{1, 2}), std::invalid_argument);
    a.Dispose();
    snapshot.Dispose();
}

}  // namespace
}  // namespace engine
