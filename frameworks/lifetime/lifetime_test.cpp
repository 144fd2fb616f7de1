/*
 * Checks the registry that tells listeners when instances are initialized and disposed. Listeners
 * attach to one instance (observers, instance callbacks) or to a type (perceivers, type
 * callbacks), and a type covers what derives from it or implements it. Most tests attach
 * listeners, call Init and Dispose on small animal classes, and compare the texts recorded in a
 * shared trace, where the order matters as much as the content. Type registrations last for the
 * whole process, so tests that need a faulty set run in a child process.
 */
#include "frameworks/lifetime/lifetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <typeindex>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/lifetime/lifetime_extensions.h"
#include "frameworks/lifetime/lifetime_test_types.h"

namespace lifetime_test {
namespace {

constexpr float kFrame = 1.0f / 60;

class LifetimeRegistryTest : public ::testing::Test {
  protected:
    LifetimeRegistryTest() {
        RegisterAnimals();
        // The trace is shared by the whole process, so entries of an earlier test would otherwise
        // show up in this one.
        Trace().clear();
    }
    // Constructed before the constructor body, so the player already exists when the types are
    // registered. Registration has to precede the first use of the registry, not the player.
    engine::Player player;
};

// Attaches one listener of each kind for the dog's class, its base class and both interfaces, then
// compares the full sequence for Init and for Dispose. The cat and the bird are live beforehand
// because a dog perceives cats and can observe birds.
TEST_F(LifetimeRegistryTest, AnnouncementsFollowTheDocumentedOrder) {
    Cat tom("tom");
    tom.Init();
    Bird tweety("tweety");
    tweety.Init();
    Dog rex("rex");

    TraceObserver<Dog> observerDog("observer<Dog>");
    TraceObserver<Animal> observerAnimal("observer<Animal>");
    TraceObserver<ILifetime> observerLifetime("observer<ILifetime>");
    TraceObserver<IPet> observerPet("observer<IPet>");
    // Registered before rex is initialized and without forced events, so what is heard later comes
    // from the announcement itself.
    Lifetime::AddObserver<Dog>(&rex, &observerDog, false);
    Lifetime::AddObserver<Animal>(&rex, &observerAnimal, false);
    Lifetime::AddObserver<ILifetime>(&rex, &observerLifetime, false);
    Lifetime::AddObserver<IPet>(&rex, &observerPet, false);

    Lifetime::AddInstanceInitializedCallback<Dog>(&rex, TraceCallback<Dog>("instance<Dog> initialized"));
    Lifetime::AddInstanceDisposedCallback<Dog>(&rex, TraceCallback<Dog>("instance<Dog> disposed"));
    Lifetime::AddInstanceInitializedCallback<Animal>(&rex,
                                                     TraceCallback<Animal>("instance<Animal> initialized"));
    Lifetime::AddInstanceDisposedCallback<Animal>(&rex, TraceCallback<Animal>("instance<Animal> disposed"));
    Lifetime::AddInstanceInitializedCallback<ILifetime>(
        &rex, TraceCallback<ILifetime>("instance<ILifetime> initialized"));
    Lifetime::AddInstanceDisposedCallback<ILifetime>(
        &rex, TraceCallback<ILifetime>("instance<ILifetime> disposed"));
    Lifetime::AddInstanceInitializedCallback<IPet>(&rex, TraceCallback<IPet>("instance<IPet> initialized"));
    Lifetime::AddInstanceDisposedCallback<IPet>(&rex, TraceCallback<IPet>("instance<IPet> disposed"));

    TracePerceiver<Dog> perceiverDog("perceiver<Dog>");
    TracePerceiver<Animal> perceiverAnimal("perceiver<Animal>");
    TracePerceiver<ILifetime> perceiverLifetime("perceiver<ILifetime>");
    TracePerceiver<IPet> perceiverPet("perceiver<IPet>");
    Lifetime::AddPerceiver(&perceiverDog);
    Lifetime::AddPerceiver(&perceiverAnimal);
    Lifetime::AddPerceiver(&perceiverLifetime);
    Lifetime::AddPerceiver(&perceiverPet);

    Lifetime::AddCallbacks<Dog>(TraceCallback<Dog>("type<Dog> initialized"),
                                TraceCallback<Dog>("type<Dog> disposed"), false);
    Lifetime::AddCallbacks<Animal>(TraceCallback<Animal>("type<Animal> initialized"),
                                   TraceCallback<Animal>("type<Animal> disposed"), false);
    Lifetime::AddCallbacks<ILifetime>(TraceCallback<ILifetime>("type<ILifetime> initialized"),
                                      TraceCallback<ILifetime>("type<ILifetime> disposed"), false);
    Lifetime::AddCallbacks<IPet>(TraceCallback<IPet>("type<IPet> initialized"),
                                 TraceCallback<IPet>("type<IPet> disposed"), false);

    // Here the dog is the observer and the bird the observed one. The registry has to undo this
    // link when the dog goes, which gives the last line of the disposal trace.
    Lifetime::AddObserver<Bird>(&tweety, &rex, false);
    // The perceivers and callbacks were added while two animals were live, and a late perceiver
    // hears of live instances at once. Those entries are dropped here so that rex's announcement
    // stands alone.
    Trace().clear();

    rex.Init();
    // The types go from the object's own class to its base class and then to the interfaces.
    // Within each type the order is observers, instance callbacks, perceivers, type callbacks.
    // What the dog itself perceives follows after the last type.
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "observer<Dog> +rex",
                           "instance<Dog> initialized rex",
                           "perceiver<Dog> +rex",
                           "type<Dog> initialized rex",
                           "observer<Animal> +rex",
                           "instance<Animal> initialized rex",
                           "perceiver<Animal> +rex",
                           "type<Animal> initialized rex",
                           "observer<ILifetime> +rex",
                           "instance<ILifetime> initialized rex",
                           "perceiver<ILifetime> +rex",
                           "type<ILifetime> initialized rex",
                           "observer<IPet> +rex",
                           "instance<IPet> initialized rex",
                           "perceiver<IPet> +rex",
                           "type<IPet> initialized rex",
                           "rex perceives tom",
                       }));

    Trace().clear();
    rex.Dispose();
    // Not the reverse of the start. For the object's own class the perceivers and type callbacks
    // come before the observers and instance callbacks; for the base class and the interfaces the
    // observers come first again. The dog's own perceiving and observing ends last.
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "perceiver<Dog> -rex",
                           "type<Dog> disposed rex",
                           "observer<Dog> -rex",
                           "instance<Dog> disposed rex",
                           "observer<Animal> -rex",
                           "instance<Animal> disposed rex",
                           "perceiver<Animal> -rex",
                           "type<Animal> disposed rex",
                           "observer<ILifetime> -rex",
                           "instance<ILifetime> disposed rex",
                           "perceiver<ILifetime> -rex",
                           "type<ILifetime> disposed rex",
                           "observer<IPet> -rex",
                           "instance<IPet> disposed rex",
                           "perceiver<IPet> -rex",
                           "type<IPet> disposed rex",
                           "rex loses tom",
                           "rex stops watching tweety",
                       }));
}

