// Composite formatting of any format text over one argument of each kind.
#include "engine/text/composite_format.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view format = Tovarin::Fuzz::Text(data, size);
    Tovarin::Fuzz::Refusable([&] {
        engine::Format(format, -42, 7u, 2.5f, -0.125, true, std::string("text"),
                       engine::DateTime(2026, 12, 27, 15, 28, 46, 500),
                       engine::TimeSpan::FromSeconds(3723.25), std::int64_t{-9'000'000'000'000},
                       std::uint64_t{18'000'000'000'000'000'000u});
    });
    return 0;
}
