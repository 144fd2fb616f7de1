/*
 * Pins down the list helpers on ints, vectors, raw item pointers and engine handles: which entry
 * goes, how the rest are ordered, and what empty or out-of-range input gives. Where order matters,
 * the whole expected list is written out, because swap-back removal reorders entries and a check
 * of the size alone would miss that. Pointer lists are compared through their ids. The random
 * operations draw from locally seeded generators, so their results do not depend on the shared
 * gameplay one.
 */
#include "frameworks/util/list_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/math/vector3.h"
#include "engine/time/player.h"
#include "frameworks/testing/numbered_item.h"
#include "frameworks/util/internal_list_extensions.h"

namespace Tovarin {
namespace {

using Item = NumberedItem;

// A null entry is reported as 0, so a leftover null shows up in the comparison instead of being
// dereferenced.
std::vector<int> Ids(const std::vector<Item*>& list) {
    std::vector<int> out;
    for (const Item* item : list) out.push_back(item ? item->id : 0);
    return out;
}

TEST(ListExtensionsTest, RemoveAtSwapBack) {
    struct Case {
        int index;
        std::vector<int> after;
    };
    // From 1 2 3 4, index 0 is overwritten with the 4 from the end, giving 4 2 3; index 2 gives 1
    // 2 4.
    const Case cases[] = {
        {0, {4, 2, 3}}, {2, {1, 2, 4}}, {3, {1, 2, 3}},  // the last index: nothing moves
    };
    for (const Case& c : cases) {
        std::vector<int> list{1, 2, 3, 4};
        ListExtensions::RemoveAtSwapBack(list, c.index);
        EXPECT_EQ(list, c.after) << c.index;
    }
    // Index 2 equals the size and is the first one past the end. The range check runs before any
    // write, so the list is still 1 2 after both throws.
    std::vector<int> list{1, 2};
    EXPECT_THROW(ListExtensions::RemoveAtSwapBack(list, 2), std::out_of_range);
    EXPECT_THROW(ListExtensions::RemoveAtSwapBack(list, -1), std::out_of_range);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));

    std::vector<engine::Vector3> points{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    ListExtensions::RemoveAtSwapBack(points, 0);
    EXPECT_EQ(points[0].x, 3.0f);
    EXPECT_EQ(points.size(), 2u);
}

TEST(ListExtensionsTest, ByIdComparesIdsNotAddresses) {
    // otherA and otherB are separate objects that share ids 1 and 2 with a and b, so comparing
    // addresses would fail the checks below.
    Item a(1), b(2), c(3), otherA(1), otherB(2);
    std::vector<Item*> list{&a, &b, &c, &otherB};

    EXPECT_FALSE(ListExtensions::AddUniqueByID(list, &otherA));
    EXPECT_TRUE(ListExtensions::ContainsByID(list, &otherA));
    // otherB itself sits at index 3, but b at index 1 has the same id and the search stops at the
    // first match.
    EXPECT_EQ(ListExtensions::IndexOfByID(list, &otherB), 1);

    EXPECT_TRUE(ListExtensions::RemoveByID(list, &otherA));
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 3, 2}));
    EXPECT_EQ(ListExtensions::RemoveAllByID(list, &b), 2);
    EXPECT_EQ(Ids(list), (std::vector<int>{3}));
    // Id 1 already left the list with RemoveByID above, so nothing matches.
    EXPECT_FALSE(ListExtensions::RemoveByIDSwapBack(list, &a));

    // Swap-back moves c into the slot of a, so ids 1 2 3 become 3 2; RemoveByID would leave 2 3.
    std::vector<Item*> swapped{&a, &b, &c};
    EXPECT_TRUE(ListExtensions::RemoveByIDSwapBack(swapped, &otherA));
    EXPECT_EQ(Ids(swapped), (std::vector<int>{3, 2}));
}

TEST(ListExtensionsTest, EmptyItemsNeverMatchById) {
    Item a(1);
    std::vector<Item*> list{nullptr, &a};
    // The list does hold a null, yet a null item has id 0 and the search returns -1 before looking
    // at the entries.
    EXPECT_EQ(ListExtensions::IndexOfByID(list, nullptr), -1);
    EXPECT_FALSE(ListExtensions::AddUniqueByID(list, nullptr));
    EXPECT_EQ(ListExtensions::IndexOfByID(list, &a), 1);
    EXPECT_EQ(ListExtensions::CheckEmptyItems(list), 1);
    EXPECT_EQ(Ids(list), (std::vector<int>{1}));
}