// The expected neighbours of one node in the type graph. An empty parent means no registered base
// class; the lists are compared in order, since announcements follow that order.
struct GraphRow {
    const char* name;
    const DelegateTreeBase* tree;
    std::optional<std::type_index> parent;
    std::vector<std::type_index> interfaces;
    std::vector<std::type_index> perceived;
    std::vector<std::type_index> observed;
};

// Reduces nodes to their types, so that expectations can be written with typeid and not with node
// addresses.
std::vector<std::type_index> TypesOf(const std::vector<DelegateTreeBase*>& nodes) {
    std::vector<std::type_index> out;
    for (const DelegateTreeBase* node : nodes) out.push_back(node->type);
    return out;
}

TEST_F(LifetimeRegistryTest, TypeGraphFollowsBasesAndEveryInheritedInterface) {
    using T = std::type_index;
    const T life = typeid(ILifetime), pet = typeid(IPet), guard = typeid(IGuard);
    // Puppy is registered with its base only, yet must show the interfaces, the perceived and the
    // observed types of Dog. Watchdog gets IPet through IGuard, which extends it. ILifetime is
    // listed as an interface, so Animal still has no parent.
    const std::vector<GraphRow> rows = {
        {"Animal", Lifetime::GetTree<Animal>(), std::nullopt, {life}, {}, {}},
        {"Dog", Lifetime::GetTree<Dog>(), T(typeid(Animal)), {life, pet}, {typeid(Cat)}, {typeid(Bird)}},
        {"Puppy (through its base only)",
         Lifetime::GetTree<Puppy>(),
         T(typeid(Dog)),
         {life, pet},
         {typeid(Cat)},
         {typeid(Bird)}},
        {"Watchdog (extended interface)",
         Lifetime::GetTree<Watchdog>(),
         T(typeid(Animal)),
         {life, guard, pet},
         {},
         {}},
        {"Census (two perceivers)",
         Lifetime::GetTree<Census>(),
         T(typeid(Animal)),
         {life},
         {typeid(Cat), typeid(Bird)},
         {}},
        {"IGuard", Lifetime::GetTree<IGuard>(), std::nullopt, {pet, life}, {}, {}},
        {"LifetimeBehaviour", Lifetime::GetTree<LifetimeBehaviour>(), std::nullopt, {life}, {}, {}},
        {"ILifetime", Lifetime::GetTree<ILifetime>(), std::nullopt, {}, {}, {}},
    };
    for (const GraphRow& row : rows) {
        SCOPED_TRACE(row.name);
        // An assertion, because the lines below follow the pointer and a missing node would
        // otherwise end the test run.
        ASSERT_NE(row.tree, nullptr);
        // A null parent becomes an empty optional, so it can be compared with the row without
        // being followed.
        std::optional<T> parent;
        if (row.tree->parent) parent = row.tree->parent->type;
        EXPECT_EQ(parent, row.parent);
        EXPECT_EQ(TypesOf(row.tree->interfaces), row.interfaces);
        EXPECT_EQ(TypesOf(row.tree->autoPerceive), row.perceived);
        EXPECT_EQ(TypesOf(row.tree->observableInstancesTrees), row.observed);
    }
    // A plain interface of the lifecycle base is no lifecycle type.
    EXPECT_EQ(LifetimeTypes::Find(typeid(ILifetimePoolable)), nullptr);

    std::vector<T> petImplementers, dogClasses;
    // A type that isn't found leaves its list empty, which then fails the comparison below.
    for (const auto& [type, implementers] : Lifetime::AvailableTypes()) {
        if (type == pet) petImplementers = implementers;
        if (type == T(typeid(Dog))) dogClasses = implementers;
    }
    // An interface lists the interfaces extending it and the classes that have it, but not itself.
    EXPECT_EQ(petImplementers, (std::vector<T>{guard, typeid(Dog), typeid(Puppy), typeid(Watchdog)}));
    // A class, unlike an interface, comes first in its own list, followed by what derives from it.
    EXPECT_EQ(dogClasses, (std::vector<T>{typeid(Dog), typeid(Puppy)}));
}

