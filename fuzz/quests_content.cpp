// The daily quests' content file.
#include "meta/quests/quests_content.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    Tovarin::Fuzz::Refusable([&] {
        const Tovarin::QuestsContent content =
            Tovarin::QuestsContent::Parse(Tovarin::Fuzz::Text(data, size), "quests.json");
        // What the load promises the quests: something to reach, and lockers that name a template.
        for (const Tovarin::QuestsContent::Quest& quest : content.quests) {
            if (quest.neededProgress < 1) std::abort();
            if (quest.lockedBy < -1 || quest.lockedBy >= static_cast<int>(content.quests.size()))
                std::abort();
        }
    });
    return 0;
}
