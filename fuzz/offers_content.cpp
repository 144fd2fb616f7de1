// The shop's offers content file, checked against a bundles file: the input up to a NUL is the offers,
// the rest the bundles (the authored bundles when there is no NUL or nothing after it).
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "meta/shop/offers_content.h"
#include "meta/shop/shop_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    const auto texts = Tovarin::Fuzz::SplitAtNul(Tovarin::Fuzz::Text(data, size));
    const std::string_view offers = texts.first;
    const std::string_view bundles = texts.second;
    // Plain data, read once.
    static const Tovarin::ShopContent authored =
        Tovarin::ShopContent::Parse(Tovarin::Fuzz::ContentText("shop/bundles.json"), "bundles.json");
    static const std::vector<std::string> boxNames = {"TroopBox", "HeroBox"};
    Tovarin::Fuzz::Refusable([&] {
        const Tovarin::ShopContent shop =
            bundles.empty() ? authored : Tovarin::ShopContent::Parse(bundles, "bundles.json");
        Tovarin::OffersContent::Parse(offers, "offers.json", shop, boxNames);
    });
    return 0;
}