// One perceiver per type listens while five animals are initialized, none of them of exactly the
// same class. A perceiver must hear its own type and those below it, and nothing from a sibling or
// a base: the one for Puppy hears bud but not rex.
TEST_F(LifetimeRegistryTest, PerceiversHearDerivedTypesAndImplementersOnly) {
    TracePerceiver<Animal> animals("animals");
    TracePerceiver<IPet> pets("pets");
    TracePerceiver<IGuard> guards("guards");
    TracePerceiver<Dog> dogs("dogs");
    TracePerceiver<Puppy> puppies("puppies");
    TracePerceiver<ILifetime> everything("everything");
    Lifetime::AddPerceiver(&animals);
    Lifetime::AddPerceiver(&pets);
    Lifetime::AddPerceiver(&guards);
    Lifetime::AddPerceiver(&dogs);
    Lifetime::AddPerceiver(&puppies);
    Lifetime::AddPerceiver(&everything);

    Animal generic("generic");
    Cat tom("tom");
    Dog rex("rex");
    Puppy bud("bud");
    Watchdog max("max");
    // The order of initialization is the order in which each perceiver must have heard the names.
    for (Animal* a : std::vector<Animal*>{&generic, &tom, &rex, &bud, &max}) a->Init();

    struct Row {
        const char* name;
        // A reference to the perceiver's own record, so the rows need the perceivers to stay alive
        // while they are read.
        const std::vector<std::string>& heard;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"base class", animals.heard, {"+generic", "+tom", "+rex", "+bud", "+max"}},
        {"interface", pets.heard, {"+rex", "+bud", "+max"}},
        {"extending interface", guards.heard, {"+max"}},
        {"derived class", dogs.heard, {"+rex", "+bud"}},
        {"most derived class", puppies.heard, {"+bud"}},
        {"ILifetime", everything.heard, {"+generic", "+tom", "+rex", "+bud", "+max"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.heard, row.expected);
    }
}

