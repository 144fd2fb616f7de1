// The army content folder: the first byte picks which of its four files the rest of the input replaces;
// the other three are the authored ones.
#include <array>

#include "battle/animation/animation_content.h"
#include "battle/army/army_content.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Tovarin::Fuzz::Game game;
    static const std::array<const char*, 4> files = {
        Tovarin::ArmyContent::kSidesFile, Tovarin::ArmyContent::kTroopsFile,
        Tovarin::ArmyContent::kHeroesFile, Tovarin::ArmyContent::kSummonsFile};
    const size_t replaced = data[0] % files.size();
    for (size_t i = 0; i < files.size(); ++i) {
        std::string name = std::string("army/") + files[i];
        Tovarin::Fuzz::WriteScratch(files[i], i == replaced
                                                  ? Tovarin::Fuzz::Text(data + 1, size - 1)
                                                  : std::string_view(Tovarin::Fuzz::ContentText(name)));
    }
    // Plain data, read once.
    static const Tovarin::AnimationContent animations = Tovarin::AnimationContent::LoadDefault();
    Tovarin::Fuzz::Refusable(
        [&] { Tovarin::ArmyContent::LoadFolder(Tovarin::Fuzz::ScratchFolder(), animations); });
    return 0;
}
