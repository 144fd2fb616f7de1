// The cards content file.
#include "meta/cards/cards_content.h"
#include "fuzz/fuzz_support.h"

// A content or format error ends the parse quietly; a parsed result is dropped without further
// checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    Tovarin::Fuzz::Refusable(
        [&] { Tovarin::CardsContent::Parse(Tovarin::Fuzz::Text(data, size), "cards.json"); });
    return 0;
}