TEST_F(LifetimeRegistryTest, PerceiverAddedLateHearsEveryLiveInstanceAndEachOneGoing) {
    Cat a("a"), b("b"), c("c");
    a.Init();
    b.Init();
    c.Init();
    TracePerceiver<Cat> perceiver("p");

    // The three cats were announced before this perceiver existed, so they are told to it on being
    // added, oldest first.
    Lifetime::AddPerceiver(&perceiver);
    EXPECT_EQ(perceiver.heard, (std::vector<std::string>{"+a", "+b", "+c"}));
    // Adding the same perceiver again neither registers it twice nor repeats the live instances,
    // so the count stays at 3.
    Lifetime::AddPerceiver(&perceiver);
    EXPECT_EQ(perceiver.heard.size(), 3u);

    // Removal says goodbye for each instance still live, which makes 3 + 3 = 6 entries. The second
    // removal and the disposal of a cat afterwards add nothing.
    Lifetime::RemovePerceiver(&perceiver);
    EXPECT_EQ(perceiver.heard, (std::vector<std::string>{"+a", "+b", "+c", "-a", "-b", "-c"}));
    Lifetime::RemovePerceiver(&perceiver);
    b.Dispose();
    EXPECT_EQ(perceiver.heard.size(), 6u);
}

// Covers a class that is itself a perceiver, here of cats and birds. The registry attaches it on
// its Init and detaches it on its Dispose, without a call to AddPerceiver.
TEST_F(LifetimeRegistryTest, AutoPerceiverHearsLiveInstancesAfterItsOwnAnnouncementAndTheRestWhenItGoes) {
    Cat tom("tom"), kit("kit");
    tom.Init();
    kit.Init();
    // Constructed while cats are live but not yet initialized, so it counts nothing until its own
    // Init.
    Census census("census");
    Bird tweety("tweety");
    tweety.Init();
    TracePerceiver<Census> censuses("censuses");
    Lifetime::AddPerceiver(&censuses);
    Trace().clear();

    census.Init();
    tom.Dispose();
    census.Dispose();
    // The census is announced to others before it hears of anyone itself. One cat leaves in
    // between and is uncounted right then, so the census's own disposal uncounts the two animals
    // that remain and doesn't repeat the first.
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "censuses +census",
                           "census counts tom",
                           "census counts kit",
                           "census counts tweety",
                           "census uncounts tom",
                           "censuses -census",
                           "census uncounts kit",
                           "census uncounts tweety",
                       }));
    Trace().clear();
    // The disposed census must no longer be attached, or it would uncount this cat a second time.
    kit.Dispose();
    EXPECT_TRUE(Trace().empty());
}

// With no instance of exactly the base class, the lookup falls back to the derived classes. As
// soon as there is one it is preferred, although the cat came first.
TEST_F(LifetimeRegistryTest, GetCachedOverABaseClassPrefersItsOwnInstances) {
    EXPECT_EQ(Lifetime::GetCached<Animal>(), nullptr);
    Cat tom("tom");
    tom.Init();
    EXPECT_EQ(Lifetime::GetCached<Animal>(), &tom);
    Animal generic("generic");
    generic.Init();
    EXPECT_EQ(Lifetime::GetCached<Animal>(), &generic);
    EXPECT_EQ(Lifetime::GetCached<Cat>(), &tom);
    EXPECT_EQ(Lifetime::GetCached<Dog>(), nullptr);
}

// For an interface the lookup takes the first instance of the combined list, which is sorted by
// implementing class and not by arrival. The dog is initialized second and is still the answer.
TEST_F(LifetimeRegistryTest, GetCachedOverAnInterfaceGoesByWholeListPosition) {
    Watchdog max("max");
    max.Init();
    Dog rex("rex");
    rex.Init();
    // The dogs' list comes before the watchdogs' in the pets' list, whatever arrived first.
    EXPECT_EQ(Lifetime::GetCached<IPet>(), static_cast<IPet*>(&rex));
    EXPECT_EQ(Lifetime::GetList<IPet>()->ToList(), (std::vector<IPet*>{&rex, &max}));
    // The cast matters for comparing: the interface is one of several bases, so its address inside
    // the object can differ from the object's own.
    EXPECT_EQ(Lifetime::GetCached<IGuard>(), static_cast<IGuard*>(&max));
    rex.Dispose();
    // With the dogs' list empty again, the lookup moves on to the next class that has an instance.
    EXPECT_EQ(Lifetime::GetCached<IPet>(), static_cast<IPet*>(&max));
    // Repeated calls must return the same list object, so a caller may keep it and doesn't cause a
    // new one each time.
    EXPECT_EQ(Lifetime::GetList<IPet>(), Lifetime::GetList<IPet>());
}

