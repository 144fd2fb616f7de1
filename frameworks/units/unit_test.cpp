/*
 * Checks the order of lifecycle steps, activation, cached lookups and run-time additions of a unit
 * and its abilities. Each test builds a unit from a template, lets the player run a frame to
 * initialize it, acts on it, and compares either its state or the shared trace that the test types
 * and the two tracers write to. The trace is global, so a test clears it after setup to compare
 * only what its own actions cause. Releasing a unit and destroying its object are separate endings
 * with different expected orders, and both are covered.
 */
#include "frameworks/units/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "frameworks/units/units_test_types.h"

namespace units_test {
namespace {

using Strings = std::vector<std::string>;

class UnitTest : public ::testing::Test {
  protected:
    // The body runs after the members are constructed, so the types are registered before either
    // tracer is added as a perceiver.
    UnitTest() {
        Lifetime::AddPerceiver<IAbilityBase>(&abilityTracer);
        Lifetime::AddPerceiver<TestUnit>(&unitTracer);
    }
    // Perceivers are held by address, so they are taken out here, while the tracer members still
    // exist.
    ~UnitTest() override {
        Lifetime::RemovePerceiver<IAbilityBase>(&abilityTracer);
        Lifetime::RemovePerceiver<TestUnit>(&unitTracer);
    }

    // A unit copied from a template: constructed at once, initialized on the first frame.
    TestUnit* Make(std::vector<ChildAbility> children) {
        // The template puts the unit component on the root object, so it is found on the copy
        // itself and not on a child.
        return UnitTemplate(std::move(children)).Instantiate()->GetComponent<TestUnit>();
    }
    TestUnit* MakeStarted(std::vector<ChildAbility> children) {
        TestUnit* unit = Make(std::move(children));
        player.Step(kFrame);
        // Drops the construction, initialization and activation lines, so an expected trace starts
        // with what the test does next.
        Trace().clear();
        return unit;
    }

