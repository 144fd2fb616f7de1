#include "frameworks/lifetime/lifetime_types.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/log.h"

namespace Tovarin::LifetimeManagement {

std::string LifetimeTypeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && readable) ? readable : type.name();
    std::free(readable);
    return name;
}

struct LifetimeTypes::State {
    std::vector<TypeRecord> records;
    std::unordered_map<std::type_index, size_t> recordIndex;
    bool built = false;
    std::unordered_map<std::type_index, std::vector<InterfaceInfo>> allInterfaces;
    std::vector<std::type_index> lifecycleTypes;
    std::vector<std::pair<std::type_index, std::vector<std::type_index>>> availableTypes;
    std::unordered_map<std::type_index, std::unique_ptr<DelegateTreeBase>> delegateTrees;
    std::vector<DelegateTreeBase*> order;

    State() { Add(Describe<ILifetime>(true)); }
    void Add(TypeRecord record) {
        recordIndex.emplace(record.type, records.size());
        records.push_back(std::move(record));
    }
    void ClearTables() {
        built = false;
        allInterfaces.clear();
        lifecycleTypes.clear();
        availableTypes.clear();
        order.clear();
        delegateTrees.clear();
    }
};

bool LifetimeTypes::InterfaceInfo::operator==(const InterfaceInfo& other) const {
    return type == other.type;
}

bool LifetimeTypes::TypeRecord::SameAs(const TypeRecord& other) const {
    if (type != other.type || isInterface != other.isInterface || base != other.base ||
        interfaces.size() != other.interfaces.size())
        return false;
    for (size_t i = 0; i < interfaces.size(); ++i)
        if (!(interfaces[i] == other.interfaces[i])) return false;
    return true;
}

LifetimeTypes::State& LifetimeTypes::state() {
    static State instance;
    return instance;
}

void LifetimeTypes::Register(TypeRecord record) {
    State& s = state();
    if (const TypeRecord* existing = FindRecord(record.type)) {
        if (existing->SameAs(record)) return;
        throw std::logic_error("conflicting lifetime registrations of " + record.name);
    }
    if (s.built)
        throw std::logic_error(record.name + " was registered after the lifetime type tables were built");
    s.Add(std::move(record));
}

bool LifetimeTypes::Built() {
    return state().built;
}

void LifetimeTypes::Reset() {
    State& s = state();
    s.ClearTables();
    s.records.clear();
    s.recordIndex.clear();
    s.Add(Describe<ILifetime>(true));
}

const LifetimeTypes::TypeRecord* LifetimeTypes::FindRecord(std::type_index type) {
    State& s = state();
    auto found = s.recordIndex.find(type);
    return found == s.recordIndex.end() ? nullptr : &s.records[found->second];
}

DelegateTreeBase* LifetimeTypes::Find(std::type_index type) {
    State& s = state();
    auto found = s.delegateTrees.find(type);
    return found == s.delegateTrees.end() ? nullptr : found->second.get();
}

const std::vector<DelegateTreeBase*>& LifetimeTypes::Trees() {
    return state().order;
}

const std::vector<std::pair<std::type_index, std::vector<std::type_index>>>& LifetimeTypes::AvailableTypes() {
    return state().availableTypes;
}

void LifetimeTypes::Build() {
    State& s = state();
    if (s.built) return;
    try {
        Validate();
        InitializeTypes();
        InitializeTrees();
    } catch (...) {
        s.ClearTables();
        throw;
    }
    s.built = true;
}

void LifetimeTypes::Validate() {
    auto missing = [](const std::string& who, const std::string& what, const std::string& name) {
        return std::logic_error(who + " names " + what + " " + name +
                                ", a lifecycle type that is not registered");
    };
    for (const TypeRecord& record : state().records) {
        if (record.base && record.baseLifecycle && !FindRecord(*record.base))
            throw missing(record.name, "the base", record.baseName);
        for (const InterfaceInfo& info : record.interfaces) {
            if (info.lifecycle && !FindRecord(info.type))
                throw missing(record.name, "the interface", info.name);
            if (info.argument && info.argumentLifecycle && !FindRecord(*info.argument))
                throw missing(record.name, "the perceived or observed type", info.argumentName);
        }
    }
    for (const TypeRecord& record : state().records) {
        AllInterfaces(record);
        if (record.lifecycle && record.type != typeid(ILifetime) && !Implements(record, typeid(ILifetime)))
            throw std::logic_error(record.name +
                                   " implements ILifetime but its registration does not show how");
    }
}

// Like the interface list of a type: what its base classes implement first, then what it declares,
// each declared interface followed by the interfaces it extends. Each appears once.
const std::vector<LifetimeTypes::InterfaceInfo>& LifetimeTypes::AllInterfaces(const TypeRecord& record) {
    State& s = state();
    auto found = s.allInterfaces.find(record.type);
    if (found != s.allInterfaces.end()) return found->second;
    std::vector<InterfaceInfo> all;
    CollectInterfaces(record, all);
    return s.allInterfaces.emplace(record.type, std::move(all)).first->second;
}