// A forced event tells a new observer at once what it has missed. It is sent only if the instance
// is initialized, and it is sent even when the observer was in the list already.
TEST_F(LifetimeRegistryTest, ForcedObserverEventsFollowTheInstanceState) {
    struct Row {
        const char* name;
        bool instanceInitialized;
        bool alreadyObserving;
        bool force;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"initialized, forced", true, false, true, {"o +tom"}},
        {"initialized, forced, already in the list", true, true, true, {"o +tom"}},
        {"initialized, not forced", true, false, false, {}},
        {"not initialized, forced", false, false, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Cat tom("tom");
        if (row.instanceInitialized) tom.Init();
        TraceObserver<Cat> observer("o");
        // Added silently, so the trace holds nothing but the effect of the second call.
        if (row.alreadyObserving) Lifetime::AddObserver<Cat>(&tom, &observer, false);
        Trace().clear();
        LifetimeExtensions::AddObserver(&tom, &observer, row.force);
        EXPECT_EQ(Trace(), row.expected);
        // Destroying an instance that is still initialized throws, so it has to be disposed first.
        if (tom.initialized) tom.Dispose();
        // Drops the registrations that name this cat. The next round makes a new one, possibly at
        // the same address, which would inherit them.
        Lifetime::OnDestroyed(&tom);
    }
}

TEST_F(LifetimeRegistryTest, ObserversHearOnlyTheirInstance) {
    Cat tom("tom"), kit("kit");
    TraceObserver<Cat> observer("o");
    // Forcing has no effect yet, because the cat isn't initialized. The observer hears it later
    // through the normal announcement, and the other cat not at all.
    Lifetime::AddObserver<Cat>(&tom, &observer, true);
    kit.Init();
    tom.Init();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"o +tom"}));

    Trace().clear();
    // The first removal sends the farewell because the cat is live. The second finds no entry and
    // the third has no instance; both must pass silently, leaving one line in the trace.
    Lifetime::RemoveObserver<Cat>(&tom, &observer, true);
    Lifetime::RemoveObserver<Cat>(&tom, &observer, true);
    Lifetime::RemoveObserver<Cat>(nullptr, &observer, true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"o -tom"}));

    Trace().clear();
    Lifetime::AddObserver<Cat>(&tom, &observer, false);
    // Without forcing, the removal is silent, and the disposal that follows no longer reaches the
    // observer.
    Lifetime::RemoveObserver<Cat>(&tom, &observer, false);
    tom.Dispose();
    EXPECT_TRUE(Trace().empty());
}

TEST_F(LifetimeRegistryTest, CachedCallbacksRunForLiveInstancesAndRemoveOneOccurrence) {
    Animal generic("generic");
    Cat tom("tom");
    tom.Init();
    generic.Init();
    // Kept in variables because removal looks for a callback equal to the one that was added.
    auto initialized = TraceCallback<Animal>("initialized");
    auto disposed = TraceCallback<Animal>("disposed");

    // The last argument asks for the callback to run for live instances too. The plain animal
    // comes before the cat although it was initialized later: the base class's own instances go
    // first.
    Lifetime::AddCallbacks<Animal>(initialized, disposed, true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"initialized generic", "initialized tom"}));

    Trace().clear();
    // A second entry of the same callback, so the next bird is reported twice. Removing it takes
    // one entry away, and the bird after that is reported once.
    Lifetime::AddInitializedCallback<Animal>(initialized);
    Bird tweety("tweety");
    tweety.Init();
    Lifetime::RemoveInitializedCallback<Animal>(initialized);
    Bird robin("robin");
    robin.Init();
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"initialized tweety", "initialized tweety", "initialized robin"}));

    Trace().clear();
    // Takes out the remaining pair and runs the disposed callback for the four live animals,
    // although none of them is disposed. Later disposals and new animals must leave the trace
    // empty.
    Lifetime::RemoveCallbacks<Animal>(initialized, disposed, true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"disposed generic", "disposed tom", "disposed tweety",
                                                 "disposed robin"}));
    Trace().clear();
    tom.Dispose();
    Bird wren("wren");
    wren.Init();
    EXPECT_TRUE(Trace().empty());
}

