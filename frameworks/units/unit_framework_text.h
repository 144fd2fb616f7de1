#pragma once

#include <string>
#include <typeinfo>

namespace engine {
class Object;
}

namespace Tovarin::UnitFramework {

class IAbilityBase;

// The type's name without namespaces ("MoveAbility"), as objects made for a type are named.
std::string ShortTypeName(const std::type_info& type);

// The text form of an ability in log lines: "<object name> (<type>)" for an engine object, else the type.
std::string AbilityText(const IAbilityBase* ability);

}  // namespace Tovarin::UnitFramework
