/*
 * Turns the trophy road's JSON text into a checked content value, then builds live game objects
 * from it. Parse reads the document from the top down and gives up at the first fault, so a caller
 * receives either a complete road or an exception. BuildLevels and Apply then work from that value
 * independently of each other: one creates the level and reward objects, the other copies the XP
 * settings. Hero names stay plain strings until BuildLevels resolves them through the lookup, so a
 * name can pass Parse and still be refused there.
 */
#include "meta/trophyroad/trophy_road_content.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/json/content_reader.h"
#include "meta/trophyroad/trophy_road_experience_controller.h"
#include "meta/trophyroad/trophy_road_level.h"
#include "meta/trophyroad/trophy_road_reward.h"

namespace Tovarin {

namespace {

using Reader = engine::ContentReader;
using Json = Reader::Json;
constexpr int kIntMax = std::numeric_limits<int>::max();

// Reads a required, non-empty list of XP amounts. An empty list is refused here so that the
// upgrade tables always have a last entry for higher levels to fall back on. Each entry is checked
// under its own indexed field name, so an error points at the exact element.
std::vector<int> XpArray(const Reader& r, const Json& root, const char* key) {
    const Json& values = r.Array(r.Member(root, key, key), key);
    if (values.empty()) r.Fail(key, "must hold at least one entry");
    std::vector<int> table;
    for (size_t i = 0; i < values.size(); ++i)
        table.push_back(
            r.Integer(values[i], Reader::Index(key, static_cast<int>(i)), 0, TrophyRoadContent::kMaxAmount));
    return table;
}

// Reads one reward object in two stages: first each field on its own, then the rules that span
// fields. OnlyKeys runs before the reads so that a misspelt key is reported instead of silently
// counting as 0.
TrophyRoadContent::Reward ParseReward(const Reader& r, const Json& value, const std::string& field) {
    r.Object(value, field);
    r.OnlyKeys(value, field, {"softCoins", "hardCoins", "troopsChests", "heroChests", "hero", "heroesCount"});
    TrophyRoadContent::Reward reward;
    // An absent key leaves the amount at its default of 0, while a present one must lie between 0
    // and kMaxAmount. The sum further down relies on no amount being negative.
    auto amount = [&](const char* key, int& out) {
        if (value.contains(key))
            out = r.Integer(value[key], Reader::Join(field, key), 0, TrophyRoadContent::kMaxAmount);
    };
    amount("softCoins", reward.softCoins);
    amount("hardCoins", reward.hardCoins);
    amount("troopsChests", reward.troopsChests);
    amount("heroChests", reward.heroChests);
    amount("heroesCount", reward.heroesCount);
    if (value.contains("hero")) reward.hero = r.Name(value["hero"], Reader::Join(field, "hero"));
    // A hero and its count must come together. A count without a name is reported against the hero
    // field, and a name with a count of 0 or none against heroesCount.
    if (reward.heroesCount > 0 && reward.hero.empty()) r.Fail(Reader::Join(field, "hero"), "missing");
    if (!reward.hero.empty() && reward.heroesCount <= 0)
        r.Fail(Reader::Join(field, "heroesCount"), "must be at least 1 with a hero");
    // With no negative amounts, the sum is 0 only when every amount is 0. Five amounts of at most
    // 1000000 add up to 5000000, well inside an int.
    if (reward.softCoins + reward.hardCoins + reward.troopsChests + reward.heroChests + reward.heroesCount ==
        0)
        r.Fail(field, "grants nothing");
    return reward;
}

}  // namespace

std::filesystem::path TrophyRoadContent::DefaultFile() {
    return engine::ContentRoot() / "trophyroad" / kFile;
}

TrophyRoadContent TrophyRoadContent::LoadDefault() {
    std::filesystem::path file = DefaultFile();
    return Parse(Reader::ReadFile(file), file.string());
}

TrophyRoadContent TrophyRoadContent::Parse(std::string_view text, const std::string& source) {
    Reader r(source);
    const Json root = r.ParseDocument(text);
    r.Object(root, "(root)");
    r.OnlyKeys(root, "", {"xpPerTroop", "xpPerHero", "xpPerTroopUpgrade", "xpPerHeroUpgrade", "levels"});
    TrophyRoadContent content;
    content.xpPerTroop = r.Integer(r.Member(root, "xpPerTroop", "xpPerTroop"), "xpPerTroop", 0, kMaxAmount);
    content.xpPerHero = r.Integer(r.Member(root, "xpPerHero", "xpPerHero"), "xpPerHero", 0, kMaxAmount);
    content.xpPerTroopUpgrade = XpArray(r, root, "xpPerTroopUpgrade");
    content.xpPerHeroUpgrade = XpArray(r, root, "xpPerHeroUpgrade");
    const Json& levels = r.Array(r.Member(root, "levels", "levels"), "levels");
    if (levels.empty()) r.Fail("levels", "must hold at least one level");
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string field = Reader::Index("levels", static_cast<int>(i));
        const Json& value = r.Object(levels[i], field);
        r.OnlyKeys(value, field, {"neededXP", "common", "vip"});
        Level level;
        const std::string xpField = Reader::Join(field, "neededXP");
        // The threshold may use the whole int range instead of stopping at kMaxAmount, because it
        // is compared with the player's running XP total.
        level.neededXP = r.Integer(r.Member(value, xpField, "neededXP"), xpField, 0, kIntMax);
        if (i == 0 && level.neededXP != 0) r.Fail(xpField, "must be 0 for the first level");
        // The level before is the last one pushed, since each level is appended at the end of its
        // pass. The i > 0 test must come first because back() needs a non-empty list. Thresholds
        // 0, 20, 20 fail at levels[2]: equal is not enough.
        if (i > 0 && level.neededXP <= content.levels.back().neededXP)
            r.Fail(xpField,
                   "must be above the level before (" + std::to_string(content.levels.back().neededXP) + ")");
        const std::string commonField = Reader::Join(field, "common");
        level.common = ParseReward(r, r.Member(value, commonField, "common"), commonField);
        const std::string vipField = Reader::Join(field, "vip");
        level.vip = ParseReward(r, r.Member(value, vipField, "vip"), vipField);
        content.levels.push_back(std::move(level));
    }
    return content;
}