struct Counter {
    void Count(Cat*) { ++count; }
    int count = 0;
};

// Each call of Of makes a new callback value, so removal can't go by identity. It compares the
// object and the method: the entry for the first counter is removed, while the one for the second,
// with the same method, remains and counts 1.
TEST_F(LifetimeRegistryTest, MethodCallbacksCompareByObjectAndMethod) {
    Counter first, second;
    Lifetime::AddInitializedCallback<Cat>(LifetimeCallback<Cat>::Of<&Counter::Count>(&first));
    Lifetime::AddInitializedCallback<Cat>(LifetimeCallback<Cat>::Of<&Counter::Count>(&second));
    Lifetime::RemoveInitializedCallback<Cat>(LifetimeCallback<Cat>::Of<&Counter::Count>(&first));
    Cat tom("tom");
    tom.Init();
    EXPECT_EQ(first.count, 0);
    EXPECT_EQ(second.count, 1);
}

TEST_F(LifetimeRegistryTest, AfterQuitNothingIsAnnouncedAndLookupsReturnNone) {
    Cat tom("tom");
    tom.Init();
    TracePerceiver<Cat> perceiver("p");
    Lifetime::AddPerceiver(&perceiver);
    // Ends the game while a cat is initialized and a perceiver attached. Everything called
    // afterwards must return quietly, without reaching the perceiver.
    player.Quit();

    EXPECT_FALSE(Lifetime::IsRunning());
    EXPECT_EQ(Lifetime::GetCached<Cat>(), nullptr);
    EXPECT_EQ(Lifetime::GetList<Cat>(), nullptr);
    EXPECT_EQ(Lifetime::Instance(), nullptr);
    Cat kit("kit");
    kit.Init();
    tom.Dispose();
    // On a running registry this would report each live cat as gone; after quitting, the record
    // keeps its single entry.
    Lifetime::RemovePerceiver(&perceiver);
    EXPECT_EQ(perceiver.heard, (std::vector<std::string>{"+tom"}));
}

// Destroying a live instance is refused with an exception, and the refusal must not have removed
// anything: both observers still hear the regular disposal afterwards.
TEST_F(LifetimeRegistryTest, DestroyingAnInitializedObjectFailsAndKeepsItsRegistrations) {
    Cat tom("tom");
    tom.Init();
    TraceObserver<Cat> observer("o");
    TraceObserver<Animal> animalObserver("animal o");
    Lifetime::AddObserver<Cat>(&tom, &observer, false);
    Lifetime::AddObserver<Animal>(&tom, &animalObserver, false);
    try {
        Lifetime::OnDestroyed(&tom);
        // Reached only if the call above didn't throw.
        ADD_FAILURE() << "destroying an initialized object must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "");
    }
    tom.Dispose();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"o -tom", "animal o -tom"}));

    // Now that the cat is disposed, the same call goes through and clears the registrations for
    // its class and for the base class.
    Lifetime::OnDestroyed(&tom);
    EXPECT_EQ(Lifetime::GetTree<Cat>()->InstanceRegistrationCount(), 0u);
    // Registrations over its base types go too: nothing may name the object once its memory is freed.
    EXPECT_EQ(Lifetime::GetTree<Animal>()->InstanceRegistrationCount(), 0u);
}

class Stray : public Animal {
  public:
    using Animal::Animal;
};

// Deriving from a registered class isn't enough. The lookup uses the exact type, so both the
// announcement and the query throw and don't fall back to the base class.
TEST_F(LifetimeRegistryTest, ATypeWithoutANodeIsAProgrammingError) {
    Stray stray("stray");
    EXPECT_THROW(stray.Init(), std::out_of_range);
    EXPECT_THROW(Lifetime::GetCached<Stray>(), std::out_of_range);
}

TEST_F(LifetimeRegistryTest, RegistrationAfterTheTablesAreBuiltFailsLoudly) {
    // Asking for the registry builds the type tables, which is the state the rest of this test
    // needs.
    ASSERT_NE(Lifetime::Instance(), nullptr);
    EXPECT_TRUE(LifetimeTypes::Built());
    // The inner parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_THROW((Lifetime::RegisterType<Stray, Animal>()), std::logic_error);
    // Repeating an identical registration is accepted even now; the fixture depends on that, since
    // it registers the same types for every test.
    EXPECT_NO_THROW(RegisterAnimals());
    // Dog is known, but with a longer list of interfaces. A repeated registration that differs is
    // refused and not ignored.
    EXPECT_THROW((Lifetime::RegisterType<Dog, Animal, IPet>()), std::logic_error);
}

