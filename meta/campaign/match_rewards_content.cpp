/*
 * Turns the reward JSON into checked content and copies that content into a manager. LoadDefault
 * leads through LoadFile to Parse, which checks the top-level keys and then has one helper each
 * read the schedule, the pictures and the curve. The helpers share one reader and build the path
 * of a field as they descend, so an error names the exact place. A fault throws out of Parse, so
 * no half-read content reaches the caller.
 */
#include "meta/campaign/match_rewards_content.h"

#include <array>
#include <utility>

#include "engine/json/content_reader.h"

namespace Tovarin {

namespace {

using Json = nlohmann::json;
using Reader = engine::ContentReader;

// The spellings accepted in the file, matched exactly, including upper and lower case. A new kind
// needs a row here and a higher count.
constexpr std::array<std::pair<std::string_view, UniqueMatchReward>, 6> kRewardNames{{
    {"None", UniqueMatchReward::None},
    {"TroopsChest", UniqueMatchReward::TroopsChest},
    {"Money", UniqueMatchReward::Money},
    {"HeroChest", UniqueMatchReward::HeroChest},
    {"Crystals", UniqueMatchReward::Crystals},
    {"OnlineRating", UniqueMatchReward::OnlineRating},
}};

UniqueMatchReward ReadReward(const Reader& r, const Json& value, const std::string& field) {
    const std::string name = r.Name(value, field);
    std::optional<UniqueMatchReward> reward = MatchRewardsContent::ParseReward(name);
    // Fail throws, so the dereference below is reached only with a value.
    if (!reward) r.Fail(field, "unknown reward " + Reader::Quote(name));
    return *reward;
}

// Keeps the file's order and allows repeats. Unlike the curve, it sets no minimum length.
std::vector<UniqueMatchReward> ReadSchedule(const Reader& r, const Json& root) {
    const std::string field = "matchRewardsList";
    const Json& list = r.Array(r.Member(root, field, "matchRewardsList"), field);
    std::vector<UniqueMatchReward> schedule;
    for (size_t i = 0; i < list.size(); ++i)
        schedule.push_back(ReadReward(r, list[i], Reader::Index(field, i)));
    return schedule;
}

std::vector<MatchRewardsManager::RewardSprite> ReadSprites(const Reader& r, const Json& root) {
    const std::string field = "rewardSprites";
    const Json& list = r.Array(r.Member(root, field, "rewardSprites"), field);
    std::vector<MatchRewardsManager::RewardSprite> sprites;
    for (size_t i = 0; i < list.size(); ++i) {
        // For the second entry this gives rewardSprites[1], and joining a key gives
        // rewardSprites[1].reward.
        const std::string entryField = Reader::Index(field, i);
        const Json& entry = r.Object(list[i], entryField);
        r.OnlyKeys(entry, entryField, {"reward", "sprite"});
        MatchRewardsManager::RewardSprite sprite;
        const std::string rewardField = Reader::Join(entryField, "reward");
        sprite.reward = ReadReward(r, r.Member(entry, rewardField, "reward"), rewardField);
        const std::string spriteField = Reader::Join(entryField, "sprite");
        sprite.sprite = r.Name(r.Member(entry, spriteField, "sprite"), spriteField);
        // Only the first picture of a kind is ever shown.
        for (const auto& earlier : sprites)
            if (earlier.reward == sprite.reward) r.Fail(rewardField, "second picture for one reward");
        // Added only after the check above; otherwise the entry would be compared with itself and
        // always fail.
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

engine::AnimationCurve ReadCurve(const Reader& r, const Json& root) {
    const std::string field = "extraMoneyRewardPer10LevelsCurve";
    const Json& list = r.Array(r.Member(root, field, "extraMoneyRewardPer10LevelsCurve"), field);
    if (list.empty()) r.Fail(field, "needs at least one key");
    std::vector<engine::Keyframe> keys;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string keyField = Reader::Index(field, i);
        const Json& entry = r.Object(list[i], keyField);
        r.OnlyKeys(entry, keyField, {"time", "value", "inTangent", "outTangent"});
        engine::Keyframe key;
        const std::string timeField = Reader::Join(keyField, "time");
        key.time = r.Number(r.Member(entry, timeField, "time"), timeField);
        // Equal times fail as well as falling ones: after a key at 0, another 0 is refused. The
        // first key has nothing to be compared with.
        if (!keys.empty() && !(key.time > keys.back().time))
            r.Fail(timeField, "must be above the previous time");
        const std::string valueField = Reader::Join(keyField, "value");
        key.value = r.Number(r.Member(entry, valueField, "value"), valueField);
        if (key.value < 0) r.Fail(valueField, "must not be negative");
        // An absent tangent leaves the keyframe's default. The test is needed because reading a
        // missing key from a constant JSON object with [] is undefined.
        if (entry.contains("inTangent"))
            key.inTangent = r.Number(entry["inTangent"], Reader::Join(keyField, "inTangent"));
        if (entry.contains("outTangent"))
            key.outTangent = r.Number(entry["outTangent"], Reader::Join(keyField, "outTangent"));
        keys.push_back(key);
    }
    return engine::AnimationCurve(std::move(keys));
}

}  // namespace

// The name "None" gives a real value, while an unknown name gives no value; ReadReward turns only
// the latter into an error.
std::optional<UniqueMatchReward> MatchRewardsContent::ParseReward(std::string_view name) {
    for (const auto& [text, reward] : kRewardNames)
        if (text == name) return reward;
    return std::nullopt;
}

std::filesystem::path MatchRewardsContent::DefaultFile() {
    return engine::ContentRoot() / "campaign" / kFile;
}

MatchRewardsContent MatchRewardsContent::LoadFile(const std::filesystem::path& file) {
    // The path becomes the source name, so error texts begin with the file.
    return Parse(Reader::ReadFile(file), file.string());
}

MatchRewardsContent MatchRewardsContent::LoadDefault() {
    return LoadFile(DefaultFile());
}

MatchRewardsContent MatchRewardsContent::Parse(std::string_view text, const std::string& source) {
    const Reader r(source);
    const Json root = r.ParseDocument(text);
    r.Object(root, "(document)");
    // Runs before the readers, so a misspelt key is reported as unknown rather than as the right
    // key missing.
    r.OnlyKeys(root, "", {"matchRewardsList", "rewardSprites", "extraMoneyRewardPer10LevelsCurve"});
    MatchRewardsContent content;
    // The helpers copy what they need out of root, so the content does not depend on the document
    // after the return.
    content.matchRewardsList = ReadSchedule(r, root);
    content.rewardSprites = ReadSprites(r, root);
    content.extraMoneyRewardPer10LevelsCurve = ReadCurve(r, root);
    return content;
}

// Replaces all three values as a whole. They are copied, so one content can be applied to several
// managers.
void MatchRewardsContent::ApplyTo(MatchRewardsManager& manager) const {
    manager.rewardSprites = rewardSprites;
    manager.matchRewardsList = matchRewardsList;
    manager.extraMoneyRewardPer10LevelsCurve = extraMoneyRewardPer10LevelsCurve;
}

}  // namespace Tovarin
