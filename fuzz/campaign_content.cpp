// The campaign's match rewards content file, and reward names as saves name them.
#include "fuzz/fuzz_support.h"
#include "meta/campaign/match_rewards_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    std::string_view text = Tovarin::Fuzz::Text(data, size);
    Tovarin::MatchRewardsContent::ParseReward(text);
    Tovarin::Fuzz::Refusable([&] { Tovarin::MatchRewardsContent::Parse(text, "match_rewards.json"); });
    return 0;
}
