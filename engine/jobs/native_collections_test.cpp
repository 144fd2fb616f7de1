/*
 * Tests the list, queue and hash map through their public calls, with emphasis on the order of
 * elements after removals and on what shares memory with what. The expected sequences follow from
 * how each container fills a hole or reuses space, so a change to those steps shows up here.
 * Containers are disposed at the end of each test, copies and key arrays included.
 */
#include <gtest/gtest.h>

#include "engine/jobs/native_hash_map.h"
#include "engine/jobs/native_list.h"
#include "engine/jobs/native_queue.h"

namespace engine {
namespace {

TEST(NativeListTest, AddRemoveAndSwapBack) {
    NativeList<int> list(Allocator::Persistent);
    for (int v : {10, 11, 12, 13, 14}) list.Add(v);
    list.RemoveAtSwapBack(1);  // 14 fills the hole
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{10, 14, 12, 13}));
    list.RemoveAt(0);  // order kept
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{14, 12, 13}));
    EXPECT_EQ(list.IndexOf(13), 2);
    EXPECT_THROW(list.RemoveAtSwapBack(3), std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    // The block still holds 14 in slot 4 from before the removals, so reading 0 there shows that
    // regrowing clears old values.
    list.Resize(5, NativeArrayOptions::ClearMemory);
    EXPECT_EQ(list[4], 0);
    list.Dispose();
}

TEST(NativeListTest, ArrayViewFollowsTheListAndCannotBeDisposed) {
    NativeList<bool> list(2, Allocator::Persistent);
    list.Add(true);
    // The view holds the list's own store, while ToArray copies the single element present at this
    // point.
    NativeArray<bool> view = list.AsArray();
    NativeArray<bool> copy = list.ToArray(Allocator::Temp);
    list.Add(false);
    list[0] = false;
    // The view reads its length from the shared store, so the second Add shows at once.
    EXPECT_EQ(view.Length(), 2);
    EXPECT_FALSE(view[0]);
    EXPECT_TRUE(copy[0]);
    EXPECT_EQ(copy.Length(), 1);
    EXPECT_THROW(view.Dispose(), std::logic_error);
    // The disposed flag lives in the shared store, so the view stops being created too.
    list.Dispose();
    EXPECT_FALSE(view.IsCreated());
    copy.Dispose();
}

TEST(NativeQueueTest, FirstInFirstOutAcrossGrowthAndReuse) {
    NativeQueue<int> queue(Allocator::Persistent);
    for (int i = 0; i < 100; ++i) queue.Enqueue(i);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(queue.Dequeue(), i);
    // 40 items remain of the first 100; ten more make 50, running from 60 to 109.
    for (int i = 100; i < 110; ++i) queue.Enqueue(i);
    EXPECT_EQ(queue.Count(), 50);
    EXPECT_EQ(queue.Peek(), 60);
    NativeArray<int> rest = queue.ToArray(Allocator::Temp);
    EXPECT_EQ(rest[0], 60);
    EXPECT_EQ(rest[49], 109);
    int out = -1;
    for (int i = 60; i < 110; ++i) {
        ASSERT_TRUE(queue.TryDequeue(out));
        ASSERT_EQ(out, i);
    }
    // An empty queue gives false from TryDequeue but an exception from Dequeue.
    EXPECT_FALSE(queue.TryDequeue(out));
    EXPECT_THROW(queue.Dequeue(), std::out_of_range);
    rest.Dispose();
    queue.Dispose();
}

TEST(NativeHashMapTest, AddLookupRemove) {
    NativeHashMap<int, float> map(4, Allocator::Persistent);
    EXPECT_TRUE(map.TryAdd(1, 1.5f));
    EXPECT_FALSE(map.TryAdd(1, 9.0f));
    EXPECT_THROW(map.Add(1, 9.0f), std::invalid_argument);
    map.Add(2, 2.5f);
    map.Add(3, 3.5f);
    map.Set(2, 20.0f);
    EXPECT_EQ(map[1], 1.5f);
    EXPECT_EQ(map[2], 20.0f);
    EXPECT_THROW(map[7], std::out_of_range);

    EXPECT_TRUE(map.Remove(1));  // the last entry takes its place
    EXPECT_FALSE(map.Remove(1));
    float value = 0;
    EXPECT_FALSE(map.TryGetValue(1, value));
    EXPECT_TRUE(map.TryGetValue(3, value));
    EXPECT_EQ(value, 3.5f);
    // The entries were 1, 2, 3; removing 1 moved 3 into slot 0, which leaves 3, 2.
    NativeArray<int> keys = map.GetKeyArray(Allocator::Temp);
    EXPECT_EQ(keys.ToVector(), (std::vector<int>{3, 2}));
    keys.Dispose();
    map.Dispose();
}

}  // namespace
}  // namespace engine