TEST(ListExtensionsTest, HandlesOfDestroyedObjectsKeepTheirIdAndCountAsEmpty) {
    engine::Player player;
    engine::Ref<engine::GameObject> kept = engine::GameObject::Create("kept");
    engine::Ref<engine::GameObject> gone = engine::GameObject::Create("gone");
    std::vector<engine::Ref<engine::GameObject>> list{gone, kept};
    engine::Destroy(gone.get());
    player.Step(0.02f);
    // The checks below would prove nothing about dead handles if the object were still alive, so
    // the test stops here in that case.
    ASSERT_FALSE(gone);

    // The id is read from the handle, not from the object, so the dead entry is still found. The
    // same entry compares equal to null, which is why CheckEmptyItems drops it.
    EXPECT_EQ(ListExtensions::IndexOfByID(list, gone), 0);
    // The list alone decides the element type, so a raw pointer is accepted here and converted to
    // a Ref.
    EXPECT_EQ(ListExtensions::IndexOfByID(list, kept.get()), 1);
    EXPECT_EQ(ListExtensions::CheckEmptyItems(list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], kept);
}

TEST(ListExtensionsTest, EqualityOperations) {
    std::vector<int> list{1, 2, 3, 2, 4};
    EXPECT_EQ(ListExtensions::RemoveAll(list, 2), 2);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 4}));
    // A vector argument selects the overload that removes a set of values; 9 matches no entry and
    // adds nothing to the count.
    EXPECT_EQ(ListExtensions::RemoveAll(list, std::vector<int>{4, 1, 9}), 2);
    EXPECT_EQ(list, (std::vector<int>{3}));

    list = {1, 2, 3, 4};
    EXPECT_TRUE(ListExtensions::RemoveAndSwapBack(list, 1));
    EXPECT_EQ(list, (std::vector<int>{4, 2, 3}));
    EXPECT_FALSE(ListExtensions::RemoveAndSwapBack(list, 9));
    EXPECT_TRUE(ListExtensions::Replace(list, 2, 7));
    EXPECT_FALSE(ListExtensions::Replace(list, 9, 7));
    // After the replacement the list is 4 7 3, and exchanging its ends gives 3 7 4.
    ListExtensions::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 7, 4}));
    EXPECT_TRUE(ListExtensions::ContainsAny(list, {9, 4}));
    EXPECT_FALSE(ListExtensions::ContainsAny(list, {9, 8}));
    EXPECT_EQ(ListExtensions::FirstItem(list), 3);
    EXPECT_EQ(ListExtensions::LastItem(list), 4);

    std::vector<int> empty;
    EXPECT_THROW(ListExtensions::FirstItem(empty), std::out_of_range);
    // For an empty list LastItem asks for index 0 - 1 = -1, which the index check rejects.
    EXPECT_THROW(ListExtensions::LastItem(empty), std::out_of_range);
}

TEST(ListExtensionsTest, ShuffleKeepsSourceAndEveryEntry) {
    engine::Random random(7);
    EXPECT_TRUE(ListExtensions::GetShuffledList(std::vector<int>{}, random).empty());

    const std::vector<int> source{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> copy = source;
    // One shuffle may return the source order by chance, so only one of the five rounds has to
    // differ.
    bool reordered = false;
    for (int round = 0; round < 5; ++round) {
        std::vector<int> shuffled = ListExtensions::GetShuffledList(copy, random);
        EXPECT_EQ(copy, source);
        reordered = reordered || shuffled != source;
        // Sorting undoes the shuffle; equality with the ascending source then shows that no entry
        // was lost or drawn twice.
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, source);
    }
    EXPECT_TRUE(reordered);

    // The same seed gives the same order.
    engine::Random x(11), y(11);
    // Two generators are needed, since a shared one would already have advanced when the second
    // shuffle starts.
    EXPECT_EQ(ListExtensions::GetShuffledList(source, x), ListExtensions::GetShuffledList(source, y));
}

TEST(ListExtensionsTest, RandomPicks) {
    engine::Random random(3);
    std::vector<Item*> empty;
    EXPECT_EQ(ListExtensions::RandomIndex(empty, random), -1);
    EXPECT_EQ(ListExtensions::RandomItem(empty, random), nullptr);

    std::vector<int> list{10, 20, 30};
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i) {
        int index = ListExtensions::RandomIndex(list, random);
        ASSERT_TRUE(index >= 0 && index < 3);
        ++seen[static_cast<size_t>(index)];
        int item = ListExtensions::RandomItem(list, random);
        EXPECT_TRUE(item == 10 || item == 20 || item == 30);
    }
    // 300 draws over three indexes average 100 each; the bound of 50 leaves room for chance but
    // fails when an index is seldom drawn.
    for (int n : seen) EXPECT_GT(n, 50);
}

TEST(ListExtensionsTest, InternalCopyRunsTheSameOperations) {
    Item a(1), b(2), c(3);
    std::vector<Item*> list{&a, &b, &c};
    EXPECT_TRUE(LifetimeManagement::InternalListExtensions::RemoveByIDSwapBack(list, &a));
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 2}));
    // b is last because c moved into the slot of a.
    EXPECT_EQ(LifetimeManagement::InternalListExtensions::LastItem(list), &b);
}

}  // namespace
}  // namespace Tovarin