    // Declaration order matters: the types are registered before the player is built, and on the
    // way out the tracers are destroyed before the player.
    TestTypes types;
    engine::Player player;
    AbilityTracer abilityTracer;
    UnitTracer unitTracer;
};

// ---- lifecycle orders ----

TEST_F(UnitTest, AbilitiesAreSetUpInsideTheUnitsStepsAndAnnouncedBeforeIt) {
    TestUnit* unit = Make({Child<Probe>("a"), Child<Probe>("b")});
    EXPECT_EQ(Trace(), (Strings{"unit Construct", "a Construct", "b Construct"}));
    // Construction has been compared on its own; clearing here keeps those three lines out of the
    // comparison for the first frame.
    Trace().clear();
    // Held off by its own object from the start.
    AbilityOn<Probe>(unit, "b")->gameObject().SetActive(false);

    player.Step(kFrame);
    // Both abilities are initialized and announced, but b gets no activation lines because its
    // object is inactive. The line "announced a" lacks the " (active)" suffix, so a is not yet
    // active when it is announced. That also lets the tracer subscribe in time to record "a
    // Activated".
    EXPECT_EQ(Trace(), (Strings{"unit Initialize", "a Initialize", "announced a", "a OnActivated",
                                "a Activated", "b Initialize", "announced b", "announced unit"}));
}

// One way of ending a unit, with every line expected from that ending in order; b is inactive in
// both cases, so it has no deactivation lines.
struct EndCase {
    const char* name;
    bool destroy;  // else released, as by the pool
    Strings trace;
};

TEST_F(UnitTest, AnAbilityAnnouncesItsDisposalBeforeItsOwnDispose) {
    const std::vector<EndCase> cases = {
        {"released: the active ability is deactivated around its disposal, the inactive one is not",
         false,
         {"unit Dispose", "a OnDeactivated", "announced gone a", "a Dispose", "a Deactivated",
          "announced gone b", "b Dispose", "announced gone unit"}},
        {"destroyed: the engine disables first, then destroys",
         true,
         {"a OnDeactivated", "a Deactivated", "unit Dispose", "announced gone a", "a Dispose",
          "announced gone b", "b Dispose", "announced gone unit", "a Destroy", "b Destroy"}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestUnit* unit = Make({Child<Probe>("a"), Child<Probe>("b")});
        AbilityOn<Probe>(unit, "b")->gameObject().SetActive(false);
        player.Step(kFrame);
        Trace().clear();
        if (c.destroy) {
            engine::Destroy(&unit->gameObject());
            // Runs the frame before comparing, so the trace covers the whole destruction, down to
            // the Destroy steps that a release does not cause.
            player.Step(kFrame);
        } else {
            unit->Release();
        }
        EXPECT_EQ(Trace(), c.trace);
        // A released unit keeps its object, so it is destroyed here before the next case; the
        // clear that follows drops the lines this adds.
        if (!c.destroy) engine::DestroyImmediate(&unit->gameObject());
        Trace().clear();
    }
}

TEST_F(UnitTest, AnAbilityWhoseObjectStartsDisabledIsHeldOffByItUntilItIsEnabled) {
    TestUnit* unit = Make({Child<Probe>("a")});
    Probe* a = AbilityOn<Probe>(unit, "a");
    // The object goes inactive before the first frame, so the ability is initialized without ever
    // having been active.
    a->gameObject().SetActive(false);
    player.Step(kFrame);

    EXPECT_TRUE(a->IsLifetimeInitialized());
    EXPECT_FALSE(a->IsActive());
    DeactivatorList deactivators;
    a->GetDeactivators(deactivators);
    ASSERT_EQ(deactivators.size(), 1u);
    // The only thing holding the ability off is its own object, listed as a deactivator like one
    // added by hand.
    EXPECT_EQ(deactivators[0].id(), a->gameObject().GetInstanceID());

    Trace().clear();
    // Activation happens inside this call: the checks that follow run without another frame.
    a->gameObject().SetActive(true);
    EXPECT_TRUE(a->IsActive());
    EXPECT_EQ(Trace(), (Strings{"a OnActivated", "a Activated"}));
}

// ---- deactivators ----

TEST_F(UnitTest, DeactivatorsAreComparedByInstanceId) {
    TestUnit* unit = MakeStarted({Child<Probe>("a")});
    Probe* a = AbilityOn<Probe>(unit, "a");
    engine::GameObject* effect = engine::GameObject::Create("effect");
    engine::GameObject* other = engine::GameObject::Create("other");

    a->AddDeactivator(effect);
    // A repeated deactivator is stored once, so a single removal is enough to take it off again.
    a->AddDeactivator(effect);
    EXPECT_EQ(a->DeactivatorsCount(), 1);
    EXPECT_FALSE(a->IsActive());
    a->AddDeactivator(other);
    a->RemoveDeactivator(effect);
    EXPECT_FALSE(a->IsActive());  // still held by the other
    a->RemoveDeactivator(other);
    EXPECT_TRUE(a->IsActive());
    // The count goes 0, 1, 1, 2, 1, 0, and only leaving zero and returning to zero produce lines;
    // the calls in between change nothing visible.
    EXPECT_EQ(Trace(), (Strings{"a OnDeactivated", "a Deactivated", "a OnActivated", "a Activated"}));
}

TEST_F(UnitTest, InnerAbilitiesAreHeldOffWhileTheirParentIsInactive) {
    TestUnit* unit = MakeStarted({Child<Probe>("parent"), Child<Probe>("inner", true, "parent")});
    Probe* parent = AbilityOn<Probe>(unit, "parent");
    Probe* inner = AbilityOn<Probe>(unit, "inner");
    engine::GameObject* effect = engine::GameObject::Create("effect");
    engine::GameObject* stun = engine::GameObject::Create("stun");
    // Rules out an inner ability that was inactive from the start, which would make the checks
    // after the parent's deactivation pass for the wrong reason.
    ASSERT_TRUE(inner->IsActive());

    parent->AddDeactivator(effect);
    EXPECT_FALSE(inner->IsActive());
    DeactivatorList held;
    inner->GetDeactivators(held);
    ASSERT_EQ(held.size(), 1u);
    // The parent stands in by its placement component, not by its object.
    EXPECT_EQ(held[0].id(), parent->transform().GetInstanceID());
    EXPECT_NE(held[0].id(), parent->gameObject().GetInstanceID());

    // The inner ability now has two deactivators, the parent's placement component and the stun.
    // Reactivating the parent takes away only the first, so the inner ability stays off until the
    // stun is removed too.
    inner->AddDeactivator(stun);
    parent->RemoveDeactivator(effect);
    EXPECT_TRUE(parent->IsActive());
    EXPECT_FALSE(inner->IsActive());
    inner->RemoveDeactivator(stun);
    EXPECT_TRUE(inner->IsActive());
}

TEST_F(UnitTest, AnInnerAbilityOfAParentInactiveAtInitializationStartsHeldOff) {
    TestUnit* unit = Make({Child<Probe>("parent"), Child<Probe>("inner", true, "parent")});
    Probe* parent = AbilityOn<Probe>(unit, "parent");
    Probe* inner = AbilityOn<Probe>(unit, "inner");
    parent->AddDeactivator(engine::GameObject::Create("effect"));  // before initialization: only recorded
    player.Step(kFrame);
    EXPECT_FALSE(parent->IsActive());
    // Nothing was added to the inner ability directly; the parent's state at initialization is
    // enough to hold it off.
    EXPECT_FALSE(inner->IsActive());
}

// ---- lookups ----

TEST_F(UnitTest, LookupsFindTheFirstMatchAndRememberTheAnswer) {
    TestUnit* unit = MakeStarted({Child<Probe>("p"), Child<MarkedProbe>("m1"), Child<MarkedProbe>("m2")});

    IMarker* marker = nullptr;
    ASSERT_TRUE(unit->TryGetAbility(marker));
    // Abilities are searched in the order of the template's children, so m1 is found before m2,
    // and p is passed over because it does not implement the interface.
    EXPECT_EQ(AbilityTracer::Name(marker), "m1");
    EXPECT_TRUE(unit->IsCached<IMarker>());
    EXPECT_EQ(unit->GetAbility<IMarker>(), marker);
    EXPECT_EQ(AbilityTracer::Name(unit->GetAbility<Probe>()), "p");

    std::vector<Probe*> probes = unit->GetAbilities<Probe>();
    // Derived types count as matches, so the list holds p, m1 and m2, in that order.
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_EQ(probes[1]->name(), "m1");

    EXPECT_EQ(unit->GetAbility<ActiveProbe>(), nullptr);
    // The repeated lookup is answered by the remembered absence, so the count below is 1 and not
    // 2.
    EXPECT_EQ(unit->GetAbility<ActiveProbe>(), nullptr);
    EXPECT_EQ(unit->NullAbilitiesCount(), 1);
}

// An earlier "none" must not hide an ability added later that satisfies it.
TEST_F(UnitTest, AddingAnAbilityDropsTheAbsentAnswersItSatisfies) {
    TestUnit* unit = MakeStarted({Child<PassiveProbe>("passive")});
    EXPECT_EQ(unit->GetAbility<IMarker>(), nullptr);
    EXPECT_EQ(unit->GetAbility<Probe>(), nullptr);
    EXPECT_EQ(unit->GetAbility<ActiveProbe>(), nullptr);
    EXPECT_EQ(unit->NullAbilitiesCount(), 3);

    // MarkedProbe satisfies two of the three remembered absences, which is why the count drops
    // from 3 to 1.
    MarkedProbe* added = unit->AddAbility<MarkedProbe>();
    EXPECT_EQ(unit->GetAbility<IMarker>(), added);  // an interface it implements
    EXPECT_EQ(unit->GetAbility<Probe>(), added);    // a base class
    EXPECT_EQ(unit->NullAbilitiesCount(), 1);       // the one it does not satisfy stays
    EXPECT_TRUE(unit->IsKnownAbsent<ActiveProbe>());
}

// Removing must not leave answers naming the removed ability, nor hide the abilities that remain.
TEST_F(UnitTest, RemovingAnAbilityForgetsEveryAnswerNamingItAndNoOther) {
    TestUnit* unit = MakeStarted({Child<Probe>("p1"), Child<Probe>("p2"), Child<MarkedProbe>("m")});
    Probe* p1 = AbilityOn<Probe>(unit, "p1");
    Probe* p2 = AbilityOn<Probe>(unit, "p2");
    MarkedProbe* m = AbilityOn<MarkedProbe>(unit, "m");
    // These three lookups are checks and setup at once: they leave two cached answers naming p1
    // and one naming m for the removals below to deal with.
    ASSERT_EQ(unit->GetAbility<Probe>(), p1);
    ASSERT_EQ(unit->GetAbility<IMarker>(), m);
    ASSERT_EQ(unit->GetAbility<IAbilityBase>(), p1);

    unit->RemoveAbility(p2);  // the second of its type: the first stays findable
    EXPECT_EQ(unit->GetAbility<Probe>(), p1);
    EXPECT_FALSE(p2->IsLifetimeInitialized());
    EXPECT_TRUE(IsAlive(p2));  // it was there from the start: it keeps its object

    unit->RemoveAbility(m);  // cached under an interface and under its exact type
    EXPECT_EQ(unit->GetAbility<IMarker>(), nullptr);
    EXPECT_TRUE(unit->IsKnownAbsent<IMarker>());
    // The test makes no lookup of MarkedProbe itself, yet the type is known absent once its last
    // ability is gone.
    EXPECT_TRUE(unit->IsKnownAbsent<MarkedProbe>());

    unit->RemoveAbility(p1);  // cached under a base interface: the next lookup finds what remains
    EXPECT_EQ(unit->GetAbility<IAbilityBase>(), nullptr);
    EXPECT_TRUE(unit->IsKnownAbsent<Probe>());

    // Probe and IAbilityBase both have remembered absences at this point, so the lookups below
    // fail unless adding clears them.
    Probe* again = unit->AddAbility<Probe>();
    EXPECT_EQ(unit->GetAbility<Probe>(), again);
    EXPECT_EQ(unit->GetAbility<IAbilityBase>(), again);
}

TEST_F(UnitTest, RemovingTheFirstOfTwoLeavesTheSecondFindable) {
    TestUnit* unit = MakeStarted({Child<Probe>("p1"), Child<Probe>("p2")});
    Probe* p1 = AbilityOn<Probe>(unit, "p1");
    ASSERT_EQ(unit->GetAbility<Probe>(), p1);
    unit->RemoveAbility(p1);
    EXPECT_EQ(AbilityTracer::Name(unit->GetAbility<Probe>()), "p2");
    // With p2 still there, removing p1 must not mark the whole type as absent.
    EXPECT_FALSE(unit->IsKnownAbsent<Probe>());
}

TEST_F(UnitTest, AbilitiesAddedOnNewObjectsAreForgottenAndDestroyedWhenTheUnitIsDisposed) {
    TestUnit* unit = MakeStarted({Child<Probe>("p")});
    MarkedProbe* added = unit->AddAbility<MarkedProbe>();
    EXPECT_EQ(added->gameObject().name(), "MarkedProbe");
    EXPECT_EQ(added->gameObject().parent(), &unit->gameObject());
    EXPECT_TRUE(added->IsActive());
    // Adding a type the unit already has returns the existing ability instead of creating a second
    // one.
    EXPECT_EQ(unit->AddAbility<MarkedProbe>(), added);
    ASSERT_EQ(unit->GetAbility<IMarker>(), added);

    // The reference turns false once its object is destroyed, which a plain pointer could not
    // show.
    engine::Ref<MarkedProbe> ref = added;
    unit->Release();
    EXPECT_EQ(unit->GetAbility<IMarker>(), nullptr);
    // Only p from the template stays listed; the added ability is dropped at release, and its
    // object is gone by the end of the next frame.
    EXPECT_EQ(unit->Abilities().size(), 1u);
    player.Step(kFrame);
    EXPECT_FALSE(ref);
}

// A status effect whose deactivation removes it from its unit, while the unit is disposing.
TEST_F(UnitTest, AnAbilityRemovingItselfDuringTheUnitsDisposalSkipsNoOtherAbility) {
    TestUnit* unit =
        MakeStarted({Child<Probe>("x"), Child<Probe>("s"), Child<Probe>("y"), Child<Probe>("z")});
    Probe* s = AbilityOn<Probe>(unit, "s");
    // Release deactivates s, which runs this hook and so calls RemoveAbility while the unit is
    // still working through its abilities.
    s->onDeactivated = [unit](Probe& self) { unit->RemoveAbility(&self); };

    unit->Release();
    Strings gone;
    for (const std::string& line : Trace())
        if (line.rfind("announced gone ", 0) == 0) gone.push_back(line);
    EXPECT_EQ(gone, (Strings{"announced gone x", "announced gone s", "announced gone y", "announced gone z",
                             "announced gone unit"}));
    std::vector<IAbility<TestUnit>*> left = unit->Abilities();
    EXPECT_EQ(left.size(), 3u);
    EXPECT_EQ(unit->GetAbility<Probe>(), AbilityOn<Probe>(unit, "x"));

    Trace().clear();
    // Picking initializes the released unit again. The remaining abilities come in the order x, z,
    // y: z, which was last, now stands where s was, so code must not rely on the template order
    // after a removal.
    unit->Pick();
    EXPECT_EQ(Trace(),
              (Strings{"unit Initialize", "x Initialize", "announced x", "x OnActivated", "x Activated",
                       "z Initialize", "announced z", "z OnActivated", "z Activated", "y Initialize",
                       "announced y", "y OnActivated", "y Activated", "announced unit"}));
}

// ---- run-time abilities from templates ----

TEST_F(UnitTest, AnAbilityFromThePoolIsInitializedAtOnceEvenBeforeItsUnit) {
    // Installed before the unit exists, so a second initialization of the pooled ability during
    // the unit's first frame would show up as a logged exception.
    engine::CapturingLogSink sink;
    engine::Template effect = AbilityTemplate<MarkedProbe>("effect");
    TestUnit* unit = Make({Child<Probe>("p")});  // constructed, not yet initialized

    MarkedProbe* pooled = unit->AddAbilityFromPool<MarkedProbe>(effect);
    ASSERT_NE(pooled, nullptr);
    EXPECT_TRUE(pooled->IsLifetimeInitialized());
    EXPECT_TRUE(pooled->IsActive());
    EXPECT_EQ(pooled->Unit(), unit);
    EXPECT_EQ(pooled->gameObject().parent(), &unit->gameObject());
    // Asking again for the same template gives back the copy already on the unit, not another one
    // from the pool.
    EXPECT_EQ(unit->AddAbilityFromPool<MarkedProbe>(effect), pooled);

    player.Step(kFrame);  // the unit's own initialization leaves it alone
    EXPECT_EQ(sink.Count(engine::LogLevel::Exception), 0u);
    ASSERT_EQ(unit->GetAbility<IMarker>(), pooled);

    unit->Release();
    EXPECT_FALSE(pooled->IsLifetimeInitialized());
    EXPECT_EQ(pooled->Unit(), nullptr);
    EXPECT_FALSE(pooled->gameObject().activeSelf());  // waiting in the pool again
    EXPECT_EQ(pooled->gameObject().parent(), nullptr);
    EXPECT_EQ(unit->GetAbility<IMarker>(), nullptr);
    // Every copy made from this template is waiting again; comparing the two counts avoids relying
    // on how many copies the pool makes.
    EXPECT_EQ(Tovarin::LifetimeManagement::LifetimePool::WaitingCount(effect),
              Tovarin::LifetimeManagement::LifetimePool::CopyCount(effect));
}

// A copy cannot go back to the pool from a hierarchy that is being destroyed: it goes down with it.
TEST_F(UnitTest, APooledAbilityOfADestroyedUnitIsDestroyedWithIt) {
    engine::Template effect = AbilityTemplate<Probe>("effect");
    TestUnit* unit = MakeStarted({});
    // Held by reference, because the object is expected to be gone after the frame and a plain
    // pointer must not be used then.
    engine::Ref<Probe> pooled = unit->AddAbilityFromPool<Probe>(effect);
    ASSERT_TRUE(pooled);
    engine::Destroy(&unit->gameObject());
    player.Step(kFrame);
    EXPECT_FALSE(pooled);
}

TEST_F(UnitTest, AnAbilityCopiedFromATemplateStaysWithItsUnit) {
    TestUnit* unit = MakeStarted({});
    std::vector<IAbility<TestUnit>*> raised;
    // Subscribed before the addition, so the list shows that the event is raised exactly once,
    // with the new copy.
    unit->onAddAbility.Add([&](IAbility<TestUnit>* ability) { raised.push_back(ability); });

    Probe* copied = unit->AddAbility<Probe>(AbilityTemplate<Probe>("copied"));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(raised, (std::vector<IAbility<TestUnit>*>{copied}));
    EXPECT_TRUE(copied->IsActive());

    unit->Release();
    // Unlike a pooled ability, which goes back at release, or one added on a new object, which is
    // destroyed, this copy survives the release and is activated again.
    unit->Pick();
    EXPECT_TRUE(copied->IsActive());
    EXPECT_EQ(unit->GetAbility<Probe>(), copied);
}

// ---- misuse ----

TEST_F(UnitTest, MisuseIsLoggedAsAnExceptionWithoutMessage) {
    TestUnit* unit = MakeStarted({Child<Probe>("a")});
    TestUnit* other = MakeStarted({});
    Probe* a = AbilityOn<Probe>(unit, "a");
    // Created after both units are set up, so it holds only what the three calls below log.
    engine::CapturingLogSink sink;

    a->AbilityInitialize(unit);  // twice
    a->AbilityDispose(other);    // another unit
    a->AbilityConstruct(other);  // re-setting the unit while initialized
    EXPECT_EQ(sink.Texts(engine::LogLevel::Exception), (Strings{"", "", ""}));
    // The refused calls leave the ability as it was: same unit, still active.
    EXPECT_EQ(a->Unit(), unit);
    EXPECT_TRUE(a->IsActive());
}

}  // namespace
}  // namespace units_test
