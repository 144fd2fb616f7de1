// The animation content file (its atlas image read from the authored folder).
#include "battle/animation/animation_content.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    Tovarin::Fuzz::Refusable([&] {
        Tovarin::AnimationContent::Parse(Tovarin::Fuzz::Text(data, size), "animations.json",
                                         engine::ContentRoot() / "animation");
    });
    return 0;
}
