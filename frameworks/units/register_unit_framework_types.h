#pragma once

#include "engine/core/game_object.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/ability_type_tests.h"
#include "frameworks/units/i_ability.h"
#include "frameworks/units/unit.h"

namespace Tovarin::UnitFramework {

// Registers this library's lifecycle types (the ability interfaces and the two systems), and the
// registry's own. Call before the registry is first used; repeating it is harmless.
void RegisterUnitFrameworkTypes();

// The generic lifecycle types of the units of class U: IAbility<U>, Ability<U>, Unit<U>.
template <class U>
void RegisterUnitGenerics() {
    using LifetimeManagement::Lifetime;
    Lifetime::RegisterInterface<IAbility<U>, IAbilityBase>();
    Lifetime::RegisterType<Ability<U>, engine::Behaviour, IAbility<U>>();
    Lifetime::RegisterType<Unit<U>, LifetimeManagement::LifetimeBehaviour>();
}

// A unit class: `RegisterUnitType<Character>()`.
template <class U, class Base = Unit<U>, class... Interfaces>
void RegisterUnitType() {
    RegisterUnitGenerics<U>();
    LifetimeManagement::Lifetime::RegisterType<U, Base, Interfaces...>();
}

// An ability class with its direct base and the lifecycle interfaces it declares:
// `RegisterAbilityType<AttackAbility, Ability<Character>, IPassiveAbility>()`.
template <class T, class Base = Ability<typename T::UnitType>, class... Interfaces>
void RegisterAbilityType() {
    RegisterUnitGenerics<typename T::UnitType>();
    LifetimeManagement::Lifetime::RegisterType<T, Base, Interfaces...>();
    AbilityTypeTests::Register<T>();
}

}  // namespace Tovarin::UnitFramework