// Creates the objects level by level and resolves heroes on the way. If a hero is unknown, the
// exception leaves the objects made so far under the road. TrophyRoadController and
// TrophyRoadLevel gather their children in Construct, so the whole tree must be in place by then.
void TrophyRoadContent::BuildLevels(engine::GameObject& road, const HeroLookup& heroes,
                                    const std::string& source) const {
    Reader r(source);
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        // Errors count from 0 as the JSON does, while object names count from 1: levels[0] becomes
        // the object Level1.
        const std::string field = Reader::Index("levels", static_cast<int>(i));
        engine::GameObject* object = engine::GameObject::Create("Level" + std::to_string(i + 1), &road);
        object->AddComponent<TrophyRoadLevel>()->neededXP = level.neededXP;
        for (bool vip : {false, true}) {
            const Reward& authored = vip ? level.vip : level.common;
            SquadInfoPtr hero;
            if (!authored.hero.empty()) {
                // An empty lookup function is handled like an unknown name, so it ends in a
                // content error naming the field instead of a failed call.
                hero = heroes ? heroes(authored.hero) : nullptr;
                if (!hero)
                    r.Fail(Reader::Join(Reader::Join(field, vip ? "vip" : "common"), "hero"),
                           "names no hero type: " + authored.hero);
            }
            auto* reward = engine::GameObject::Create(vip ? "VipReward" : "CommonReward", object)
                               ->AddComponent<TrophyRoadReward>();
            reward->isVIP = vip;
            reward->softCoins = authored.softCoins;
            reward->hardCoins = authored.hardCoins;
            reward->troopsChests = authored.troopsChests;
            reward->heroChests = authored.heroChests;
            reward->heroInfo = hero;
            reward->heroesCount = authored.heroesCount;
        }
    }
}

// Overwrites the controller's XP amounts and both upgrade tables. The levels are not touched here;
// they reach the game through BuildLevels.
void TrophyRoadContent::Apply(TrophyRoadExperienceController& experience) const {
    experience.xpPerTroop = xpPerTroop;
    experience.xpPerHero = xpPerHero;
    experience.xpPerTroopUpgrade = xpPerTroopUpgrade;
    experience.xpPerHeroUpgrade = xpPerHeroUpgrade;
}

}  // namespace Tovarin
