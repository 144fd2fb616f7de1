#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/math/animation_curve.h"
#include "meta/arena/random_name.h"

namespace Tovarin {

class FakeArenaOnlineManager;

// The arena's tuning curves (content/arena/arena.json) and the rivals' name lists (the text resource
// "RandomNames/names"). Everything is checked at load; the first fault throws engine::ContentError.
//
// {"maxArmyIndexPerArmyRating": [{"time": 0, "value": 2, "inTangent": 0, "outTangent": 0}, ...],
//  "expectedRatingPerArmyRating": [...], "expectedArmyRatingPerRatingPosition": [...],
//  "expectedRatingPerRatingPosition": [...]}
// Each curve has at least one key, times rising, finite values and tangents (tangents optional). The
// troop-type bound must stay at 1 or more everywhere: an opponent army is drawn from the types below it.
struct ArenaContent {
    static constexpr const char* kFile = "arena.json";

    engine::AnimationCurve maxArmyIndexPerArmyRating;
    engine::AnimationCurve expectedRatingPerArmyRating;
    engine::AnimationCurve expectedArmyRatingPerRatingPosition;
    engine::AnimationCurve expectedRatingPerRatingPosition;
    RandomName::NameList names;

    // <content>/arena/arena.json
    static std::filesystem::path DefaultFile();
    // The curves of that file and the names of the resource.
    static ArenaContent LoadDefault();
    // The curves only; `source` names the text in errors.
    static ArenaContent ParseCurves(std::string_view text, const std::string& source);
    // The lowest value the curve takes (its keys and the pieces between them), for the bound check.
    static float LowestValue(const engine::AnimationCurve& curve);

    // Sets the service's curves and names.
    void ApplyTo(FakeArenaOnlineManager& manager) const;
};

}  // namespace Tovarin