// Registrations are kept for the whole process, so a faulty one would reach every later test: these run
// in a process of their own, which reports what it saw on its error stream.
class LifetimeRegistration : public ::testing::Test {
  protected:
    // In this style the child starts the test program afresh and runs just the one test. A plain
    // fork would inherit the registrations and built tables of earlier tests. It must be set
    // before EXPECT_EXIT runs.
    LifetimeRegistration() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Runs in the child process. Puppy names Dog as its base, but Dog is left out. Registering still
// succeeds, because a base may be registered later; the gap shows when the tables are built.
void BuildWithAnUnregisteredBase() {
    RegisterLifetimeTypes();
    Lifetime::RegisterType<Animal, NoBase, ILifetime>();
    Lifetime::RegisterType<Puppy, Dog>();
    engine::Player player;
    engine::CapturingLogSink sink;
    try {
        // Animal itself is registered properly. Looking it up fails all the same, because the
        // first lookup builds the tables for the registered types together.
        Lifetime::GetCached<Animal>();
        std::cerr << "the build succeeded";
    } catch (const std::logic_error& e) {
        std::cerr << "[" << e.what() << "] built: " << LifetimeTypes::Built();
    }
    // Ends the child at once, without running destructors or the rest of the test program. The
    // exit code is 0 whatever happened, so the verdict lies in the text written before.
    std::_Exit(0);
}

TEST_F(LifetimeRegistration, AnUnregisteredLifecycleBaseFailsTheBuild) {
    EXPECT_EXIT(BuildWithAnUnregisteredBase(), ::testing::ExitedWithCode(0),
                "\\[lifetime_test::Puppy names the base lifetime_test::Dog, a lifecycle type that is not "
                "registered\\] built: 0");
}

// Not a lifecycle type and never registered, so a perceiver of it names a type that has no node.
struct Rock {
    virtual ~Rock() = default;
};
class Geologist : public Animal, public ILifetimePerceiver<Rock> {
  public:
    using Animal::Animal;
    void OnInitialized(Rock*) override {}
    void OnDisposed(Rock*) override {}
};

// Runs in the child process. In contrast to a missing base class, a missing perceived type costs
// only that one link: the instance is still announced and can be looked up.
void AnnounceAPerceiverOfAnUnregisteredType() {
    RegisterAnimals();
    Lifetime::RegisterType<Geologist, Animal, ILifetimePerceiver<Rock>>();
    engine::Player player;
    engine::CapturingLogSink sink;
    Geologist geologist("geologist");
    geologist.Init();
    std::cerr << "errors:";
    // Each error gets its own pair of brackets, so the text also shows how many there were; the
    // expected pattern allows exactly one.
    for (const std::string& text : sink.Texts(engine::LogLevel::Error)) std::cerr << " [" << text << "]";
    std::cerr << " perceived: " << Lifetime::GetTree<Geologist>()->autoPerceive.size()
              << " cached: " << (Lifetime::GetCached<Geologist>() == &geologist);
    std::_Exit(0);
}

TEST_F(LifetimeRegistration, APerceivedTypeWithoutANodeIsLoggedAndSkipped) {
    EXPECT_EXIT(AnnounceAPerceiverOfAnUnregisteredType(), ::testing::ExitedWithCode(0),
                "errors: \\[\\] perceived: 0 cached: 1");
}

TEST_F(LifetimeRegistryTest, ARemovalDuringAWalkSkipsTheEntryMovedIntoTheHole) {
    struct Quitter : TracePerceiver<Cat> {
        using TracePerceiver<Cat>::TracePerceiver;
        // Removes itself while the registry is still walking the perceivers. The cat already
        // counts as live then, so the removal sends a farewell right after the greeting.
        void OnInitialized(Cat* cat) override {
            TracePerceiver<Cat>::OnInitialized(cat);
            Lifetime::RemovePerceiver<Cat>(this);
        }
    };
    Quitter first("first");
    TracePerceiver<Cat> second("second"), third("third");
    Lifetime::AddPerceiver<Cat>(&first);
    Lifetime::AddPerceiver(&second);
    Lifetime::AddPerceiver(&third);

    Cat tom("tom");
    // The list is first, second, third. Removing the entry at position 0 moves the last one,
    // third, into its place; the walk goes on at position 1 with second and ends there. So third
    // never hears of tom.
    tom.Init();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first +tom", "first -tom", "second +tom"}));
    Trace().clear();
    Cat kit("kit");
    kit.Init();
    // The new order stays: third now sits before second, and both hear the next cat.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"third +kit", "second +kit"}));
}

TEST_F(LifetimeRegistryTest, ListenersMayAnnounceAndRegisterDuringAnAnnouncement) {
    Bird chick("chick");
    TraceObserver<Cat> late("late");
    // Changes the registry from inside an announcement in two ways: it adds an observer to the
    // list being walked, and it announces another animal.
    struct Hatcher : ILifetimeObserver<Cat> {
        Bird* chick;
        ILifetimeObserver<Cat>* late;
        void OnInitialized(Cat* cat) override {
            Record("hatcher +" + cat->label);
            // Not forced, so late isn't told here. It hears of the cat because the walk reaches
            // the entry just appended.
            Lifetime::AddObserver<Cat>(cat, late, false);
            // The nested announcement runs to its end before the outer one continues, so the
            // perceiver hears of the chick before the cat.
            chick->Init();
        }
        void OnDisposed(Cat*) override {}
    } hatcher;
    // Both pointers start out unset and have to be filled before the cat is initialized, since
    // that is when they are used.
    hatcher.chick = &chick;
    hatcher.late = &late;
    TracePerceiver<Animal> animals("animals");
    Lifetime::AddPerceiver(&animals);

    Cat tom("tom");
    Lifetime::AddObserver<Cat>(&tom, &hatcher, false);
    tom.Init();
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"hatcher +tom", "animals +chick", "late +tom", "animals +tom"}));
    // The list shows the cat first, although the perceiver heard of the chick first; the order of
    // hearing doesn't decide the order of the list.
    EXPECT_EQ(Lifetime::GetList<Animal>()->ToList(), (std::vector<Animal*>{&tom, &chick}));
}

