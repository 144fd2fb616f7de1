/*
 * Checks the component list with two kinds of item: plain ones whose id is set by hand, and engine
 * behaviours whose id and lifetime come from the engine. The plain items make it possible to give
 * two objects one id, which shows that lookup and removal go by id. Only the last test needs a
 * Player, because it destroys a component and steps a frame.
 */
#include "frameworks/time/engine_components_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/time/player.h"
#include "frameworks/time/updatable.h"

namespace Tovarin::TimeManagement {
namespace {

// Not an engine object, so the list keeps no life record for it and never reads it as null.
struct Item : IUpdatable {
    explicit Item(int id) : id(id) {}
    int id;
    int GetInstanceID() const override { return id; }
    void OnUpdate() override {}
};

struct Part : EngineComponentOf<engine::Behaviour, IUpdatable> {
    void OnUpdate() override {}
};

using List = EngineComponentsList<IUpdatable>;

// Dereferences each slot, so it suits only lists in which no item has been destroyed.
std::vector<int> Ids(const List& list) {
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]->GetInstanceID());
    return out;
}

TEST(EngineComponentsListTest, ComparesByIdNotByAddress) {
    Item a(1), b(2), otherA(1);
    List list({&a, &b});
    EXPECT_FALSE(list.AddUnique(&otherA));
    EXPECT_TRUE(list.Contains(&otherA));
    EXPECT_EQ(list.IndexOf(&otherA), 0);
    EXPECT_EQ(list.GetByID(2), &b);
    EXPECT_EQ(list.GetByID(3), nullptr);
    list.Add(&otherA);  // Add does no duplicate test
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(list.GetByID(1), &a) << "the first match from index 0";
}

TEST(EngineComponentsListTest, SetReplacesItemAndId) {
    Item a(1), b(2), c(3);
    List list({&a, &b});
    list.Set(0, &c);
    EXPECT_FALSE(list.Contains(&a));
    EXPECT_EQ(list.IndexOf(&c), 0);
    // Set replaces but never appends: with two items, index 2 is already out of range.
    EXPECT_THROW(list.Set(2, &a), std::out_of_range);
}

TEST(EngineComponentsListTest, RemovalsSwapBackOrKeepOrder) {
    Item a(1), b(2), c(3), d(4), missing(9);
    List swapped({&a, &b, &c, &d});
    EXPECT_TRUE(swapped.RemoveSwapBack(&b));
    // The last item, 4, takes the slot of the removed 2, and 3 stays where it was.
    EXPECT_EQ(Ids(swapped), (std::vector<int>{1, 4, 3}));
    EXPECT_FALSE(swapped.RemoveSwapBack(&missing));
    swapped.RemoveAtWithReorder(2);  // the last one: nothing moves
    EXPECT_EQ(Ids(swapped), (std::vector<int>{1, 4}));

    List ordered({&a, &b, &c, &d});
    EXPECT_TRUE(ordered.Remove(&b));
    EXPECT_FALSE(ordered.Remove(&missing));
    EXPECT_EQ(Ids(ordered), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(ordered.Count(), 3);
}

TEST(EngineComponentsListTest, RemoveAtWithReorderOutOfRangeThrows) {
    Item a(1), b(2);
    for (int index : {-1, 2, 3}) {
        List list({&a, &b});
        EXPECT_THROW(list.RemoveAtWithReorder(index), std::out_of_range) << index;
        // The index is checked before anything is changed, so a refused removal leaves both items
        // in place.
        EXPECT_EQ(list.Count(), 2) << index;
    }
    List empty;
    EXPECT_THROW(empty.RemoveAtWithReorder(0), std::out_of_range);
}

TEST(EngineComponentsListTest, ClearAndUniqueRange) {
    Item a(1), b(2), otherB(2);
    List list;
    // The third item shares id 2 with b and the fourth is a again, so only the first two are kept.
    list.AddUniqueRange({&a, &b, &otherB, &a});
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Contains(&a));
    EXPECT_THROW(list.Add(nullptr), std::invalid_argument);
}

TEST(EngineComponentsListTest, EngineComponentsUseTheirInstanceIdAndReadNullOnceDestroyed) {
    engine::Player player;
    auto* go = engine::GameObject::Create("x");
    auto* first = go->AddComponent<Part>();
    auto* second = go->AddComponent<Part>();
    List list({first, second});
    EXPECT_EQ(list.IndexOf(second), 1);
    // The qualified call reads the engine's own id, bypassing the override, to show that the list
    // stored the same number.
    EXPECT_EQ(list.GetByID(second->engine::Object::GetInstanceID()), second);

    engine::Destroy(first);
    // Destruction is completed by running a frame, so the list is read only after this step.
    player.Step(0.1f);
    // The slot stays and only reads as null, so the second item keeps index 1.
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(list[1], second);
}

}  // namespace
}  // namespace Tovarin::TimeManagement
