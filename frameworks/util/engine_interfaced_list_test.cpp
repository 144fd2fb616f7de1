/*
 * Tests the list that pairs items with an id-to-index map, mostly with plain numbered items and
 * once with a real engine component. The main risk is the map drifting from the slots when items
 * move, so most steps are followed by a check that compares items, ids and lookups. Refused
 * changes are checked twice over, by the log and by the unchanged slots.
 */
#include "frameworks/util/engine_interfaced_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/time/player.h"
#include "frameworks/testing/numbered_item.h"

namespace Tovarin {
namespace {

using Item = NumberedItem;

// Both bases offer GetInstanceID, so the override forwards to the engine's id and leaves one
// unambiguous name.
struct Part : engine::Behaviour, IEngineObject {
    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }
};

using List = EngineInterfacedList<Item>;

// Item ids slot by slot, 0 for an empty slot.
std::vector<int> Slots(const List& list) {
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i] ? list[i]->id : 0);
    return out;
}

// Every item found at its own slot, and the id list agrees with the items.
void ExpectConsistent(const List& list) {
    // An assertion, not an expectation, because the loop below indexes the ids by the list's
    // count.
    ASSERT_EQ(list.Ids().size(), static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.Ids()[static_cast<size_t>(i)], list[i] ? list[i]->id : 0) << i;
        if (list[i]) {
            EXPECT_EQ(list.IndexOf(list[i]), i);
        }
    }
}

TEST(EngineInterfacedListTest, RemoveSwapBackRemapsTheMovedItem) {
    Item a(1), b(2), c(3);
    List list;
    for (Item* item : {&a, &b, &c}) list.Add(item);

    // The last item, c, moves from index 2 to 0, and its map entry must follow.
    EXPECT_EQ(list.RemoveSwapBack(&a), 0);
    EXPECT_EQ(list.IndexOf(&c), 0);
    EXPECT_EQ(list.IndexOf(&a), -1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(Slots(list), (std::vector<int>{3, 2}));
    ExpectConsistent(list);

    EXPECT_EQ(list.RemoveSwapBack(&a), -1);
    EXPECT_EQ(list.RemoveWithIDSwapBack(2), 1);  // the last slot: nothing moves
    EXPECT_EQ(Slots(list), (std::vector<int>{3}));
    ExpectConsistent(list);
}

TEST(EngineInterfacedListTest, DuplicateIdIsRefusedWithoutChange) {
    // otherA is a separate object with a's id, since duplicates are judged by id and not by
    // address.
    Item a(1), b(2), otherA(1);
    List list;
    list.Add(&a);
    list.Add(&b);

    engine::CapturingLogSink sink;
    EXPECT_FALSE(list.Add(&otherA));
    EXPECT_EQ(sink.Texts(engine::LogLevel::Exception),
              std::vector<std::string>{"EngineInterfacedList: an item with the id 1 is already in the list"});
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(Slots(list), (std::vector<int>{1, 2}));
    // Compares the pointer, because a and otherA show the same id in the slots.
    EXPECT_EQ(list[0], &a);
    ExpectConsistent(list);

    // Putting an id that another slot holds is refused the same way.
    sink.Clear();
    EXPECT_FALSE(list.SetInstance(1, &otherA));
    EXPECT_EQ(sink.Count(engine::LogLevel::Exception), 1u);
    EXPECT_EQ(Slots(list), (std::vector<int>{1, 2}));
    ExpectConsistent(list);

    // The count of logged exceptions stays at 1, left over from SetInstance above.
    EXPECT_FALSE(list.AddUnique(&otherA));
    EXPECT_EQ(sink.Count(engine::LogLevel::Exception), 1u) << "AddUnique refuses quietly";
    EXPECT_THROW(list.Add(nullptr), std::invalid_argument);
}

TEST(EngineInterfacedListTest, EmptySlots) {
    Item a(1), b(2), c(3), d(4);
    List list;
    for (Item* item : {&a, &b, &c}) list.Add(item);

    // Emptying slot 2 leaves the count at 3 but drops c's id from the map.
    list.SetNull(2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[2], nullptr);
    EXPECT_EQ(list.IndexOf(&c), -1);
    EXPECT_EQ(list.IndexOfId(0), -1) << "an empty slot is not mapped";
    ExpectConsistent(list);

    // An empty last slot moves into a freed index without being mapped.
    list.RemoveAtSwapBack(0);
    EXPECT_EQ(Slots(list), (std::vector<int>{0, 2}));
    EXPECT_EQ(list.IndexOf(&a), -1);
    ExpectConsistent(list);

    EXPECT_TRUE(list.SetInstance(0, &d));
    EXPECT_TRUE(list.SetInstance(1, &c));  // replaces b
    // The id is already mapped, but to this same index, so it is not treated as a duplicate.
    EXPECT_TRUE(list.SetInstance(1, &c));  // the same item again
    EXPECT_EQ(Slots(list), (std::vector<int>{4, 3}));
    EXPECT_EQ(list.IndexOf(&b), -1);
    ExpectConsistent(list);

    // Two slots remain, so index 2 is the first one past the end.
    EXPECT_THROW(list.RemoveAtSwapBack(2), std::out_of_range);
    EXPECT_THROW(list.SetNull(-1), std::out_of_range);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.IndexOf(&d), -1);
    // Adding d again works only if Clear emptied the map too; a leftover id would be refused as a
    // duplicate.
    list.Add(&d);
    EXPECT_EQ(list.IndexOf(&d), 0);
}

TEST(EngineInterfacedListTest, DestroyedEngineObjectReadsNull) {
    engine::Player player;
    engine::GameObject* object = engine::GameObject::Create("part");
    Part* part = object->AddComponent<Part>();
    // The id is read while the component is alive, as it is needed after the destruction.
    int id = part->GetInstanceID();
    // Items are held as the bare interface here, so the list has to find the engine object behind
    // it by a dynamic cast before it can watch its life.
    EngineInterfacedList<IEngineObject> list;
    list.Add(part);
    engine::Destroy(object);
    player.Step(0.02f);
    EXPECT_EQ(list[0], nullptr);
    // Removal by id uses only the map and the stored ids, so it works without touching the
    // destroyed component.
    EXPECT_EQ(list.RemoveWithIDSwapBack(id), 0);
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace Tovarin
