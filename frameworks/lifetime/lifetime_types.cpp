/*
 * Turns registered type descriptions into the linked delegate trees that lifetime events use.
 * Register collects records shared by the whole process, while Build derives a separate set of
 * tables for the current player. Build works in a fixed order: Validate checks that the records
 * are complete, InitializeTypes works out which types implement or derive from which, and
 * InitializeTrees creates one node per type and links them. The later steps dereference lookups
 * without checking them, relying on Validate having passed. Lookups made without a current player
 * return null or an empty list.
 */
#include "frameworks/lifetime/lifetime_types.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/time/player.h"

namespace Tovarin::LifetimeManagement {

std::string LifetimeTypeName(const std::type_info& type) {
    int status = 0;
    // The demangled name comes back in a malloc'd buffer, so it is copied into the string and then
    // freed. On failure the raw name is used, and free accepts the null pointer.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && readable) ? readable : type.name();
    std::free(readable);
    return name;
}

// The index maps a type to its position in the vector. ILifetime is added on construction, so
// every interface chain has a record to end at.
struct LifetimeTypes::Records {
    std::vector<TypeRecord> records;
    std::unordered_map<std::type_index, size_t> recordIndex;

    Records() { Add(Describe<ILifetime>(true)); }
    void Add(TypeRecord record) {
        // The type and the current size are read before the record is moved away. Growing the
        // vector invalidates pointers obtained earlier from FindRecord.
        recordIndex.emplace(record.type, records.size());
        records.push_back(std::move(record));
    }
};

// The map of delegate trees owns the nodes; the order list and the links between nodes are plain
// pointers into it, valid until Clear.
struct LifetimeTypes::Tables {
    bool built = false;
    std::unordered_map<std::type_index, std::vector<InterfaceInfo>> allInterfaces;
    std::vector<std::type_index> lifecycleTypes;
    std::vector<std::pair<std::type_index, std::vector<std::type_index>>> availableTypes;
    std::unordered_map<std::type_index, std::unique_ptr<DelegateTreeBase>> delegateTrees;
    std::vector<DelegateTreeBase*> order;

