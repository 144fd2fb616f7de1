#pragma once

#include <algorithm>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/updatable.h"
#include "frameworks/time/updatable_extensions.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/ability_type_tests.h"
#include "frameworks/units/active_descendants.h"
#include "frameworks/units/i_unit.h"
#include "frameworks/units/interface_ref.h"
#include "frameworks/units/unit_framework_text.h"

namespace Tovarin::UnitFramework {

// Base of every unit, over the unit class itself: `class Character : public Unit<Character>`. A unit is a
// lifecycle component that owns the abilities on its object and on its active descendants (found when it
// is constructed) and those added at run time. Abilities are constructed inside the unit's construction,
// initialized and announced inside its initialization (so before the unit), disposed and announced
// inside its disposal.
//
// Lookups by class or interface are cached: a positive answer per type asked, and the types known to be
// absent. Adding an ability drops every "absent" answer it satisfies; removing one drops every answer
// that named it, and a type counts as absent again only when no remaining ability is of it.
//
// Re-entrancy: the walks over the abilities visit each ability present once, including abilities added
// during the walk; while the unit is disposing, RemoveAbility calls are held until its walk is done.
template <class U>
class Unit : public LifetimeManagement::LifetimeBehaviour,
             public virtual IUnit<U>,
             public TimeManagement::ILateUpdatable {
  public:
    using AbilityRef = InterfaceRef<IAbility<U>>;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // Initializes the abilities waiting in initializeAbilitiesList, then stops the after-frame calls.
    void OnLateUpdate() override;

    template <class T>
    bool TryGetAbility(T*& ability) {
        ability = this->template GetAbility<T>();
        return ability != nullptr;
    }

    // A new child object named after T, carrying a new T; constructed when the unit is, initialized when
    // the unit is. Destroyed when the unit is disposed. An ability cached under T is returned instead.
    template <class T>
    T* AddAbility();
    // A copy of `templateObject` from the object pool, under the unit at its position and rotation; its T
    // is constructed and initialized at once, whatever the unit's state, and goes back to the pool when
    // the unit is disposed. An ability cached under T is returned instead.
    template <class T>
    T* AddAbilityFromPool(const engine::Template& templateObject);
    // A plain copy of `templateObject` under the unit (not pooled); its T is constructed and initialized at
    // once and stays with the unit; onAddAbility is raised. An ability cached under T is returned instead.
    template <class T>
    T* AddAbility(const engine::Template& templateObject);
    // Disposes the ability (when initialized) and takes it out of the unit; an ability added at run time
    // goes back to the pool or is destroyed, one the unit had from the start keeps its object. Called
    // while the unit is disposing, it takes effect once the unit's walk over its abilities is done.
    template <class T>
    void RemoveAbility(T* ability);

    // Raised with an ability added from a template object (the plain-copy form).
    engine::Event<IAbility<U>*> onAddAbility;

    // ---- inspection ----
    std::vector<IAbility<U>*> Abilities() const;
    // Whether a lookup of T is answered from the cache, positively or as absent.
    template <class T>
    bool IsCached() const {
        return abilitiesDictionary.count(typeid(T)) > 0;
    }
    template <class T>
    bool IsKnownAbsent() const {
        return NullIndex(typeid(T)) >= 0;
    }
    int NullAbilitiesCount() const { return static_cast<int>(nullAbilitiesList.size()); }

  protected:
    void Construct() override;
    void Initialize() override;
    void Dispose() override;

    IAbility<U>* FindAbility(std::type_index type, AbilityTypeTest isA) override;
    void CollectAbilities(AbilityTypeTest isA, std::vector<IAbility<U>*>& out) const override;

  private:
    struct CacheEntry {
        AbilityRef ability;
        AbilityTypeTest isA;  // null when the cached type is not known statically
    };
    struct AbsentType {
        std::type_index type;
        AbilityTypeTest isA;
    };

    U* Self() { return static_cast<U*>(this); }

    int IndexOf(const IAbility<U>* ability) const;
    int NullIndex(std::type_index type) const;
    // Appends to `abilities` and drops every "absent" answer the ability satisfies.
    void AppendAbility(IAbility<U>* ability);
    void EnterKey(std::type_index type, IAbility<U>* ability, AbilityTypeTest isA);
    // Takes the ability out of `abilities` and out of every cached answer naming it.
    void ForgetAbility(IAbility<U>* ability, AbilityTypeTest exactTest);
    void RemoveAbilityNow(IAbility<U>* ability, AbilityTypeTest exactTest);
    template <class T>
    T* CachedAs();
    template <class Visit>
    void ForEachAbility(Visit visit);
    bool IsBeingDestroyed() const;
    static int IndexIn(const std::vector<AbilityRef>& list, const IAbility<U>* ability);

    std::vector<AbilityRef> abilities;
    std::vector<AbilityRef> initializeAbilitiesList;
    std::vector<AbilityRef> addedPoolAbilities;
    std::vector<AbilityRef> addedNewObjectAbilities;
    // Hashed by the address of the type's name: one per type in the program, and hashing the name's
    // text on every lookup showed in the frame cost.
    struct TypeHash {
        size_t operator()(std::type_index type) const noexcept {
            return std::hash<const void*>{}(type.name());
        }
    };
    std::unordered_map<std::type_index, CacheEntry, TypeHash> abilitiesDictionary;
    std::vector<AbsentType> nullAbilitiesList;
    bool disposing_ = false;
    std::vector<AbilityRef> pendingRemovals_;
};

// ---- walks ----

// Visits every ability present in `abilities` once, in list order, including abilities appended during
// the walk; one taken out before its turn is not visited.
template <class U>
template <class Visit>
void Unit<U>::ForEachAbility(Visit visit) {
    std::vector<AbilityRef> visited;
    for (;;) {
        IAbility<U>* next = nullptr;
        for (const AbilityRef& handle : abilities) {
            IAbility<U>* ability = handle.get();
            if (!ability) continue;
            bool seen = std::any_of(visited.begin(), visited.end(),
                                    [&](const AbilityRef& v) { return v.SameAs(handle); });
            if (seen) continue;
            next = ability;
            visited.push_back(handle);
            break;
        }
        if (!next) return;
        visit(next);
    }
}

template <class U>
void Unit<U>::Construct() {
    if (isLifetimeConstructed) {
        engine::Log::Exception(std::string_view());
        return;
    }
    LifetimeBehaviour::Construct();
    if (!abilities.empty()) engine::Log::Info("Wtf");
    for (IAbility<U>* ability : ActiveDescendants<IAbility<U>>(gameObject(), &gameObject())) {
        if (IndexOf(ability) >= 0) continue;  // added at run time before the unit was constructed
        AppendAbility(ability);
        std::type_index exact = typeid(*ability);
        EnterKey(exact, ability, AbilityTypeTests::Find(exact));
    }
    ForEachAbility([this](IAbility<U>* ability) {
        // Abilities added from a template were set up when they were added.
        if (ability->IsLifetimeInitialized() && ability->Unit() == Self()) return;
        ability->AbilityConstruct(Self());
    });
}

template <class U>
void Unit<U>::Initialize() {
    if (isLifetimeInitialized) {
        engine::Log::Exception(std::string_view());
        return;
    }
    LifetimeBehaviour::Initialize();
    ForEachAbility([this](IAbility<U>* ability) {
        if (ability->IsLifetimeInitialized() && ability->Unit() == Self()) return;
        ability->AbilityInitialize(Self());
    });
}

template <class U>
void Unit<U>::Dispose() {
    if (!isLifetimeInitialized) {
        engine::Log::Exception(std::string_view());
        return;
    }
    LifetimeBehaviour::Dispose();
    {
        // Removals asked for by an ability's disposal (a status effect removing itself) wait for the walk.
        struct Guard {
            bool& flag;
            ~Guard() { flag = false; }
        } guard{disposing_};
        disposing_ = true;
        ForEachAbility([this](IAbility<U>* ability) { ability->AbilityDispose(Self()); });
    }
    std::vector<AbilityRef> pending = std::move(pendingRemovals_);
    pendingRemovals_.clear();
    for (const AbilityRef& handle : pending)
        if (IAbility<U>* ability = handle.get()) RemoveAbilityNow(ability, nullptr);

    // Copies of a hierarchy that is being destroyed go down with it instead of back to the pool.
    bool dying = IsBeingDestroyed();
    std::vector<AbilityRef> pooled = std::move(addedPoolAbilities);
    addedPoolAbilities.clear();
    for (const AbilityRef& handle : pooled) {
        IAbility<U>* ability = handle.get();
        if (!ability) continue;
        if (auto* typed = dynamic_cast<Ability<U>*>(ability)) typed->ClearUnit();
        ForgetAbility(ability, nullptr);
        auto* component = dynamic_cast<engine::Component*>(ability);
        if (component && !dying) LifetimeManagement::LifetimePool::RestoreInstance(&component->gameObject());
    }
    std::vector<AbilityRef> made = std::move(addedNewObjectAbilities);
    addedNewObjectAbilities.clear();
    for (const AbilityRef& handle : made) {
        IAbility<U>* ability = handle.get();
        if (!ability) continue;
        ForgetAbility(ability, nullptr);
        if (auto* component = dynamic_cast<engine::Component*>(ability))
            engine::Destroy(&component->gameObject());
    }
}

template <class U>
void Unit<U>::OnLateUpdate() {
    std::vector<AbilityRef> waiting = std::move(initializeAbilitiesList);
    initializeAbilitiesList.clear();
    for (const AbilityRef& handle : waiting)
        if (IAbility<U>* ability = handle.get()) ability->AbilityInitialize(Self());
    TimeManagement::DisableLateUpdates(this);
}

// ---- lookups ----

template <class U>
IAbility<U>* Unit<U>::FindAbility(std::type_index type, AbilityTypeTest isA) {
    auto cached = abilitiesDictionary.find(type);
    if (cached != abilitiesDictionary.end()) {
        if (IAbility<U>* ability = cached->second.ability.get()) return ability;
        abilitiesDictionary.erase(cached);  // its object is gone; look again
    }
    if (NullIndex(type) >= 0) return nullptr;
    for (const AbilityRef& handle : abilities) {
        IAbility<U>* ability = handle.get();
        if (ability && isA(ability)) {
            abilitiesDictionary.insert_or_assign(type, CacheEntry{handle, isA});
            return ability;
        }
    }
    nullAbilitiesList.push_back(AbsentType{type, isA});
    return nullptr;
}

template <class U>
void Unit<U>::CollectAbilities(AbilityTypeTest isA, std::vector<IAbility<U>*>& out) const {
    for (const AbilityRef& handle : abilities)
        if (IAbility<U>* ability = handle.get(); ability && isA(ability)) out.push_back(ability);
}

template <class U>
std::vector<IAbility<U>*> Unit<U>::Abilities() const {
    std::vector<IAbility<U>*> result;
    for (const AbilityRef& handle : abilities)
        if (IAbility<U>* ability = handle.get()) result.push_back(ability);
    return result;
}

template <class U>
template <class T>
T* Unit<U>::CachedAs() {
    auto cached = abilitiesDictionary.find(typeid(T));
    if (cached == abilitiesDictionary.end()) return nullptr;
    IAbility<U>* ability = cached->second.ability.get();
    if (!ability) {
        abilitiesDictionary.erase(cached);
        return nullptr;
    }
    return engine::FastCast<T>(ability);
}

// ---- adding and removing ----

template <class U>
template <class T>
T* Unit<U>::AddAbility() {
    static_assert(std::is_base_of_v<engine::Component, T> && std::is_convertible_v<T*, IAbility<U>*>,
                  "an ability of this unit class");
    if (T* existing = CachedAs<T>()) return existing;
    engine::GameObject* child = engine::GameObject::Create(ShortTypeName(typeid(T)), &transform());
    T* ability = child->AddComponent<T>();
    AppendAbility(ability);
    addedNewObjectAbilities.emplace_back(ability);
    if (isLifetimeConstructed) {
        EnterKey(typeid(T), ability, &IsAbilityOf<T>);
        ability->AbilityConstruct(Self());
    }
    if (isLifetimeInitialized) ability->AbilityInitialize(Self());
    return ability;
}

template <class U>
template <class T>
T* Unit<U>::AddAbilityFromPool(const engine::Template& templateObject) {
    static_assert(std::is_base_of_v<engine::Component, T> && std::is_convertible_v<T*, IAbility<U>*>,
                  "an ability of this unit class");
    if (T* existing = CachedAs<T>()) return existing;
    engine::Transform& placement = transform();
    engine::GameObject* copy = LifetimeManagement::LifetimePool::GetInstance(
        templateObject, &placement, placement.position(), placement.rotation());
    if (!copy) return nullptr;
    T* ability = copy->GetComponent<T>();
    if (!ability) {
        engine::Log::Error("The template " + templateObject.name() + " has no " + ShortTypeName(typeid(T)));
        LifetimeManagement::LifetimePool::RestoreInstance(copy);
        return nullptr;
    }
    EnterKey(typeid(T), ability, &IsAbilityOf<T>);
    AppendAbility(ability);
    addedPoolAbilities.emplace_back(ability);
    ability->AbilityConstruct(Self());
    ability->AbilityInitialize(Self());
    return ability;
}

template <class U>
template <class T>
T* Unit<U>::AddAbility(const engine::Template& templateObject) {
    static_assert(std::is_base_of_v<engine::Component, T> && std::is_convertible_v<T*, IAbility<U>*>,
                  "an ability of this unit class");
    if (T* existing = CachedAs<T>()) return existing;
    engine::GameObject* copy = templateObject.Instantiate(&transform());
    if (!copy) return nullptr;
    T* ability = copy->GetComponent<T>();
    if (!ability) {
        engine::Log::Error("The template " + templateObject.name() + " has no " + ShortTypeName(typeid(T)));
        engine::Destroy(copy);
        return nullptr;
    }
    EnterKey(typeid(T), ability, &IsAbilityOf<T>);
    ability->AbilityConstruct(Self());
    ability->AbilityInitialize(Self());
    AppendAbility(ability);
    onAddAbility.Invoke(ability);
    return ability;
}

template <class U>
template <class T>
void Unit<U>::RemoveAbility(T* ability) {
    static_assert(std::is_convertible_v<T*, IAbility<U>*>, "an ability of this unit class");
    IAbility<U>* removed = ability;
    if (!removed || IndexOf(removed) < 0) return;
    if (disposing_) {
        if (IndexIn(pendingRemovals_, removed) < 0) pendingRemovals_.emplace_back(removed);
        return;
    }
    AbilityTypeTest exactTest = typeid(*removed) == typeid(T) ? &IsAbilityOf<T> : nullptr;
    RemoveAbilityNow(removed, exactTest);
}

template <class U>
void Unit<U>::RemoveAbilityNow(IAbility<U>* ability, AbilityTypeTest exactTest) {
    if (ability->IsLifetimeInitialized()) ability->AbilityDispose(Self());
    if (IndexOf(ability) < 0) return;  // its disposal removed it already
    ForgetAbility(ability, exactTest);
    auto* component = dynamic_cast<engine::Component*>(ability);
    if (int pooled = IndexIn(addedPoolAbilities, ability); pooled >= 0) {
        LifetimeManagement::InternalListExtensions::RemoveAtSwapBack(addedPoolAbilities, pooled);
        if (auto* typed = dynamic_cast<Ability<U>*>(ability)) typed->ClearUnit();
        if (component && !IsBeingDestroyed())
            LifetimeManagement::LifetimePool::RestoreInstance(&component->gameObject());
    } else if (int made = IndexIn(addedNewObjectAbilities, ability); made >= 0) {
        LifetimeManagement::InternalListExtensions::RemoveAtSwapBack(addedNewObjectAbilities, made);
        if (component) engine::Destroy(&component->gameObject());
    }
}

// ---- cache upkeep ----

template <class U>
int Unit<U>::IndexIn(const std::vector<AbilityRef>& list, const IAbility<U>* ability) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Is(ability)) return static_cast<int>(i);
    return -1;
}

