/*
 * Turns the JSON text of the hero points into a checked HeroPointsContent. LoadDefault reads the
 * default file and hands its text and path to Parse, which takes the fields in a fixed order
 * through ContentReader, so the first fault in that order is the one reported.
 */
#include "meta/heroes/hero_points_content.h"

#include "engine/json/content_reader.h"

namespace Tovarin {

namespace {

using Reader = engine::ContentReader;
using Json = Reader::Json;

// The count is checked before the loop, so no index runs past the array and callers can use the
// result's entries without checking again.
std::vector<float> Numbers(const Reader& r, const Json& value, const std::string& field, size_t count) {
    r.Array(value, field);
    if (value.size() != count) r.Fail(field, "must hold " + std::to_string(count) + " numbers");
    std::vector<float> numbers;
    for (size_t i = 0; i < count; ++i) numbers.push_back(r.Number(value[i], Reader::Index(field, i)));
    return numbers;
}

}  // namespace

std::filesystem::path HeroPointsContent::DefaultFile() {
    return engine::ContentRoot() / "heroes" / kFile;
}

HeroPointsContent HeroPointsContent::LoadDefault() {
    std::filesystem::path file = DefaultFile();
    return Parse(Reader::ReadFile(file), file.string());
}

HeroPointsContent HeroPointsContent::Parse(std::string_view text, const std::string& source) {
    const Reader r(source);
    const Json root = r.ParseDocument(text);
    r.Object(root, "(document)");
    // Runs before the fields are read, so a misspelt key is reported as unknown rather than as a
    // missing field.
    r.OnlyKeys(root, "", {"highlightColor", "colorPropertyName", "size", "points"});
    HeroPointsContent content;

    std::vector<float> color =
        Numbers(r, r.Member(root, "highlightColor", "highlightColor"), "highlightColor", 4);
    // Both ends are allowed. For [1, 2, 0, 1] the error names highlightColor[1].
    for (size_t i = 0; i < color.size(); ++i)
        if (color[i] < 0 || color[i] > 1) r.Fail(Reader::Index("highlightColor", i), "must be from 0 to 1");
    content.highlightColor = engine::Color(color[0], color[1], color[2], color[3]);
    content.colorPropertyName =
        r.Name(r.Member(root, "colorPropertyName", "colorPropertyName"), "colorPropertyName");
    content.size = r.Number(r.Member(root, "size", "size"), "size");
    if (content.size <= 0) r.Fail("size", "must be above 0");

    const Json& points = r.Array(r.Member(root, "points", "points"), "points");
    if (points.empty()) r.Fail("points", "must hold at least one point");
    for (size_t i = 0; i < points.size(); ++i) {
        // Builds the path used in errors: the second point's position becomes
        // "points[1].position".
        const std::string field = Reader::Index("points", i);
        r.Object(points[i], field);
        r.OnlyKeys(points[i], field, {"position", "rotationY"});
        const std::string positionField = Reader::Join(field, "position");
        std::vector<float> at = Numbers(r, r.Member(points[i], positionField, "position"), positionField, 3);
        Point point;
        point.position = engine::Vector3(at[0], at[1], at[2]);
        const std::string rotationField = Reader::Join(field, "rotationY");
        point.rotationY = r.Number(r.Member(points[i], rotationField, "rotationY"), rotationField);
        content.points.push_back(point);
    }
    return content;
}

}  // namespace Tovarin
