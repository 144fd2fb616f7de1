// The trophy road's content file.
#include "meta/trophyroad/trophy_road_content.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    Tovarin::Fuzz::Refusable([&] {
        const Tovarin::TrophyRoadContent content =
            Tovarin::TrophyRoadContent::Parse(Tovarin::Fuzz::Text(data, size), "trophy_road.json");
        // What the load promises the road: a level 0 at 0 XP, strictly rising thresholds, XP tables to read.
        if (content.levels.empty() || content.levels.front().neededXP != 0) std::abort();
        for (size_t i = 1; i < content.levels.size(); ++i)
            if (content.levels[i].neededXP <= content.levels[i - 1].neededXP) std::abort();
        if (content.xpPerTroopUpgrade.empty() || content.xpPerHeroUpgrade.empty()) std::abort();
        for (const Tovarin::TrophyRoadContent::Level& level : content.levels)
            for (const Tovarin::TrophyRoadContent::Reward* reward : {&level.common, &level.vip})
                if (reward->heroesCount > 0 && reward->hero.empty()) std::abort();
    });
    return 0;
}
