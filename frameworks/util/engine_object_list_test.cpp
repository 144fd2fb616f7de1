/*
 * Tests the list that keeps engine objects by handle beside their ids. Stack objects serve for
 * adding, lookup and both kinds of removal, while the destruction test uses game objects and a
 * running player. Removals are checked by the order left behind, since that is where the shifting
 * and swap-back forms differ.
 */
#include "frameworks/util/engine_object_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/time/player.h"

namespace Tovarin {
namespace {

// An empty engine object: the list needs nothing from it but an instance id and a lifetime.
struct Thing : engine::Object {};

std::vector<Thing*> Items(const EngineObjectList<Thing>& list) {
    std::vector<Thing*> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
    return out;
}

TEST(EngineObjectListTest, AddsAndFindsById) {
    Thing a, b, c;
    EngineObjectList<Thing> list;
    list.Add(&a);
    EXPECT_TRUE(list.AddUnique(&b));
    EXPECT_FALSE(list.AddUnique(&a));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOf(&b), 1);
    EXPECT_EQ(list.IndexOf(&c), -1);
    EXPECT_FALSE(list.Contains(&c));
    EXPECT_EQ(list.Ids(), (std::vector<int>{a.GetInstanceID(), b.GetInstanceID()}));
    EXPECT_THROW(list.Add(nullptr), std::invalid_argument);
    EXPECT_EQ(list.Count(), 2);
}

TEST(EngineObjectListTest, Removals) {
    Thing a, b, c, d;
    EngineObjectList<Thing> list;
    for (Thing* t : {&a, &b, &c, &d}) list.Add(t);

    // The rest shift down by one and keep their order, in the items and the ids alike.
    list.RemoveAt(0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(Items(list), (std::vector<Thing*>{&b, &c, &d}));
    EXPECT_EQ(list.Ids(), (std::vector<int>{b.GetInstanceID(), c.GetInstanceID(), d.GetInstanceID()}));

    // b is at index 0, so the last entry, d, takes its place ahead of c.
    EXPECT_TRUE(list.RemoveSwapBack(&b));
    EXPECT_EQ(Items(list), (std::vector<Thing*>{&d, &c}));
    EXPECT_FALSE(list.RemoveSwapBack(&a));

    EXPECT_EQ(list.Remove(&c), 1);
    EXPECT_EQ(list.Remove(&c), -1);
    EXPECT_EQ(Items(list), (std::vector<Thing*>{&d}));

    // One entry is left, so index 1 is already outside the list.
    EXPECT_THROW(list.RemoveAt(1), std::out_of_range);
    EXPECT_THROW(list.RemoveAtSwapBack(-1), std::out_of_range);
    list.RemoveAtSwapBack(0);
    EXPECT_EQ(list.Count(), 0);

    list.Add(&a);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Ids().empty());
}

TEST(EngineObjectListTest, DestroyedItemReadsNullButKeepsItsSlot) {
    engine::Player player;
    engine::GameObject* gone = engine::GameObject::Create("gone");
    engine::GameObject* kept = engine::GameObject::Create("kept");
    EngineObjectList<engine::GameObject> list;
    list.Add(gone);
    list.Add(kept);
    engine::Destroy(gone);
    player.Step(0.02f);
    EXPECT_EQ(list[0], nullptr);
    // The list does not compact itself, so kept is still found at index 1 after gone has been
    // destroyed.
    EXPECT_EQ(list[1], kept);
    EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace Tovarin
