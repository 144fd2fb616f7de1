/*
 * Turns run-time type information into text for naming objects and logging abilities; both
 * functions start from the demangled name, and only the short form cuts it down.
 */
#include "frameworks/units/unit_framework_text.h"

#include "engine/core/object.h"
#include "frameworks/units/i_ability_base.h"
#include "frameworks/util/type_name.h"

namespace Tovarin::UnitFramework {

std::string ShortTypeName(const std::type_info& type) {
    std::string name = DemangledTypeName(type);
    // The last "::" outside template arguments starts the short name.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // For "ns::Box<ns::Item>" the first "::" sets start to 4, the one inside the brackets is
        // met at depth 1 and skipped, so the result is "Box<ns::Item>".
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

std::string AbilityText(const IAbilityBase* ability) {
    if (!ability) return "null";
    std::string type = DemangledTypeName(typeid(*ability));
    if (const auto* object = dynamic_cast<const engine::Object*>(ability))
        return object->name() + " (" + type + ")";
    return type;
}

}  // namespace Tovarin::UnitFramework
