// The rally flag's content file, against the authored army.
#include "battle/animation/animation_content.h"
#include "battle/army/army_content.h"
#include "battle/team/flag_content.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    // The authored content the file is checked against is plain data: read once, not per input.
    static const Tovarin::AnimationContent animations = Tovarin::AnimationContent::LoadDefault();
    static const Tovarin::ArmyContent army = Tovarin::ArmyContent::LoadDefault(animations);
    std::filesystem::path file = Tovarin::Fuzz::WriteScratch("flag.json", Tovarin::Fuzz::Text(data, size));
    Tovarin::Fuzz::Refusable([&] { Tovarin::FlagContent::Load(file, army); });
    return 0;
}
