/*
 * Checks a live list of animals on whole-list positions, change events, and loops that stay
 * correct while items come and go. Tests build their animals through the fixture, where making one
 * and calling Init() are separate steps; the expectations count an animal as live only from Init()
 * to Dispose(). The loop rules are tested twice, first with a table of fixed cases and then with
 * random changes compared with a simple model. The last test drives an enumerator by hand to see
 * how it ends, restarts and stops listening.
 */
#include "frameworks/lifetime/lifetime_list.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime_test_types.h"

namespace lifetime_test {
namespace {

class LifetimeListTest : public ::testing::Test {
  protected:
    // The body runs after the members are built, so the Player already exists when the types are
    // registered.
    LifetimeListTest() { RegisterAnimals(); }

    enum class Kind { Animal, Cat, Bird, Watchdog };

    // Builds the animal but does not call Init(), so the caller decides when it arrives in the
    // lists. A reused label makes byLabel point at the newest animal, which lets each loop case
    // start again with "a".
    Animal* Make(Kind kind, const std::string& label) {
        switch (kind) {
            case Kind::Animal:
                animals.push_back(std::make_unique<Animal>(label));
                break;
            case Kind::Cat:
                animals.push_back(std::make_unique<Cat>(label));
                break;
            case Kind::Bird:
                animals.push_back(std::make_unique<Bird>(label));
                break;
            case Kind::Watchdog:
                animals.push_back(std::make_unique<Watchdog>(label));
                break;
        }
        byLabel[label] = animals.back().get();
        return animals.back().get();
    }

