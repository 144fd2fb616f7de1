#include "frameworks/units/ability_type_tests.h"

#include <unordered_map>

namespace Tovarin::UnitFramework {

namespace {
// Facts about classes, not run state: nothing to reset between runs.
std::unordered_map<std::type_index, AbilityTypeTest>& tests() {
    static std::unordered_map<std::type_index, AbilityTypeTest> map;
    return map;
}
}  // namespace

void AbilityTypeTests::Add(std::type_index type, AbilityTypeTest test) {
    tests().emplace(type, test);
}

AbilityTypeTest AbilityTypeTests::Find(std::type_index type) {
    auto found = tests().find(type);
    return found == tests().end() ? nullptr : found->second;
}

}  // namespace Tovarin::UnitFramework
