#include "engine/backend/sdl/painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::sdl {
namespace {

constexpr int kSize = 64;

// A painter on an offscreen surface through the software renderer, which needs no display.
class PainterOnSurface {
  public:
    PainterOnSurface() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGB888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        painter_ = std::make_unique<Painter>(renderer_, FindFontFiles(DefaultFontFolders()));
        painter_->SetScreenHeight(kSize);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    ~PainterOnSurface() {
        painter_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Painter& painter() { return *painter_; }
    // The pixel whose centre is at the painter's (x, y), bottom-left origin.
    std::uint32_t PixelAt(int column, int row) {
        painter_->Flush();
        SDL_RenderFlush(renderer_);
        const auto* line = static_cast<const std::uint8_t*>(surface_->pixels) + row * surface_->pitch;
        return reinterpret_cast<const std::uint32_t*>(line)[column] & 0xFFFFFFu;
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

// How far the point lies inside the convex polygon (corners counter-clockwise); negative outside.
float Inside(const std::vector<Vector2>& corners, Vector2 point) {
    float nearest = 1e9f;
    for (size_t i = 0; i < corners.size(); ++i) {
        Vector2 a = corners[i];
        Vector2 b = corners[(i + 1) % corners.size()];
        Vector2 edge = b - a;
        float cross = edge.x * (point.y - a.y) - edge.y * (point.x - a.x);
        nearest = std::min(nearest, cross / edge.magnitude());
    }
    return nearest;
}

TEST(PainterTest, OpaquePolygonsFillExactlyThePixelsWhoseCentresAreInside) {
    struct Case {
        const char* name;
        std::vector<Vector2> corners;  // counter-clockwise
    };
    const std::vector<Case> cases = {
        // Tall enough to be filled row by row.
        {"tilted quad", {{10, 4}, {50, 12}, {44, 58}, {6, 40}}},
        {"triangle", {{3.3f, 2.7f}, {60.2f, 30.5f}, {20.6f, 61.1f}}},
        {"thin slanted bar", {{20, 2}, {23, 2}, {43, 62}, {40, 62}}},
        // Short: drawn with the batched triangles.
        {"flat sliver", {{5, 30}, {58, 31}, {57, 36}, {6, 35}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PainterOnSurface> target;
        try {
            target = std::make_unique<PainterOnSurface>();
        } catch (const std::runtime_error& missing) {
            GTEST_SKIP() << missing.what();
        }
        target->painter().FillPolygon(c.corners, Color(1, 0, 0, 1));
        int wrong = 0;
        std::string first;
        for (int row = 0; row < kSize; ++row) {
            for (int column = 0; column < kSize; ++column) {
                Vector2 centre(static_cast<float>(column) + 0.5f, static_cast<float>(kSize - row) - 0.5f);
                float depth = Inside(c.corners, centre);
                if (std::fabs(depth) < 0.1f) continue;  // on an edge either answer is right
                bool filled = target->PixelAt(column, row) == 0xFF0000u;
                if (filled != (depth > 0)) {
                    if (wrong++ == 0) first = std::to_string(column) + "," + std::to_string(row);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "first wrong pixel at " << first;
    }
}

TEST(PainterTest, ARowFilledShapeKeepsItsPlaceBetweenTheBatchedOnes) {
    std::unique_ptr<PainterOnSurface> target;
    try {
        target = std::make_unique<PainterOnSurface>();
    } catch (const std::runtime_error& missing) {
        GTEST_SKIP() << missing.what();
    }
    // Small (batched) under, large (rows) over it, small over that: the picture keeps that order.
    target->painter().FillRect(Rect(20, 30, 8, 6), Color(0, 0, 1, 1));
    target->painter().FillRect(Rect(10, 10, 40, 40), Color(0, 1, 0, 1));
    target->painter().FillRect(Rect(30, 30, 8, 6), Color(0, 0, 1, 1));
    EXPECT_EQ(target->PixelAt(24, kSize - 33), 0x00FF00u);
    EXPECT_EQ(target->PixelAt(34, kSize - 33), 0x0000FFu);
}

}  // namespace
}  // namespace engine::sdl
