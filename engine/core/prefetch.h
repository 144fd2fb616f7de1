#pragma once

namespace engine {

// How many items ahead a loop over scattered objects asks for: far enough for memory to answer in time,
// near enough that the lines are still cached when the loop gets there.
constexpr int kPrefetchAhead = 8;

// Asks for the first few cache lines of an object that a loop will read soon. Loops over many scattered
// objects (agents, transforms, units) otherwise spend most of their time waiting on memory. A hint only:
// any address is allowed, null or stale included, and nothing is read.
inline void PrefetchObject(const void* object, int lines = 3) {
#if defined(__GNUC__) || defined(__clang__)
    const char* p = static_cast<const char*>(object);
    for (int i = 0; i < lines; ++i) __builtin_prefetch(p + 64 * i);
#else
    (void)object;
    (void)lines;
#endif
}

}  // namespace engine
