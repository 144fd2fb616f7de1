/*
 * Provides the recording types and builders behind the tests. Building starts from ChildAbility
 * entries, which UnitTemplate turns into a root object with one child object per entry. As the
 * framework then drives the copy through its lifecycle, the overridden steps and the two tracers
 * append lines to the one trace. The types must be registered before units are made, which
 * constructing TestTypes does.
 */
#pragma once

// A small unit class and abilities for the unit framework's tests. Every step and announcement goes to
// one trace, so tests can compare whole orders.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/i_act_ability.h"
#include "frameworks/units/i_active_ability.h"
#include "frameworks/units/i_passive_ability.h"
#include "frameworks/units/passive_system.h"
#include "frameworks/units/register_unit_framework_types.h"
#include "frameworks/units/unit.h"

namespace units_test {

using namespace Tovarin::UnitFramework;
using Tovarin::LifetimeManagement::ILifetimePerceiver;
using Tovarin::LifetimeManagement::Lifetime;

constexpr float kFrame = 1.0f / 60;

// A static inside an inline function is one object for the whole program, so its lines outlive
// each test until someone clears them.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}
inline void Record(std::string line) {
    Trace().push_back(std::move(line));
}

// Each step records itself before calling the base, because the base step drives the abilities and
// their lines have to follow the unit's own. Leaving out the base call would leave the abilities
// without that step.
class TestUnit : public Unit<TestUnit> {
  protected:
    void Construct() override {
        Record(name() + " Construct");
        Unit::Construct();
    }
    void Initialize() override {
        Record(name() + " Initialize");
        Unit::Initialize();
    }
    void Dispose() override {
        Record(name() + " Dispose");
        Unit::Dispose();
    }
};

// Records its steps under its object's name; optional hooks let a test act from inside a step.
class Probe : public Ability<TestUnit> {
  public:
    std::function<void(Probe&)> onDeactivated;
    std::function<void(Probe&)> onDispose;

  protected:
    void Construct() override { Record(name() + " Construct"); }
    void Initialize() override { Record(name() + " Initialize"); }
    void Dispose() override {
        Record(name() + " Dispose");
        // The line is recorded before the hook runs, so whatever the hook causes comes after it in
        // the trace. The check is needed because calling an empty std::function throws.
        if (onDispose) onDispose(*this);
    }
    void Destroy() override { Record(name() + " Destroy"); }
    void OnActivated() override { Record(name() + " OnActivated"); }
    void OnDeactivated() override {
        Record(name() + " OnDeactivated");
        if (onDeactivated) onDeactivated(*this);
    }
};

class DerivedProbe : public Probe {};

// A lifecycle interface some abilities implement.
class IMarker : public virtual IAbilityBase {};
// Virtual inheritance lets interfaces share one IAbilityBase within an object; going from that
// base back to a concrete type then takes a dynamic_cast.
class MarkedProbe : public Probe, public virtual IMarker {};

class PassiveProbe : public Ability<TestUnit>, public virtual IPassiveAbility {
  public:
    std::function<void(PassiveProbe&)> act;
    void PassiveAct() override {
        Record(name() + " acts");
        if (act) act(*this);
    }
};

class ActiveProbe : public Ability<TestUnit>, public virtual IActiveAbility {};

class ActProbe : public Ability<TestUnit>, public virtual IActAbility {
  public:
    engine::Event<IActAbility*>& Acted() override { return acted; }
    // Raises the event at once and passes itself, so listeners run before Act returns.
    void Act() override { acted.Invoke(this); }

