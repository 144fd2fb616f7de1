// A configuration sheet as records, bound to both configuration record types.
#include "fuzz/fuzz_support.h"
#include "shell/config/app_config_data.h"
#include "shell/config/config_loader.h"
#include "shell/config/rate_us_config_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    for (const Tovarin::CsvRecord& record :
         Tovarin::ConfigLoader::parseConfig(Tovarin::Fuzz::Text(data, size))) {
        Tovarin::AppConfigData app(record);
        Tovarin::RateUsConfigData rateUs(record);
    }
    return 0;
}