    // Declared first, so it is built before the animals and destroyed after them.
    engine::Player player;
    // Owns each animal until the fixture ends, even after Dispose(), so a loop body can still read
    // the label of an animal it has just disposed.
    std::deque<std::unique_ptr<Animal>> animals;
    std::map<std::string, Animal*> byLabel;
};

TEST_F(LifetimeListTest, WholeListPositionsRunOverOwnItemsThenEachSublist) {
    Make(Kind::Cat, "tom")->Init();
    Make(Kind::Animal, "generic")->Init();
    Make(Kind::Bird, "tweety")->Init();
    Make(Kind::Cat, "kit")->Init();
    LifetimeList<Animal>& list = *Lifetime::GetList<Animal>();

    ASSERT_EQ(list.Count(), 4);
    std::vector<std::string> labels;
    for (Animal* a : list.ToList()) labels.push_back(a->label);
    // "generic" arrived second but leads, because the list's own type comes before its sublists.
    // The two cats stay together although "tweety" arrived between them, so "kit" is at position 2
    // and "tweety" at 3.
    EXPECT_EQ(labels, (std::vector<std::string>{"generic", "tom", "kit", "tweety"}));
    EXPECT_EQ(list[1], byLabel["tom"]);
    EXPECT_EQ(list[3], byLabel["tweety"]);
    EXPECT_THROW(list[4], std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    Animal* found = nullptr;
    EXPECT_FALSE(list.TryGetAtIndex(4, found));
    EXPECT_EQ(found, nullptr);

    // Removal is swap-back within the item's own list.
    byLabel["tom"]->Dispose();
    labels.clear();
    for (Animal* a : list.ToList()) labels.push_back(a->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"generic", "kit", "tweety"}));
}

TEST_F(LifetimeListTest, ChangeEventsCarryTheListTheItemAndItsOwnIndex) {
    Make(Kind::Cat, "tom")->Init();
    Make(Kind::Cat, "kit")->Init();
    LifetimeListBase* cats = Lifetime::GetList<Cat>();
    std::vector<std::string> events;
    cats->ItemAdded.Add([&](LifetimeListBase* list, ILifetime* item, int index) {
        events.push_back("added " + Label(item) + " at " + std::to_string(index) +
                         (list == cats ? "" : " elsewhere"));
    });
    cats->ItemRemoved.Add([&](LifetimeListBase* list, ILifetime* item, int index) {
        events.push_back("removed " + Label(item) + " at " + std::to_string(index) +
                         (list == cats ? "" : " elsewhere"));
    });
    Make(Kind::Cat, "sam")->Init();
    byLabel["tom"]->Dispose();
    Make(Kind::Bird, "tweety")->Init();
    // The handlers were added after "tom" and "kit" arrived, so those two raise nothing. "sam"
    // takes index 2, "tom" is reported at 0, the index it had before removal, and the bird does
    // not show up because it is not in the cat list.
    EXPECT_EQ(events, (std::vector<std::string>{"added sam at 2", "removed tom at 0"}));
}

// One change made while the item labelled `after` is being visited. Steps sharing the same `after`
// run in table order.
struct LoopStep {
    std::string after;  // the label being visited
    enum Action { Dispose, AddAnimal, AddCat } action;
    std::string label;
};
struct LoopCase {
    const char* name;
    std::vector<std::pair<std::string, int>> initial;  // label, 0 = Animal, 1 = Cat
    std::vector<LoopStep> steps;
    std::vector<std::string> visits;
};

TEST_F(LifetimeListTest, LoopsVisitEveryItemOnceWhileItemsComeAndGo) {
    // In the first case the cursor is on "b" at position 1 when "b" goes. The last item "d" drops
    // into position 1, which the cursor has already reached, so it must be visited from the
    // waiting items before "c" at position 2. In the case with an earlier list, "a1" fills the
    // slot of "a0" but was already visited, and the cursor moves back by one so that "t1" is not
    // skipped.
    const std::vector<LoopCase> cases = {
        {"disposing the current item",
         {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}},
         {{"b", LoopStep::Dispose, "b"}},
         {"a", "b", "d", "c"}},
        {"disposing the current last item",
         {{"a", 0}, {"b", 0}, {"c", 0}},
         {{"c", LoopStep::Dispose, "c"}},
         {"a", "b", "c"}},
        {"disposing a later item",
         {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}},
         {{"a", LoopStep::Dispose, "b"}},
         {"a", "d", "c"}},
        {"disposing an earlier item pulls the last one behind the cursor",
         {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}, {"e", 0}},
         {{"c", LoopStep::Dispose, "a"}},
         {"a", "b", "c", "e", "d"}},
        {"disposing an item of an earlier list",
         {{"a0", 0}, {"a1", 0}, {"t0", 1}, {"t1", 1}},
         {{"t0", LoopStep::Dispose, "a0"}},
         {"a0", "a1", "t0", "t1"}},
        {"an arrival after the cursor",
         {{"a", 0}, {"b", 0}},
         {{"a", LoopStep::AddAnimal, "x"}},
         {"a", "b", "x"}},
        {"an arrival before the cursor",
         {{"a", 0}, {"t0", 1}, {"t1", 1}},
         {{"t0", LoopStep::AddAnimal, "x"}},
         {"a", "t0", "x", "t1"}},
        {"an arrival disposed while it waits",
         {{"b0", 0}, {"t0", 1}, {"t1", 1}},
         {{"t0", LoopStep::AddAnimal, "b1"}, {"t0", LoopStep::Dispose, "b1"}},
         {"b0", "t0", "t1"}},
        {"an arrival disposed after its visit",
         {{"b0", 0}, {"t0", 1}, {"t1", 1}},
         {{"t0", LoopStep::AddAnimal, "b1"}, {"b1", LoopStep::Dispose, "b1"}},
         {"b0", "t0", "b1", "t1"}},
        {"disposing every item from the first",
         {{"a", 0}, {"b", 0}, {"t", 1}},
         {{"a", LoopStep::Dispose, "a"}, {"a", LoopStep::Dispose, "b"}, {"a", LoopStep::Dispose, "t"}},
         {"a"}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [label, kind] : c.initial) Make(kind == 0 ? Kind::Animal : Kind::Cat, label)->Init();

        std::vector<std::string> visits;
        // The range-for holds a registered enumerator, so the steps below may change the list
        // under it. The loop walks the live list and not `animals`, which Make() extends
        // meanwhile.
        for (Animal* animal : *Lifetime::GetList<Animal>()) {
            visits.push_back(animal->label);
            for (const LoopStep& step : c.steps) {
                if (step.after != animal->label) continue;
                if (step.action == LoopStep::Dispose) byLabel[step.label]->Dispose();
                if (step.action == LoopStep::AddAnimal) Make(Kind::Animal, step.label)->Init();
                if (step.action == LoopStep::AddCat) Make(Kind::Cat, step.label)->Init();
            }
        }
        EXPECT_EQ(visits, c.visits);
        // Leaves the live list empty for the next case. Animals already disposed, in this case or
        // an earlier one, are still in the deque and must be passed over.
        for (auto& animal : animals)
            if (animal->initialized) animal->Dispose();
    }
}