void LifetimeTypes::CollectInterfaces(const TypeRecord& record, std::vector<InterfaceInfo>& out) {
    if (!record.isInterface && record.base)
        if (const TypeRecord* base = FindRecord(*record.base)) CollectInterfaces(*base, out);
    for (const InterfaceInfo& info : record.interfaces) {
        Helper::AddUnique(out, info);
        if (const TypeRecord* extended = FindRecord(info.type)) CollectInterfaces(*extended, out);
    }
}

bool LifetimeTypes::Implements(const TypeRecord& record, std::type_index interfaceType) {
    for (const InterfaceInfo& info : AllInterfaces(record))
        if (info.type == interfaceType) return true;
    return false;
}

bool LifetimeTypes::DerivesFrom(const TypeRecord& record, std::type_index baseType) {
    for (const TypeRecord* r = &record; r && !r->isInterface && r->base; r = FindRecord(*r->base))
        if (*r->base == baseType) return true;
    return false;
}

void LifetimeTypes::InitializeTypes() {
    State& s = state();
    const std::type_index lifetime = typeid(ILifetime);
    s.lifecycleTypes = {lifetime};
    for (const TypeRecord& record : s.records) {
        if (record.type == lifetime || !Implements(record, lifetime)) continue;
        Helper::AddUnique(s.lifecycleTypes, record.type);
        for (const InterfaceInfo& info : AllInterfaces(record))
            if (info.lifecycle && info.type != lifetime) Helper::AddUnique(s.lifecycleTypes, info.type);
    }
    for (std::type_index type : s.lifecycleTypes) {
        const TypeRecord& record = *FindRecord(type);
        std::vector<std::type_index> implementers;
        if (!record.isInterface) implementers.push_back(type);
        for (std::type_index other : s.lifecycleTypes) {
            if (other == type) continue;
            const TypeRecord& candidate = *FindRecord(other);
            if (record.isInterface ? Implements(candidate, type) : DerivesFrom(candidate, type))
                implementers.push_back(other);
        }
        s.availableTypes.emplace_back(type, std::move(implementers));
    }
}

DelegateTreeBase* LifetimeTypes::AddTreeType(std::type_index type) {
    State& s = state();
    const TypeRecord* record = FindRecord(type);
    if (!record || !record->lifecycle) return nullptr;
    if (DelegateTreeBase* existing = Find(type)) return existing;

    std::unique_ptr<DelegateTreeBase> made = record->makeTree();
    DelegateTreeBase* node = made.get();
    s.delegateTrees.emplace(type, std::move(made));
    s.order.push_back(node);
    const std::vector<InterfaceInfo>& all = AllInterfaces(*record);
    for (const InterfaceInfo& info : all) {
        if (info.kind == InterfaceKind::Perceiver) node->autoPerceiveTypes.push_back(*info.argument);
        if (info.kind == InterfaceKind::Observer && info.argumentLifecycle)
            node->observableInstancesTypes.push_back(*info.argument);
    }
    if (!record->isInterface && record->base)
        if (DelegateTreeBase* base = AddTreeType(*record->base)) {
            node->parent = base;
            base->childs.push_back(node);
        }
    for (const InterfaceInfo& info : all)
        if (DelegateTreeBase* implemented = AddTreeType(info.type)) {
            node->interfaces.push_back(implemented);
            implemented->childs.push_back(node);
        }
    return node;
}

void LifetimeTypes::InitializeTrees() {
    State& s = state();
    for (const auto& [type, implementers] : s.availableTypes) {
        AddTreeType(type);
        for (std::type_index implementer : implementers) AddTreeType(implementer);
    }
    for (DelegateTreeBase* node : s.order) {
        for (std::type_index perceived : node->autoPerceiveTypes) {
            if (DelegateTreeBase* target = Find(perceived)) {
                Helper::AddUnique(node->autoPerceive, target);
            } else {
                engine::Log::Error("");
            }
        }
        for (std::type_index observed : node->observableInstancesTypes) {
            if (DelegateTreeBase* target = Find(observed)) {
                Helper::AddUnique(node->observableInstancesTrees, target);
            } else {
                engine::Log::Error("");
            }
        }
        for (DelegateTreeBase* ancestor = node->parent; ancestor; ancestor = ancestor->parent)
            ancestor->ListBase().AddSublist(&node->ListBase());
        for (DelegateTreeBase* implemented : node->interfaces)
            implemented->ListBase().AddSublist(&node->ListBase());
    }
    for (DelegateTreeBase* node : s.order) node->ListBase().Initialize();
}

}  // namespace Tovarin::LifetimeManagement
