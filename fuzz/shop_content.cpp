// The shop's bundles content file, and its bundles made with a troop and a hero to look up.
#include <memory>

#include "battle/army/squad_info.h"
#include "fuzz/fuzz_support.h"
#include "meta/shop/shop_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    Tovarin::Fuzz::Refusable([&] {
        const Tovarin::ShopContent content =
            Tovarin::ShopContent::Parse(Tovarin::Fuzz::Text(data, size), "bundles.json");
        auto archer = std::make_shared<Tovarin::SquadInfo>("Archer");
        auto wizard = std::make_shared<Tovarin::SquadInfo>("Wizard");
        wizard->spells.emplace_back();
        const auto made = content.MakeBundles([&](std::string_view name) -> Tovarin::SquadInfoPtr {
            if (name == "Archer") return archer;
            if (name == "Wizard") return wizard;
            return nullptr;
        });
        if (made.size() != content.bundles.size()) std::abort();
    });
    return 0;
}