// Random arrivals and departures anywhere in a list of several sublists, checked against the promise:
// each visit is of a live item, nothing twice, and everything live at the start or arriving during
// the loop and still live at the end was visited.
TEST_F(LifetimeListTest, RandomChangesDuringALoopKeepEveryVisitUnique) {
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    const Kind kinds[] = {Kind::Animal, Kind::Cat, Kind::Bird, Kind::Watchdog};
    int made = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Animal*> live;
        // Between 0 and 11 animals, so a round may also start on an empty list.
        int initial = static_cast<int>(random() % 12);
        for (int i = 0; i < initial; ++i) {
            Animal* a = Make(kinds[random() % 4], "n" + std::to_string(made++));
            a->Init();
            live.push_back(a);
        }
        std::set<Animal*> expected(live.begin(), live.end());
        std::set<Animal*> visited;
        bool unique = true, alive = true;
        for (Animal* animal : *Lifetime::GetList<Animal>()) {
            alive = alive && animal->initialized;
            unique = unique && visited.insert(animal).second;
            // Zero to two changes per visit, about half of them arrivals while anything is live,
            // so arrivals come more slowly than visits and the loop runs out. The cap on `made`
            // bounds it in any case.
            int changes = static_cast<int>(random() % 3);
            for (int k = 0; k < changes; ++k) {
                if (!live.empty() && random() % 2 == 0) {
                    size_t victim = random() % live.size();
                    live[victim]->Dispose();
                    // A departed animal may or may not have been visited, so it is no longer
                    // required. This has to come before the erase from `live`, which changes what
                    // live[victim] refers to.
                    expected.erase(live[victim]);
                    live.erase(live.begin() + static_cast<std::ptrdiff_t>(victim));
                } else if (made < 100000) {
                    Animal* a = Make(kinds[random() % 4], "n" + std::to_string(made++));
                    a->Init();
                    live.push_back(a);
                    expected.insert(a);
                }
            }
        }
        EXPECT_TRUE(alive);
        EXPECT_TRUE(unique);
        for (Animal* a : expected) EXPECT_TRUE(visited.count(a)) << a->label << " was never visited";
        for (Animal* a : live) a->Dispose();
        // Stops the test here, because leftovers would be visited in the next round without being
        // in its model.
        ASSERT_EQ(Lifetime::GetList<Animal>()->Count(), 0);
    }
}

TEST_F(LifetimeListTest, AnEnumeratorHearsChangesUntilDisposed) {
    Make(Kind::Animal, "a")->Init();
    Make(Kind::Animal, "b")->Init();
    LifetimeListEnumerator<Animal> enumerator = Lifetime::GetList<Animal>()->GetEnumerator();
    ASSERT_TRUE(enumerator.MoveNext());
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current()->label, "b");
    // The cursor stands on "b" at position 1; the removal shifts "b" to 0, and the cursor has to
    // follow it.
    byLabel["a"]->Dispose();
    // "b" moved into the freed first slot, already visited: the loop is over.
    EXPECT_FALSE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), nullptr);

    // Starts over on the list as it is now, so "b" is visited a second time.
    enumerator.Reset();
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current()->label, "b");
    // From here the enumerator is no longer told of changes, so the removal of "b" does not reach
    // it and MoveNext() has to report the end.
    enumerator.Dispose();
    byLabel["b"]->Dispose();
    EXPECT_FALSE(enumerator.MoveNext());
}

}  // namespace
}  // namespace lifetime_test
