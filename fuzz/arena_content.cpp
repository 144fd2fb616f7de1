// The arena's tuning curves.
#include "meta/arena/arena_content.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    Tovarin::Fuzz::Refusable([&] {
        const Tovarin::ArenaContent content =
            Tovarin::ArenaContent::ParseCurves(Tovarin::Fuzz::Text(data, size), "arena.json");
        // What the load promises the army draw: at least one troop type at every army rating.
        if (Tovarin::ArenaContent::LowestValue(content.maxArmyIndexPerArmyRating) < 1.0f) std::abort();
    });
    return 0;
}
