// The exact and round-trip date-time parsers: the format, a NUL, then the text. What parses exactly is
// written back with the same format.
#include "engine/text/date_time.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    const auto parts = Tovarin::Fuzz::SplitAtNul(Tovarin::Fuzz::Text(data, size));
    std::string_view format = parts.first;
    std::string_view text = parts.second;
    engine::DateTime value;
    for (engine::DateTimeStyles styles : {engine::DateTimeStyles::None, engine::DateTimeStyles::RoundtripKind,
                                          engine::DateTimeStyles::AdjustToUniversal}) {
        if (engine::DateTime::TryParseExact(text, format, value, styles))
            Tovarin::Fuzz::Refusable([&] { value.ToString(format); });
    }
    if (engine::DateTime::TryParseRoundTrip(text, value)) value.ToString("O");
    if (engine::DateTime::TryParseIso(text, value)) value.ToIsoString();
    Tovarin::Fuzz::Refusable([&] { engine::DateTime::UtcNow().ToString(format); });
    return 0;
}
