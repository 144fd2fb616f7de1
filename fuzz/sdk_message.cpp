// The publisher SDK's inbound message.
#include "fuzz/fuzz_support.h"
#include "publisher/sdk/xanqo_sdk_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    // The text is copied into an owned string that lives until ParseMessage returns.
    Tovarin::XanqoSDKManager::ParseMessage(std::string(Tovarin::Fuzz::Text(data, size)));
    return 0;
}
