// The invariant-culture number and flag parsers that table cells go through.
#include <cstdint>

#include "engine/text/text_convert.h"
#include "fuzz/fuzz_support.h"

// One text goes through the overload for each type and the results are dropped. No Refusable wraps
// the calls, so even a FormatException fails the run: bad text has to come back as a return value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = Tovarin::Fuzz::Text(data, size);
    int i = 0;
    std::int64_t l = 0;
    std::uint8_t b = 0;
    std::uint64_t u = 0;
    float f = 0;
    double d = 0;
    bool flag = false;
    engine::TryParseValue(text, i);
    engine::TryParseValue(text, l);
    engine::TryParseValue(text, b);
    engine::TryParseValue(text, u);
    engine::TryParseValue(text, f);
    engine::TryParseValue(text, d);
    engine::TryParseValue(text, flag);
    return 0;
}