// ---- start-up and the registry object ----

TEST_F(LifetimeRegistryTest, LoadHookMakesThePersistentRegistryOnceAndLogsIt) {
    engine::CapturingLogSink sink;
    Lifetime::InitializeOnLoad();
    // The second call must find the registry in place: one log line, not two.
    Lifetime::InitializeOnLoad();
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"Lifetime initialized"}));
    Lifetime* registry = Lifetime::Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->gameObject().name(), "Lifetime");
    // Objects in the persistent scene outlive scene loads, which the registry needs to keep its
    // listeners and instances.
    EXPECT_EQ(&registry->gameObject().scene(), &player.scenes().persistentScene());
    EXPECT_TRUE(LifetimeTypes::Built());
}

TEST_F(LifetimeRegistryTest, ASecondRegistryDestroysItsOwnObject) {
    // Asked for first, so that the registry exists before the duplicate is added and the duplicate
    // is the one to go.
    Lifetime* registry = Lifetime::Instance();
    engine::GameObject* other = engine::GameObject::Create("Other");
    engine::Ref<Lifetime> duplicate = other->AddComponent<Lifetime>();
    // The duplicate's destruction is complete after a frame; the reference then reads as empty.
    player.Step(kFrame);
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(Lifetime::IsRunning());
    EXPECT_EQ(Lifetime::Instance(), registry);
}

TEST_F(LifetimeRegistryTest, TheRegistryFoundInTheSceneIsUsed) {
    // Added before anything has asked for a registry, so the first request must find and use this
    // one and not make a second.
    engine::Ref<Lifetime> placed = engine::GameObject::Create("Placed")->AddComponent<Lifetime>();
    EXPECT_EQ(Lifetime::Instance(), placed.get());
    Cat tom("tom");
    tom.Init();
    EXPECT_EQ(Lifetime::GetCached<Cat>(), &tom);
}

TEST_F(LifetimeRegistryTest, DestroyingTheRegistryStopsIt) {
    Cat tom("tom");
    tom.Init();
    engine::Destroy(&Lifetime::Instance()->gameObject());
    // The destruction is carried out with the frame, so the checks come after it.
    player.Step(kFrame);
    EXPECT_FALSE(Lifetime::IsRunning());
    EXPECT_EQ(Lifetime::GetCached<Cat>(), nullptr);
    // The cat was initialized under the destroyed registry. Its disposal must still pass without
    // an exception and without creating a new registry's worth of errors.
    tom.Dispose();
}

}  // namespace
}  // namespace lifetime_test