template <class U>
int Unit<U>::IndexOf(const IAbility<U>* ability) const {
    return IndexIn(abilities, ability);
}

template <class U>
int Unit<U>::NullIndex(std::type_index type) const {
    for (size_t i = 0; i < nullAbilitiesList.size(); ++i)
        if (nullAbilitiesList[i].type == type) return static_cast<int>(i);
    return -1;
}

template <class U>
void Unit<U>::AppendAbility(IAbility<U>* ability) {
    abilities.emplace_back(ability);
    std::erase_if(nullAbilitiesList, [ability](const AbsentType& absent) { return absent.isA(ability); });
}

template <class U>
void Unit<U>::EnterKey(std::type_index type, IAbility<U>* ability, AbilityTypeTest isA) {
    auto cached = abilitiesDictionary.find(type);
    if (cached != abilitiesDictionary.end() && cached->second.ability.get()) return;  // the first one wins
    abilitiesDictionary.insert_or_assign(type, CacheEntry{AbilityRef(ability), isA});
}

template <class U>
void Unit<U>::ForgetAbility(IAbility<U>* ability, AbilityTypeTest exactTest) {
    if (int index = IndexOf(ability); index >= 0)
        LifetimeManagement::InternalListExtensions::RemoveAtSwapBack(abilities, index);

    std::type_index exact = typeid(*ability);
    std::vector<AbsentType> recheck;
    recheck.push_back(AbsentType{exact, exactTest ? exactTest : AbilityTypeTests::Find(exact)});
    for (auto it = abilitiesDictionary.begin(); it != abilitiesDictionary.end();) {
        if (it->second.ability.Is(ability) || !it->second.ability.get()) {
            if (it->first == exact) {
                if (!recheck.front().isA) recheck.front().isA = it->second.isA;
            } else {
                recheck.push_back(AbsentType{it->first, it->second.isA});
            }
            it = abilitiesDictionary.erase(it);
        } else {
            ++it;
        }
    }
    // A type is absent only when no remaining ability is of it; otherwise the next lookup finds the next.
    for (const AbsentType& type : recheck) {
        if (!type.isA || NullIndex(type.type) >= 0 || abilitiesDictionary.count(type.type)) continue;
        bool remains = std::any_of(abilities.begin(), abilities.end(), [&](const AbilityRef& handle) {
            IAbility<U>* other = handle.get();
            return other && type.isA(other);
        });
        if (!remains) nullAbilitiesList.push_back(type);
    }
}

template <class U>
bool Unit<U>::IsBeingDestroyed() const {
    if (destroyRequested()) return true;
    for (const engine::GameObject* g = &gameObject(); g; g = g->parent())
        if (g->destroyRequested()) return true;
    // The engine stops listing a component once its destruction has begun.
    for (const engine::Component* component : gameObject().template GetComponents<engine::Component>())
        if (component == this) return false;
    return true;
}

}  // namespace Tovarin::UnitFramework
