// The styles content file, against the authored animations and army.
#include "battle/animation/animation_content.h"
#include "battle/army/army_content.h"
#include "battle/styles/game_styles_content.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    // The authored content the file is checked against is plain data: read once, not per input.
    static const Tovarin::AnimationContent animations = Tovarin::AnimationContent::LoadDefault();
    static const Tovarin::ArmyContent army = Tovarin::ArmyContent::LoadDefault(animations);
    Tovarin::Fuzz::Refusable([&] {
        Tovarin::GameStylesContent::Parse(Tovarin::Fuzz::Text(data, size), "styles.json", animations, army);
    });
    return 0;
}