    void Clear() {
        built = false;
        allInterfaces.clear();
        lifecycleTypes.clear();
        availableTypes.clear();
        order.clear();
        delegateTrees.clear();
    }
};

bool LifetimeTypes::InterfaceInfo::operator==(const InterfaceInfo& other) const {
    // Identity is the type alone, which is also what makes SameAs compare interface lists by type.
    return type == other.type;
}

bool LifetimeTypes::TypeRecord::SameAs(const TypeRecord& other) const {
    if (type != other.type || isInterface != other.isInterface || base != other.base ||
        interfaces.size() != other.interfaces.size())
        return false;
    // Position counts: the same interfaces listed in another order make a different record, and
    // Register then throws.
    for (size_t i = 0; i < interfaces.size(); ++i)
        if (!(interfaces[i] == other.interfaces[i])) return false;
    return true;
}

// Type information only, filled by the registration functions; every game's state is in its Tables.
LifetimeTypes::Records& LifetimeTypes::records() {
    static Records instance;
    return instance;
}

LifetimeTypes::Tables* LifetimeTypes::CurrentTables() {
    engine::Player* player = engine::Player::Current();
    return player ? player->FindService<Tables>() : nullptr;
}

void LifetimeTypes::Register(TypeRecord record) {
    // This test comes first so that repeating an identical registration is harmless even after the
    // tables are built; only a new type is refused then.
    if (const TypeRecord* existing = FindRecord(record.type)) {
        if (existing->SameAs(record)) return;
        throw std::logic_error("conflicting lifetime registrations of " + record.name);
    }
    if (Built())
        throw std::logic_error(record.name + " was registered after the lifetime type tables were built");
    records().Add(std::move(record));
}

bool LifetimeTypes::Built() {
    const Tables* tables = CurrentTables();
    return tables && tables->built;
}

const LifetimeTypes::TypeRecord* LifetimeTypes::FindRecord(std::type_index type) {
    Records& r = records();
    auto found = r.recordIndex.find(type);
    return found == r.recordIndex.end() ? nullptr : &r.records[found->second];
}

DelegateTreeBase* LifetimeTypes::Find(std::type_index type) {
    Tables* tables = CurrentTables();
    if (!tables) return nullptr;
    auto found = tables->delegateTrees.find(type);
    return found == tables->delegateTrees.end() ? nullptr : found->second.get();
}

const std::vector<DelegateTreeBase*>& LifetimeTypes::Trees() {
    // A static empty list keeps the returned reference valid when there are no tables.
    static const std::vector<DelegateTreeBase*> none;
    const Tables* tables = CurrentTables();
    return tables ? tables->order : none;
}

const std::vector<std::pair<std::type_index, std::vector<std::type_index>>>& LifetimeTypes::AvailableTypes() {
    static const std::vector<std::pair<std::type_index, std::vector<std::type_index>>> none;
    const Tables* tables = CurrentTables();
    return tables ? tables->availableTypes : none;
}

// Does nothing without a current player or when that player's tables are already built, so
// repeated calls are cheap.
void LifetimeTypes::Build() {
    engine::Player* player = engine::Player::Current();
    if (!player) return;
    Tables& tables = player->Service<Tables>();
    if (tables.built) return;
    try {
        Validate(tables);
        InitializeTypes(tables);
        InitializeTrees(tables);
    } catch (...) {
        // Partly filled tables are dropped, so a later Build starts from empty ones rather than
        // mixing in old entries.
        tables.Clear();
        throw;
    }
    tables.built = true;
}

void LifetimeTypes::Validate(Tables& tables) {
    auto missing = [](const std::string& who, const std::string& what, const std::string& name) {
        return std::logic_error(who + " names " + what + " " + name +
                                ", a lifecycle type that is not registered");
    };
    // All names are checked before any interface list is computed, because CollectInterfaces
    // silently skips a type without a record.
    for (const TypeRecord& record : records().records) {
        if (record.base && record.baseLifecycle && !FindRecord(*record.base))
            throw missing(record.name, "the base", record.baseName);
        for (const InterfaceInfo& info : record.interfaces) {
            if (info.lifecycle && !FindRecord(info.type))
                throw missing(record.name, "the interface", info.name);
            if (info.argument && info.argumentLifecycle && !FindRecord(*info.argument))
                throw missing(record.name, "the perceived or observed type", info.argumentName);
        }
    }
    for (const TypeRecord& record : records().records) {
        AllInterfaces(tables, record);
        // Catches a broken chain: if IPet were registered without naming ILifetime, IPet itself
        // would be rejected here.
        if (record.lifecycle && record.type != typeid(ILifetime) &&
            !Implements(tables, record, typeid(ILifetime)))
            throw std::logic_error(record.name +
                                   " implements ILifetime but its registration does not show how");
    }
}

// Like the interface list of a type: what its base classes implement first, then what it declares,
// each declared interface followed by the interfaces it extends. Each appears once.
const std::vector<LifetimeTypes::InterfaceInfo>& LifetimeTypes::AllInterfaces(Tables& tables,
                                                                              const TypeRecord& record) {
    auto found = tables.allInterfaces.find(record.type);
    if (found != tables.allInterfaces.end()) return found->second;
    std::vector<InterfaceInfo> all;
    CollectInterfaces(record, all);
    return tables.allInterfaces.emplace(record.type, std::move(all)).first->second;
}

// Walks depth first. With the test registrations, Watchdog yields ILifetime from its base Animal,
// then IGuard, then IPet; the ILifetime reached again through IPet is not added twice.
void LifetimeTypes::CollectInterfaces(const TypeRecord& record, std::vector<InterfaceInfo>& out) {
    if (!record.isInterface && record.base)
        if (const TypeRecord* base = FindRecord(*record.base)) CollectInterfaces(*base, out);
    for (const InterfaceInfo& info : record.interfaces) {
        Helper::AddUnique(out, info);
        if (const TypeRecord* extended = FindRecord(info.type)) CollectInterfaces(*extended, out);
    }
}

bool LifetimeTypes::Implements(Tables& tables, const TypeRecord& record, std::type_index interfaceType) {
    for (const InterfaceInfo& info : AllInterfaces(tables, record))
        if (info.type == interfaceType) return true;
    return false;
}

bool LifetimeTypes::DerivesFrom(const TypeRecord& record, std::type_index baseType) {
    // A type does not count as deriving from itself. For Puppy and Animal, the first step sees
    // Dog, the second sees Animal and returns true.
    for (const TypeRecord* r = &record; r && !r->isInterface && r->base; r = FindRecord(*r->base))
        if (*r->base == baseType) return true;
    return false;
}

void LifetimeTypes::InitializeTypes(Tables& tables) {
    const std::type_index lifetime = typeid(ILifetime);
    // ILifetime goes first and is skipped in the loop, since it does not list itself among its
    // interfaces.
    tables.lifecycleTypes = {lifetime};
    for (const TypeRecord& record : records().records) {
        if (record.type == lifetime || !Implements(tables, record, lifetime)) continue;
        Helper::AddUnique(tables.lifecycleTypes, record.type);
        for (const InterfaceInfo& info : AllInterfaces(tables, record))
            if (info.lifecycle && info.type != lifetime) Helper::AddUnique(tables.lifecycleTypes, info.type);
    }
    for (std::type_index type : tables.lifecycleTypes) {
        const TypeRecord& record = *FindRecord(type);
        std::vector<std::type_index> implementers;
        // A class is its own first implementer, while an interface lists only others. For IPet in
        // the test types that gives IGuard, Dog, Puppy and Watchdog.
        if (!record.isInterface) implementers.push_back(type);
        for (std::type_index other : tables.lifecycleTypes) {
            if (other == type) continue;
            const TypeRecord& candidate = *FindRecord(other);
            if (record.isInterface ? Implements(tables, candidate, type) : DerivesFrom(candidate, type))
                implementers.push_back(other);
        }
        tables.availableTypes.emplace_back(type, std::move(implementers));
    }
}

// Returns the type's node, creating it and then its base and interfaces recursively if needed;
// null means the type has no record or no lifecycle.
DelegateTreeBase* LifetimeTypes::AddTreeType(Tables& tables, std::type_index type) {
    const TypeRecord* record = FindRecord(type);
    if (!record || !record->lifecycle) return nullptr;
    if (auto existing = tables.delegateTrees.find(type); existing != tables.delegateTrees.end())
        return existing->second.get();

    std::unique_ptr<DelegateTreeBase> made = record->makeTree();
    DelegateTreeBase* node = made.get();
    // The node is stored before recursing, so it comes ahead of any base or interface nodes it
    // causes to be created. Its address stays fixed while the map grows.
    tables.delegateTrees.emplace(type, std::move(made));
    tables.order.push_back(node);
    // This reference survives the recursive calls below, because adding entries to an
    // unordered_map does not move existing ones.
    const std::vector<InterfaceInfo>& all = AllInterfaces(tables, *record);
    for (const InterfaceInfo& info : all) {
        // The list includes inherited interfaces, so Puppy perceives cats although only Dog
        // declares it.
        if (info.kind == InterfaceKind::Perceiver) node->autoPerceiveTypes.push_back(*info.argument);
        if (info.kind == InterfaceKind::Observer && info.argumentLifecycle)
            node->observableInstancesTypes.push_back(*info.argument);
    }
    if (!record->isInterface && record->base)
        if (DelegateTreeBase* base = AddTreeType(tables, *record->base)) {
            node->parent = base;
            base->childs.push_back(node);
        }
    // Inherited and indirect interfaces are linked too, so an interface's childs hold all
    // implementing nodes, whereas a class's childs from the base link are direct subclasses only.
    for (const InterfaceInfo& info : all)
        if (DelegateTreeBase* implemented = AddTreeType(tables, info.type)) {
            node->interfaces.push_back(implemented);
            implemented->childs.push_back(node);
        }
    return node;
}

void LifetimeTypes::InitializeTrees(Tables& tables) {
    for (const auto& [type, implementers] : tables.availableTypes) {
        AddTreeType(tables, type);
        for (std::type_index implementer : implementers) AddTreeType(tables, implementer);
    }
    // Only looks up and never creates: all nodes exist by now, and adding one would disturb the
    // loop over the order list below. A target without a tree is logged and skipped.
    auto find = [&](std::type_index type) -> DelegateTreeBase* {
        auto found = tables.delegateTrees.find(type);
        return found == tables.delegateTrees.end() ? nullptr : found->second.get();
    };
    for (DelegateTreeBase* node : tables.order) {
        for (std::type_index perceived : node->autoPerceiveTypes) {
            if (DelegateTreeBase* target = find(perceived)) {
                Helper::AddUnique(node->autoPerceive, target);
            } else {
                engine::Log::Error("");
            }
        }
        for (std::type_index observed : node->observableInstancesTypes) {
            if (DelegateTreeBase* target = find(observed)) {
                Helper::AddUnique(node->observableInstancesTrees, target);
            } else {
                engine::Log::Error("");
            }
        }
        // The parent link reaches one level, so the whole chain is walked: Puppy's list goes into
        // Dog's and then Animal's. Interfaces need no walk, as each node already holds the full
        // set.
        for (DelegateTreeBase* ancestor = node->parent; ancestor; ancestor = ancestor->parent)
            ancestor->ListBase().AddSublist(&node->ListBase());
        for (DelegateTreeBase* implemented : node->interfaces)
            implemented->ListBase().AddSublist(&node->ListBase());
    }
    // Runs as a separate pass so that each list has received all its sublists before it is
    // initialized.
    for (DelegateTreeBase* node : tables.order) node->ListBase().Initialize();
}

}  // namespace Tovarin::LifetimeManagement
