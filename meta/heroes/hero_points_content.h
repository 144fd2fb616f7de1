#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace Tovarin {

// The authored hero points (content/heroes/hero_points.json). Everything is checked at load; the first
// fault throws engine::ContentError naming the file and field.
//
// {"highlightColor": [r, g, b, a],          // each 0 .. 1
//  "colorPropertyName": "_Color",            // the highlight material's colour value
//  "size": 2.0,                              // side of each point's square tap box, above 0
//  "points": [{"position": [x, y, z], "rotationY": 0.0}, ...]}   // at least one; the first is the default
struct HeroPointsContent {
    static constexpr const char* kFile = "hero_points.json";

    struct Point {
        engine::Vector3 position;
        // Degrees about the vertical axis; 0 faces the enemy's side.
        float rotationY = 0;
    };

    engine::Color highlightColor;
    std::string colorPropertyName;
    float size = 0;
    std::vector<Point> points;

    static std::filesystem::path DefaultFile();
    static HeroPointsContent LoadDefault();
    // `source` names the text in errors.
    static HeroPointsContent Parse(std::string_view text, const std::string& source);
};

}  // namespace Tovarin
