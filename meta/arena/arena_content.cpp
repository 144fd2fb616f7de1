/*
 * Turns the arena's JSON text into four animation curves, refusing the text at its first fault,
 * and copies the result into the fake online manager. LoadDefault reads the default file, passes
 * it through ParseCurves and only then loads the names, so a faulty curve file stops the load
 * before the names are read. ParseCurves alone leaves the names at their default.
 */
#include "meta/arena/arena_content.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/json/content_reader.h"
#include "meta/arena/fake_arena_online_manager.h"

namespace Tovarin {

namespace {

using Json = nlohmann::json;
using Reader = engine::ContentReader;

// Samples per piece between two keys when looking for the curve's lowest value.
constexpr int kSamplesPerPiece = 64;

// NaN has to be stopped here because later comparisons would let it through: NaN < 1 is false, so
// the lower bound check would accept it.
float ReadFinite(const Reader& r, const Json& value, const std::string& field) {
    const float number = r.Number(value, field);
    if (!std::isfinite(number)) r.Fail(field, "must be a finite number");
    return number;
}

// Builds a full path for each value, such as "expectedRatingPerArmyRating[1].time", so that an
// error points at the exact entry. Omitted tangents keep the defaults of Keyframe.
engine::AnimationCurve ReadCurve(const Reader& r, const Json& root, const char* key) {
    const std::string field = key;
    const Json& list = r.Array(r.Member(root, field, key), field);
    if (list.empty()) r.Fail(field, "needs at least one key");
    std::vector<engine::Keyframe> keys;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string keyField = Reader::Index(field, i);
        const Json& entry = r.Object(list[i], keyField);
        r.OnlyKeys(entry, keyField, {"time", "value", "inTangent", "outTangent"});
        engine::Keyframe frame;
        const std::string timeField = Reader::Join(keyField, "time");
        frame.time = ReadFinite(r, r.Member(entry, timeField, "time"), timeField);
        // Equal times are refused too: two keys at time 1 would leave a piece of zero length
        // between them.
        if (!keys.empty() && !(frame.time > keys.back().time))
            r.Fail(timeField, "must be above the previous time");
        const std::string valueField = Reader::Join(keyField, "value");
        frame.value = ReadFinite(r, r.Member(entry, valueField, "value"), valueField);
        if (entry.contains("inTangent"))
            frame.inTangent = ReadFinite(r, entry["inTangent"], Reader::Join(keyField, "inTangent"));
        if (entry.contains("outTangent"))
            frame.outTangent = ReadFinite(r, entry["outTangent"], Reader::Join(keyField, "outTangent"));
        keys.push_back(frame);
    }
    return engine::AnimationCurve(std::move(keys));
}

}  // namespace

// Tangents can pull a curve below both of its neighbouring keys, so looking at the keys alone is
// not enough. Each piece is also evaluated at 63 inner points; between times 0 and 10 they lie
// 0.15625 apart, with s = 32 falling on time 5. The result is therefore a sampled minimum over the
// span of the keys.
float ArenaContent::LowestValue(const engine::AnimationCurve& curve) {
    // An empty curve counts as 0, which is below the bound of 1 that ParseCurves demands.
    if (curve.length() == 0) return 0.0f;
    float lowest = curve[0].value;
    for (int i = 0; i < curve.length(); ++i) {
        lowest = std::min(lowest, curve[i].value);
        // The last key has no piece after it, and reading key i + 1 would run past the end.
        if (i + 1 >= curve.length()) break;
        const float from = curve[i].time;
        const float to = curve[i + 1].time;
        for (int s = 1; s < kSamplesPerPiece; ++s)
            lowest = std::min(lowest, curve.Evaluate(from + (to - from) * s / kSamplesPerPiece));
    }
    return lowest;
}

std::filesystem::path ArenaContent::DefaultFile() {
    return engine::ContentRoot() / "arena" / kFile;
}

ArenaContent ArenaContent::ParseCurves(std::string_view text, const std::string& source) {
    const Reader r(source);
    const Json root = r.ParseDocument(text);
    r.Object(root, "(document)");
    // Runs before any curve is read, so a misspelt name is reported as an unknown field and not as
    // a missing curve.
    r.OnlyKeys(root, "",
               {"maxArmyIndexPerArmyRating", "expectedRatingPerArmyRating",
                "expectedArmyRatingPerRatingPosition", "expectedRatingPerRatingPosition"});
    ArenaContent content;
    content.maxArmyIndexPerArmyRating = ReadCurve(r, root, "maxArmyIndexPerArmyRating");
    if (LowestValue(content.maxArmyIndexPerArmyRating) < 1.0f)
        r.Fail("maxArmyIndexPerArmyRating", "must stay at 1 or more (an army needs a troop type to draw)");
    content.expectedRatingPerArmyRating = ReadCurve(r, root, "expectedRatingPerArmyRating");
    content.expectedArmyRatingPerRatingPosition = ReadCurve(r, root, "expectedArmyRatingPerRatingPosition");
    content.expectedRatingPerRatingPosition = ReadCurve(r, root, "expectedRatingPerRatingPosition");
    return content;
}

ArenaContent ArenaContent::LoadDefault() {
    const std::filesystem::path file = DefaultFile();
    ArenaContent content = ParseCurves(Reader::ReadFile(file), file.string());
    content.names = RandomName::NameList::LoadResource();
    return content;
}

// Replaces all four curves and the names together; this content is left unchanged and can be
// applied again.
void ArenaContent::ApplyTo(FakeArenaOnlineManager& manager) const {
    manager.maxArmyIndexPerArmyRating = maxArmyIndexPerArmyRating;
    manager.expectedRatingPerArmyRating = expectedRatingPerArmyRating;
    manager.expectedArmyRatingPerRatingPosition = expectedArmyRatingPerRatingPosition;
    manager.expectedRatingPerRatingPosition = expectedRatingPerRatingPosition;
    manager.names = names;
}

}  // namespace Tovarin
