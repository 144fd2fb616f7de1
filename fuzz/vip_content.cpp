// The VIP plans and offers file, checked against the shipped bundles.
#include "meta/vip/vip_content.h"
#include "fuzz/fuzz_support.h"
#include "meta/shop/shop_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    static const Tovarin::ShopContent shop = Tovarin::ShopContent::LoadDefault();
    Tovarin::Fuzz::Refusable([&] {
        const Tovarin::VipContent content =
            Tovarin::VipContent::Parse(Tovarin::Fuzz::Text(data, size), "vip.json", shop);
        (void)content.MakePlans();
    });
    return 0;
}
