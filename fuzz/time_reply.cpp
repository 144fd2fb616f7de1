// A time service's reply, read with a time format: the format, a NUL, then the reply.
#include "fuzz/fuzz_support.h"
#include "shell/clock/cloud_time_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    const auto parts = Tovarin::Fuzz::SplitAtNul(Tovarin::Fuzz::Text(data, size));
    std::string_view format = parts.first;
    std::string_view reply = parts.second;
    Tovarin::CloudTimeManager::CloudTimeResult result;
    std::string error;
    Tovarin::CloudTimeManager::CloudTimeResult::TryRead(reply, result, error);
    Tovarin::CloudTimeManager::CloudTime source;
    source.name = "fuzz";
    source.timeFormat = std::string(format);
    engine::DateTime time;
    Tovarin::CloudTimeManager::TryReadTime(reply, source, time, error);
    return 0;
}
