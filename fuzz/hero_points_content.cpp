// The hero points content file.
#include "meta/heroes/hero_points_content.h"
#include "fuzz/fuzz_support.h"

// The game is built before the parse and outlives it, so refusals logged on the way are dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    Tovarin::Fuzz::Refusable(
        [&] { Tovarin::HeroPointsContent::Parse(Tovarin::Fuzz::Text(data, size), "hero_points.json"); });
    return 0;
}
