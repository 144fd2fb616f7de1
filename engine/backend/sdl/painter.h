#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/font_finder.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ui/text_anchor.h"

namespace engine::sdl {

// Flat 2D drawing on the window's renderer in screen pixels with the origin at the bottom left, as the
// platform's Screen and Camera count them.
class Painter {
  public:
    // Opens the fonts; throws std::runtime_error when one is missing or cannot be read.
    Painter(SDL_Renderer* renderer, FontFiles fonts);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // The height the bottom-left origin is counted from; follows the output size.
    void SetScreenHeight(int height) { screenHeight_ = static_cast<float>(height); }
    float screenHeight() const { return screenHeight_; }

    void FillRect(const Rect& rect, Color color);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    // A convex polygon, corners in order.
    void FillPolygon(const Vector2* corners, size_t count, Color color);
    void FillPolygon(const std::vector<Vector2>& corners, Color color) {
        FillPolygon(corners.data(), corners.size(), color);
    }
    void FillPolygon(std::initializer_list<Vector2> corners, Color color) {
        FillPolygon(corners.begin(), corners.size(), color);
    }
    void FillCircle(Vector2 centre, float radius, Color color);
    // A soft-edged disc from a picture made once: one blit instead of a fan of blended triangles, for the
    // many small translucent marks of a crowded field (shadows).
    void FillDisc(Vector2 centre, float radius, Color color);
    void Line(Vector2 from, Vector2 to, float width, Color color);

    // Only pixels inside the rectangle are drawn until the matching PopClip; clips nest by intersection.
    void PushClip(const Rect& rect);
    void PopClip();

    struct TextStyle {
        int pixelSize = 14;
        bool bold = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool richText = true;
    };
    // Lays the text out inside the rectangle (lines wrap at its width) and aligns it there.
    void DrawText(const std::string& text, const Rect& rect, const TextStyle& style, Color color);

    // Shapes are gathered and drawn in one batch; this draws what is gathered (texts, clips, the end of
    // the frame and screenshots do it themselves).
    void Flush();

    // Draws what is gathered and frees the text pictures that were not drawn for a while; once a frame.
    void EndFrame();

  private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastFrame = 0;
    };

    SDL_FRect ToSdl(const Rect& rect) const;
    SDL_FPoint ToSdl(Vector2 point) const;
    TTF_Font* Font(int pixelSize, bool bold, bool cjk);
    void ApplyClip();

    // How finely circles are cut, by their radius in pixels.
    static constexpr int kFewestSegments = 6;
    static constexpr int kMostSegments = 32;

    SDL_Texture* Disc();
    // Fills an opaque convex polygon row by row when it is tall enough to be worth it; false otherwise.
    bool FillRows(const Vector2* corners, size_t count, SDL_Color color);
    static constexpr float kFewestRowsFilled = 12;

    SDL_Renderer* renderer_;
    SDL_Texture* disc_ = nullptr;
    FontFiles fonts_;
    std::array<std::vector<Vector2>, kMostSegments + 1> unitCircles_;
    float screenHeight_ = 1;
    std::unordered_map<std::uint64_t, TTF_Font*> fontsBySize_;
    std::unordered_map<std::string, CachedText> texts_;
    std::vector<Rect> clips_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> rows_;
    bool translucentBatch_ = true;
    std::uint64_t frame_ = 0;
};

// Rich-text markup (<b>, <color=...>, <size=...>) taken out: the window draws plain text.
std::string StripMarkup(const std::string& text);

}  // namespace engine::sdl
