#pragma once

#include <cstddef>
#include <limits>
#include <type_traits>
#include <unordered_map>

namespace engine {

// dynamic_cast<T*>(from) for lookups made every frame (components by interface, abilities by type).
//
// The answer depends only on the layout of the whole object `from` is part of and on where `from` sits in
// it, so it is worked out once per (table of the whole object, place of `from`) and reused as an offset.
// The whole object's virtual table is the key, not its type: while an object is being built or torn
// down its table is a construction table, whose virtual bases sit elsewhere than in a finished object of
// the same type (and the table of `from` itself may be shared between the two). Itanium C++ ABI: a
// polymorphic object starts with its table pointer.
template <class T, class From>
T* FastCast(From* from) {
    static_assert(std::is_polymorphic_v<From>, "FastCast needs a polymorphic source");
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    using Void = std::conditional_t<std::is_const_v<From>, const void, void>;
    constexpr std::ptrdiff_t kNone = std::numeric_limits<std::ptrdiff_t>::min();
    struct Entry {
        std::ptrdiff_t fromOffset;
        std::ptrdiff_t toOffset;  // kNone: not a T
    };
    if (!from) return nullptr;
    thread_local std::unordered_map<const void*, Entry> known;
    Byte* whole = static_cast<Byte*>(dynamic_cast<Void*>(from));
    const void* table = *reinterpret_cast<const void* const*>(whole);
    std::ptrdiff_t fromOffset = reinterpret_cast<Byte*>(from) - whole;
    auto it = known.find(table);
    if (it == known.end() || it->second.fromOffset != fromOffset) {
        T* cast = dynamic_cast<T*>(from);
        if (it == known.end())
            known.emplace(table, Entry{fromOffset, cast ? reinterpret_cast<Byte*>(cast) - whole : kNone});
        return cast;  // reached through another base of the same object: rare, not kept
    }
    if (it->second.toOffset == kNone) return nullptr;
    return reinterpret_cast<T*>(whole + it->second.toOffset);
}

}  // namespace engine
