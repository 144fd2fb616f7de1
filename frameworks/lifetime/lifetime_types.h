#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "frameworks/lifetime/delegate_tree.h"
#include "frameworks/lifetime/i_lifetime.h"

namespace Tovarin::LifetimeManagement {

// The base of a registered class that has no base class worth naming.
struct NoBase {};

// The program's lifecycle types, told by static registration instead of a scan: each class with its
// direct base and the interfaces it declares, each interface with the interfaces it extends. What a
// type implements through its base classes and through extended interfaces is worked out here.
//
// Rules: every lifecycle type named in a registration (a base, an interface, a perceived or observed
// type) must be registered itself, or the tables fail to build. Non-lifecycle types need not be, but
// an unregistered one contributes nothing beyond itself (so register an interface that extends
// ILifetimePerceiver or ILifetimeObserver). Repeating an identical registration is ignored.
//
// The registrations describe the program's classes and are kept for the whole process, so they may
// come before any Player exists. The tables built from them hold each game's listeners and live lists,
// so every Player builds its own, once, on first use; registering anything new while the current
// Player's tables are built throws std::logic_error.
class LifetimeTypes {
  public:
    template <class T, class Base, class... Interfaces>
    static void RegisterClass() {
        static_assert(std::is_class_v<T>, "a lifecycle registration names a class");
        static_assert(std::is_same_v<Base, NoBase> || std::is_base_of_v<Base, T>, "Base must be a base of T");
        static_assert((std::is_base_of_v<Interfaces, T> && ...), "every interface must be a base of T");
        static_assert(!IsLifetimeType<T> || IsLifetimeType<Base> || (IsLifetimeType<Interfaces> || ...),
                      "a class implementing ILifetime must name the base or interface it gets it from");
        TypeRecord record = Describe<T>(false);
        if constexpr (!std::is_same_v<Base, NoBase>) {
            record.base = std::type_index(typeid(Base));
            record.baseName = LifetimeTypeName(typeid(Base));
            record.baseLifecycle = IsLifetimeType<Base>;
        }
        (record.interfaces.push_back(DescribeInterface<Interfaces>()), ...);
        Register(std::move(record));
    }

    template <class I, class... Extends>
    static void RegisterInterface() {
        static_assert(std::is_class_v<I> && std::is_abstract_v<I>, "an interface is an abstract class");
        static_assert((std::is_base_of_v<Extends, I> && ...), "every extended interface must be a base of I");
        static_assert(std::is_same_v<I, ILifetime> || !IsLifetimeType<I> || (IsLifetimeType<Extends> || ...),
                      "an interface extending ILifetime must name the interface it gets it from");
        TypeRecord record = Describe<I>(true);
        (record.interfaces.push_back(DescribeInterface<Extends>()), ...);
        Register(std::move(record));
    }

    // Whether the current Player's tables are built; false without a Player.
    static bool Built();
    // Type discovery, then node building, for the current Player; once per Player, nothing without
    // one. Throws std::logic_error on an incomplete registration.
    static void Build();

    // The node of exactly this type in the current Player's tables, or null.
    static DelegateTreeBase* Find(std::type_index type);
    // Every node of the current Player, in the order they were made.
    static const std::vector<DelegateTreeBase*>& Trees();
    // For a class, the class and every lifecycle class derived from it; for an interface, every
    // lifecycle type implementing it. In discovery order; empty until the current Player built its tables.
    static const std::vector<std::pair<std::type_index, std::vector<std::type_index>>>& AvailableTypes();

  private:
    enum class InterfaceKind { Plain, Perceiver, Observer };
    struct InterfaceInfo {
        InterfaceInfo(std::type_index type, std::string name) : type(type), name(std::move(name)) {}
        std::type_index type;
        std::string name;
        bool lifecycle = false;
        InterfaceKind kind = InterfaceKind::Plain;
        std::optional<std::type_index> argument;  // X of a perceiver or observer over X
        std::string argumentName;
        bool argumentLifecycle = false;
        bool operator==(const InterfaceInfo& other) const;
    };
    struct TypeRecord {
        TypeRecord(std::type_index type, std::string name) : type(type), name(std::move(name)) {}
        std::type_index type;
        std::string name;
        bool isInterface = false;
        bool lifecycle = false;
        std::optional<std::type_index> base;
        std::string baseName;
        bool baseLifecycle = false;
        std::vector<InterfaceInfo> interfaces;  // as declared
        std::function<std::unique_ptr<DelegateTreeBase>()> makeTree;
        bool SameAs(const TypeRecord& other) const;
    };
    // The registrations, for the whole process.
    struct Records;
    // What one Player built from them.
    struct Tables;

    template <class T>
    static TypeRecord Describe(bool isInterface) {
        TypeRecord record(typeid(T), LifetimeTypeName(typeid(T)));
        record.isInterface = isInterface;
        record.lifecycle = IsLifetimeType<T>;
        if constexpr (IsLifetimeType<T>) record.makeTree = [] { return std::make_unique<DelegateTree<T>>(); };
        return record;
    }

    template <class I>
    static InterfaceInfo DescribeInterface() {
        InterfaceInfo info(typeid(I), LifetimeTypeName(typeid(I)));
        info.lifecycle = IsLifetimeType<I>;
        if constexpr (LifetimePerceiverTraits<I>::value) {
            using X = typename LifetimePerceiverTraits<I>::Type;
            info.kind = InterfaceKind::Perceiver;
            info.argument = std::type_index(typeid(X));
            info.argumentName = LifetimeTypeName(typeid(X));
            info.argumentLifecycle = IsLifetimeType<X>;
        } else if constexpr (LifetimeObserverTraits<I>::value) {
            using X = typename LifetimeObserverTraits<I>::Type;
            info.kind = InterfaceKind::Observer;
            info.argument = std::type_index(typeid(X));
            info.argumentName = LifetimeTypeName(typeid(X));
            info.argumentLifecycle = IsLifetimeType<X>;
        }
        return info;
    }

    static void Register(TypeRecord record);
    static Records& records();
    // The current Player's tables without making them; null without a Player or before first use.
    static Tables* CurrentTables();
    static const TypeRecord* FindRecord(std::type_index type);
    static void Validate(Tables& tables);
    static const std::vector<InterfaceInfo>& AllInterfaces(Tables& tables, const TypeRecord& record);
    static void CollectInterfaces(const TypeRecord& record, std::vector<InterfaceInfo>& out);
    static bool Implements(Tables& tables, const TypeRecord& record, std::type_index interfaceType);
    static bool DerivesFrom(const TypeRecord& record, std::type_index baseType);
    static void InitializeTypes(Tables& tables);
    static void InitializeTrees(Tables& tables);
    static DelegateTreeBase* AddTreeType(Tables& tables, std::type_index type);
};

}  // namespace Tovarin::LifetimeManagement
