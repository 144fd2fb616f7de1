#pragma once

#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

// dynamic_cast<T*>(from) for lookups made every frame (components by interface, abilities by type).
// Within one complete type, where a base sits relative to another never changes, so the answer is
// worked out once per dynamic type of `from` (and per place of `from` in it) and reused.
template <class T, class From>
T* FastCast(From* from) {
    static_assert(std::is_polymorphic_v<From>, "FastCast needs a polymorphic source");
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    constexpr std::ptrdiff_t kNone = std::numeric_limits<std::ptrdiff_t>::min();
    struct Entry {
        std::ptrdiff_t fromOffset;
        std::ptrdiff_t toOffset;  // kNone: not a T
    };
    if (!from) return nullptr;
    thread_local std::unordered_map<const std::type_info*, Entry> known;
    const std::type_info* type = &typeid(*from);
    Byte* base = static_cast<Byte*>(dynamic_cast<std::conditional_t<std::is_const_v<From>, const void*, void*>>(from));
    std::ptrdiff_t fromOffset = reinterpret_cast<Byte*>(from) - base;
    auto it = known.find(type);
    if (it == known.end() || it->second.fromOffset != fromOffset) {
        T* cast = dynamic_cast<T*>(from);
        if (it != known.end()) return cast;  // the same type reached through another base: rare
        it = known.emplace(type, Entry{fromOffset, cast ? reinterpret_cast<Byte*>(cast) - base : kNone}).first;
        return cast;
    }
    if (it->second.toOffset == kNone) return nullptr;
    return reinterpret_cast<T*>(base + it->second.toOffset);
}

}  // namespace engine
