#pragma once

#include <string>
#include <typeinfo>

namespace Tovarin {

// A readable, fully qualified C++ name of a type ("Tovarin::AbManager"), from the compiler's type
// information.
std::string DemangledTypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    return DemangledTypeName(typeid(T));
}

}  // namespace Tovarin
