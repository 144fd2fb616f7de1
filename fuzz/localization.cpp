// A localization file, then a text with parameters looked up in it.
#include "engine/localization/localization.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    const auto parts = Tovarin::Fuzz::SplitAtNul(Tovarin::Fuzz::Text(data, size));
    std::string_view json = parts.first;
    std::string_view text = parts.second;
    Tovarin::Fuzz::Refusable([&] { engine::Localization::Instance().LoadJson(json, "en.json", "en"); });
    engine::Localization::ApplyParameters(text, {{"count", "3"}, {"name", "Bo"}});
    return 0;
}