  private:
    engine::Event<IActAbility*> acted;
};

// Hears every ability's announcements and events.
class AbilityTracer : public ILifetimePerceiver<IAbilityBase> {
  public:
    void OnInitialized(IAbilityBase* ability) override {
        Record("announced " + Name(ability) + (ability->IsActive() ? " (active)" : ""));
        // An ability is announced again each time it is initialized, for example when a released
        // unit is picked. Handlers are added only when its id is new, as a second set would record
        // every "Activated" line twice. The lambdas capture nothing, so they do not depend on the
        // tracer's lifetime.
        if (subscribed.insert(dynamic_cast<const engine::Object*>(ability)->GetInstanceID()).second) {
            ability->Activated().Add([](IAbilityBase* a) { Record(Name(a) + " Activated"); });
            ability->Deactivated().Add([](IAbilityBase* a) { Record(Name(a) + " Deactivated"); });
        }
    }
    void OnDisposed(IAbilityBase* ability) override { Record("announced gone " + Name(ability)); }
    static std::string Name(const IAbilityBase* ability) {
        const auto* component = dynamic_cast<const engine::Component*>(ability);
        // A null ability and one that is not a component both fail the cast and are named "?".
        return component ? component->name() : "?";
    }
    std::set<int> subscribed;  // by id: addresses are reused
};

class UnitTracer : public ILifetimePerceiver<TestUnit> {
  public:
    void OnInitialized(TestUnit* unit) override { Record("announced " + unit->name()); }
    void OnDisposed(TestUnit* unit) override { Record("announced gone " + unit->name()); }
};

// Types come after the ones they name as bases, so IMarker and Probe precede MarkedProbe. This
// runs for each fixture, so registration gets repeated within one test process.
inline void RegisterTestTypes() {
    RegisterUnitFrameworkTypes();
    Lifetime::RegisterInterface<IMarker, IAbilityBase>();
    RegisterUnitType<TestUnit>();
    RegisterAbilityType<Probe>();
    RegisterAbilityType<DerivedProbe, Probe>();
    RegisterAbilityType<MarkedProbe, Probe, IMarker>();
    RegisterAbilityType<PassiveProbe, Ability<TestUnit>, IPassiveAbility>();
    RegisterAbilityType<ActiveProbe, Ability<TestUnit>, IActiveAbility>();
    RegisterAbilityType<ActProbe, Ability<TestUnit>, IActAbility>();
}

// The types registered and the trace cleared, before the fixture's Player.
struct TestTypes {
    TestTypes() {
        RegisterTestTypes();
        // Removes lines left by an earlier test, including those from its teardown.
        Trace().clear();
    }
};

// One ability on a child object of a unit template.
struct ChildAbility {
    std::string name;
    // Adds the component; the concrete type is hidden in the function, so one list can mix
    // different ability types.
    std::function<void(engine::GameObject&)> add;
    bool active = true;
    std::string parent;  // name of another child to sit under; empty for the unit's object
};

template <class T>
ChildAbility Child(std::string name, bool active = true, std::string parent = "") {
    return ChildAbility{std::move(name), [](engine::GameObject& g) { g.AddComponent<T>(); }, active,
                        std::move(parent)};
}

// A template of a unit object "unit" with abilities on child objects, in the given order.
inline engine::Template UnitTemplate(std::vector<ChildAbility> children, std::string name = "unit") {
    // The lambda keeps its own copies of the list and the name, since it can run after the
    // arguments are gone and once per copy.
    return engine::Template(name, [children, name](engine::GameObject& root) {
        root.set_name(name);
        root.AddComponent<TestUnit>();
        std::vector<engine::GameObject*> made;
        for (const ChildAbility& entry : children) {
            engine::Transform* parent = &root.transform();
            // Only children already made are searched, so a parent must be listed before its inner
            // abilities. A name that matches none leaves the child under the root, and among equal
            // names the last one wins.
            for (engine::GameObject* m : made)
                if (m->name() == entry.parent) parent = &m->transform();
            engine::GameObject* child = engine::GameObject::Create(entry.name, parent);
            // Set before the component is added, so an ability with active false is never on an
            // active object during building.
            child->SetActive(entry.active);
            entry.add(*child);
            made.push_back(child);
        }
    });
}

// A template of one ability object.
template <class T>
engine::Template AbilityTemplate(std::string name) {
    return engine::Template(name, [name](engine::GameObject& g) {
        g.set_name(name);
        g.AddComponent<T>();
    });
}

template <class T>
T* AbilityOn(TestUnit* unit, const std::string& objectName) {
    // Walks the object hierarchy instead of asking the unit, so fetching a pointer does not fill
    // the lookup cache that tests inspect. Derived types match too: AbilityOn<Probe> also finds a
    // MarkedProbe with that name.
    for (T* ability : unit->gameObject().GetComponentsInChildren<T>(true))
        if (ability->name() == objectName) return ability;
    return nullptr;
}

}  // namespace units_test
