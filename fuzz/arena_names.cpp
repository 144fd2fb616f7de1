// The rivals' name lists.
#include <utility>

#include "engine/math/random.h"
#include "fuzz/fuzz_support.h"
#include "meta/arena/random_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    Tovarin::Fuzz::Refusable([&] {
        Tovarin::RandomName::NameList list =
            Tovarin::RandomName::NameList::Parse(Tovarin::Fuzz::Text(data, size), "names");
        // What the load promises the generator: a name of each kind to pick.
        if (list.boys.empty() || list.girls.empty() || list.last.empty()) std::abort();
        engine::Random random(size);
        Tovarin::RandomName names(random, std::move(list));
        if (names.Generate(Tovarin::RandomName::Sex::Female, 1, true).empty()) std::abort();
    });
    return 0;
}
