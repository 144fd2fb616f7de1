// The loot boxes' content file.
#include "meta/lootbox/loot_boxes_content.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    Tovarin::Fuzz::Refusable([&] {
        const Tovarin::LootBoxesContent content =
            Tovarin::LootBoxesContent::Parse(Tovarin::Fuzz::Text(data, size), "boxes.json");
        // What the load promises the box and its gem price: a delay of 1 to 24 hours, in both forms.
        for (const Tovarin::LootBoxesContent::Box* box : {&content.troopBox, &content.heroBox}) {
            const double hours = box->Delay().TotalHours();
            if (!(hours >= 1 && hours < 24)) std::abort();
        }
    });
    return 0;
}
