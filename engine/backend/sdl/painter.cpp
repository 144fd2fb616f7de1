/*
 * Turns shapes and texts given in pixels with a bottom-left origin into SDL renderer calls, whose
 * origin is at the top left. Small or translucent polygons gather in one shared batch, while tall
 * opaque ones, discs and texts go straight to the renderer. Whatever draws directly or changes the
 * clip flushes the batch first, so later calls land on top of earlier ones. Fonts, text pictures,
 * the disc picture and circle corners are kept between calls. EndFrame has to follow each frame's
 * drawing: it draws the rest of the batch and moves on the frame count by which text pictures age.
 */
#include "engine/backend/sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace engine::sdl {

namespace {
constexpr float kPi = 3.14159265f;
// Text pictures not drawn for this many frames are freed.
constexpr std::uint64_t kTextLifetimeFrames = 120;

// Clamping comes before the cast, as a value outside 0 to 1 would not fit a byte. 0.5 gives 127.5,
// which rounds to 128.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdlColor(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

// The first code point at or above the CJK radicals needs the Chinese face.
bool NeedsCjk(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        // Only lead bytes of three-byte UTF-8 sequences from U+2000 up are decoded. The third byte
        // is left out: it holds just the low six bits, and the limit 0x2E80 is a multiple of 64,
        // so they cannot change the answer. E2 BA gives exactly 0x2E80.
        if (byte >= 0xE2 && byte < 0xF0 && i + 1 < text.size()) {
            unsigned codePoint =
                ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6);
            if (codePoint >= 0x2E80) return true;
        }
    }
    return false;
}
}  // namespace

// Drops only the tags it knows, opening or closing, and keeps every other '<' as text. In "<<b>"
// the first '<' yields the unknown tag "<b" and stays, then "<b>" goes, which leaves "<".
std::string StripMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t end = text.find('>', i);
            std::string tag = end == std::string::npos ? "" : text.substr(i + 1, end - i - 1);
            if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
            bool known = tag == "b" || tag == "i" || tag.rfind("color", 0) == 0 || tag.rfind("size", 0) == 0;
            if (known) {
                // Stops on the '>' so that the loop's own increment steps past it. A '<' without a
                // '>' gives an empty tag and never gets here, so end is a real position.
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

Painter::Painter(SDL_Renderer* renderer, FontFiles fonts) : renderer_(renderer), fonts_(std::move(fonts)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw std::runtime_error(std::string("Cannot start the font library: ") + TTF_GetError());
    // Opened once up front, so that a broken file is reported when the window opens.
    Font(14, false, false);
    Font(14, true, false);
    Font(14, false, true);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Circles take their corners from these rather than from cos and sin each time.
    for (int segments = kFewestSegments; segments <= kMostSegments; ++segments) {
        // The segment count is itself the index, so the slots below kFewestSegments stay empty.
        std::vector<Vector2>& unit = unitCircles_[static_cast<size_t>(segments)];
        for (int i = 0; i < segments; ++i) {
            // Stops one step short of the full turn, so the first corner is not repeated: six
            // segments give 0, 60 and so on to 300 degrees.
            float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            unit.push_back(Vector2(std::cos(angle), std::sin(angle)));
        }
    }
}

// The renderer is not owned here but must still exist, because destroying it would free these
// textures too. Fonts are closed before the library shuts down.
Painter::~Painter() {
    if (disc_) SDL_DestroyTexture(disc_);
    for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
    for (auto& [key, font] : fontsBySize_) TTF_CloseFont(font);
    TTF_Quit();
}

// A Rect's y is its bottom edge while SDL wants the top one: on a 720 high screen, y 100 and
// height 50 become 570.
SDL_FRect Painter::ToSdl(const Rect& rect) const {
    return {rect.x, screenHeight_ - rect.y - rect.height, rect.width, rect.height};
}

SDL_FPoint Painter::ToSdl(Vector2 point) const {
    return {point.x, screenHeight_ - point.y};
}

void Painter::FillRect(const Rect& rect, Color color) {
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    FillPolygon({Vector2(rect.x, rect.y), Vector2(rect.xMax(), rect.y), Vector2(rect.xMax(), rect.yMax()),
                 Vector2(rect.x, rect.yMax())},
                color);
}

// Costs nothing when the batch is empty, so callers flush freely. The batch is drawn under the
// clip in force now, not the one in force when a shape was added.
void Painter::Flush() {
    if (indices_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, translucentBatch_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void Painter::FillPolygon(const Vector2* corners, size_t count, Color color) {
    if (count < 3 || color.a <= 0) return;
    SDL_Color c = ToSdlColor(color);
    // Opacity is judged after rounding to a byte, so an alpha of 0.999 counts as opaque. When
    // FillRows returns true the shape is finished and must not be batched as well.
    if (c.a == 255 && FillRows(corners, count, c)) return;
    // Opaque shapes are copied rather than blended, which the software renderer does many times faster; a
    // batch is one or the other, so a change of kind starts a new one.
    bool translucent = c.a < 255;
    // Has to come before the flag changes, since Flush picks the blend mode of the waiting shapes
    // from it.
    if (translucent != translucentBatch_) Flush();
    translucentBatch_ = translucent;
    // One batch holds at most 65k corners.
    if (vertices_.size() + count > 65536) Flush();
    // Read after the flushes above, which reset the numbering of the corners.
    int first = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < count; ++i) vertices_.push_back({ToSdl(corners[i]), c, {0, 0}});
    // A fan from the first corner, which covers the shape correctly only if it is convex. A quad
    // starting at 8 becomes 8, 9, 10 and 8, 10, 11.
    for (int i = 1; i + 1 < static_cast<int>(count); ++i) {
        indices_.push_back(first);
        indices_.push_back(first + i);
        indices_.push_back(first + i + 1);
    }
}

bool Painter::FillRows(const Vector2* corners, size_t count, SDL_Color color) {
    float top = corners[0].y;
    float bottom = corners[0].y;
    for (size_t i = 1; i < count; ++i) {
        top = std::max(top, corners[i].y);
        bottom = std::min(bottom, corners[i].y);
    }
    // The triangle filler visits every pixel of each triangle's bounding box; for a large shape, rows of
    // plain fills cost far less. Small shapes stay in the batch, where a row each would cost more.
    if (top - bottom < kFewestRowsFilled) return false;
    // Earlier batched shapes must reach the target first, or they would later be drawn over this
    // one.
    Flush();
    rows_.clear();
    // Window rows, top-left origin; a pixel is filled when its centre is inside, as the triangle filler does.
    int firstRow = static_cast<int>(std::ceil(screenHeight_ - top - 0.5f));
    // With a screen height of 64, a shape from y 10 to 50 gives ceil(13.5) = 14 and ceil(53.5) - 1
    // = 53, exactly 40 rows.
    int lastRow = static_cast<int>(std::ceil(screenHeight_ - bottom - 0.5f)) - 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        float y = screenHeight_ - (static_cast<float>(row) + 0.5f);
        float left = std::numeric_limits<float>::max();
        float right = std::numeric_limits<float>::lowest();
        for (size_t i = 0; i < count; ++i) {
            Vector2 a = corners[i];
            Vector2 b = corners[(i + 1) % count];
            // Skips edges with both ends on the same side of the row's centre. Level edges fall
            // out here too, so the division below never has a zero divisor.
            if ((a.y > y) == (b.y > y)) continue;
            float x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
            // One span from the leftmost to the rightmost crossing describes the row, which again
            // relies on the shape being convex.
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // No edge crossed this row, so both limits still hold their starting values.
        if (left > right) continue;
        int from = static_cast<int>(std::ceil(left - 0.5f));
        // The end is exclusive, so shapes sharing an edge neither overlap nor leave a gap. A span
        // from 10 to 50 fills columns 10 to 49; one that covers no pixel centre adds nothing.
        int to = static_cast<int>(std::ceil(right - 0.5f));
        if (to > from) rows_.push_back({from, row, to - from, 1});
    }
    // Still true, because a shape too thin to cover any pixel centre is done; false would send it
    // to the batch.
    if (rows_.empty()) return true;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
    SDL_RenderFillRects(renderer_, rows_.data(), static_cast<int>(rows_.size()));
    return true;
}

void Painter::FillCircle(Vector2 centre, float radius, Color color) {
    if (radius <= 0) return;
    // One segment per pixel of radius within the limits: 3 gives 6, 10.7 gives 10 and 100 gives
    // 32. The upper limit also keeps the loop inside the corners array.
    int segments = std::clamp(static_cast<int>(radius), kFewestSegments, kMostSegments);
    const std::vector<Vector2>& unit = unitCircles_[static_cast<size_t>(segments)];
    Vector2 corners[kMostSegments];
    for (int i = 0; i < segments; ++i) corners[i] = centre + unit[static_cast<size_t>(i)] * radius;
    FillPolygon(corners, static_cast<size_t>(segments), color);
}

// Made on first use and kept until the destructor. After a failure disc_ stays null, so the next
// call tries again.
SDL_Texture* Painter::Disc() {
    if (disc_) return disc_;
    constexpr int kSize = 64;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < kSize; ++y) {
        // Rows are found by the pitch in bytes, which may be larger than the width times four.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < kSize; ++x) {
            // Measures from the pixel's centre in units of the radius, so the rim lies at distance
            // 1.
            float dx = (static_cast<float>(x) + 0.5f) / (kSize / 2.0f) - 1;
            float dy = (static_cast<float>(y) + 0.5f) / (kSize / 2.0f) - 1;
            // Full inside, a pixel's fade at the rim.
            float alpha = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * (kSize / 2.0f), 0.0f, 1.0f);
            // White, so that the colour modulation in FillDisc can turn it into any colour.
            row[x] = SDL_MapRGBA(surface->format, 255, 255, 255, static_cast<Uint8>(alpha * 255));
        }
    }
    SDL_UnlockSurface(surface);
    disc_ = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (disc_) SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_BLEND);
    return disc_;
}

void Painter::FillDisc(Vector2 centre, float radius, Color color) {
    if (radius <= 0 || color.a <= 0) return;
    SDL_Texture* disc = Disc();
    if (!disc) return;
    Flush();
    SDL_Color c = ToSdlColor(color);
    // Both modulations stay on the shared texture, so each disc sets them anew.
    SDL_SetTextureColorMod(disc, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(disc, c.a);
    SDL_FRect target = ToSdl(Rect(centre.x - radius, centre.y - radius, radius * 2, radius * 2));
    SDL_RenderCopyF(renderer_, disc, nullptr, &target);
}

void Painter::FillRoundedRect(const Rect& rect, float radius, Color color) {
    // A radius above half the shorter side would make the corner arcs overlap: 20 on a 100 by 24
    // rectangle becomes 12. Empty rectangles end up below 1.5 and are turned away by FillRect.
    radius = std::min({radius, rect.width / 2, rect.height / 2});
    if (radius < 1.5f) return FillRect(rect, color);
    std::vector<Vector2> corners;
    // Bottom right, top right, top left, bottom left: the order in which the angle below, starting
    // at -90 degrees, passes the corners.
    const Vector2 centres[4] = {{rect.xMax() - radius, rect.y + radius},
                                {rect.xMax() - radius, rect.yMax() - radius},
                                {rect.x + radius, rect.yMax() - radius},
                                {rect.x + radius, rect.y + radius}};
    constexpr int kSteps = 4;
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of each quarter are included, so the straight sides arise between one arc's
        // last point and the next one's first.
        for (int step = 0; step <= kSteps; ++step) {
            float angle = kPi * (-0.5f + 0.5f * static_cast<float>(corner) +
                                 0.5f * static_cast<float>(step) / static_cast<float>(kSteps));
            corners.push_back(centres[corner] + Vector2(std::cos(angle), std::sin(angle)) * radius);
        }
    }
    FillPolygon(corners, color);
}

void Painter::Line(Vector2 from, Vector2 to, float width, Color color) {
    Vector2 along = to - from;
    float length = along.magnitude();
    if (length <= 0) return;
    // Perpendicular to the line and half its width long: along (3, 4) with width 2 it is (-0.8,
    // 0.6). The zero-length check above protects this division.
    Vector2 side = Vector2(-along.y, along.x) * (width / 2 / length);
    FillPolygon({from - side, to - side, to + side, from + side}, color);
}

void Painter::PushClip(const Rect& rect) {
    // Shapes already gathered belong to the previous clip.
    Flush();
    Rect clip = rect;
    if (!clips_.empty()) {
        // The innermost clip is already cut by all those around it, so intersecting with it alone
        // is enough.
        const Rect& outer = clips_.back();
        float xMin = std::max(outer.xMin(), clip.xMin());
        float yMin = std::max(outer.yMin(), clip.yMin());
        float xMax = std::min(outer.xMax(), clip.xMax());
        float yMax = std::min(outer.yMax(), clip.yMax());
        // For clips that do not meet, the maximum falls below the minimum; raising it gives an
        // empty rectangle instead of a negative size. Spans 0 to 10 and 20 to 30 give 20 to 20.
        clip = Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
    }
    clips_.push_back(clip);
    ApplyClip();
}

void Painter::PopClip() {
    Flush();
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void Painter::ApplyClip() {
    if (clips_.empty()) {
        // Null turns clipping off once the outermost clip is gone.
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_FRect r = ToSdl(clips_.back());
    SDL_Rect clip{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                  std::max(1, static_cast<int>(std::ceil(r.w))),
                  std::max(1, static_cast<int>(std::ceil(r.h)))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

TTF_Font* Painter::Font(int pixelSize, bool bold, bool cjk) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    // Times four leaves the two low bits for the flags: size 14 is 57 in bold and 58 in Chinese.
    // The size is clamped first, so all sizes above 400 share one font.
    std::uint64_t key = static_cast<std::uint64_t>(pixelSize) * 4 + (bold ? 1 : 0) + (cjk ? 2 : 0);
    auto found = fontsBySize_.find(key);
    if (found != fontsBySize_.end()) return found->second;
    const std::string& file = cjk ? fonts_.cjk : bold ? fonts_.bold : fonts_.regular;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) throw std::runtime_error("Cannot read the font " + file + ": " + TTF_GetError());
    // The style belongs to the opened font, so bold Chinese has its own entry although it reads
    // the same file as the regular one.
    if (cjk && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fontsBySize_[key] = font;
    return font;
}

void Painter::DrawText(const std::string& raw, const Rect& rect, const TextStyle& style, Color color) {
    std::string text = style.richText ? StripMarkup(raw) : raw;
    if (text.empty() || color.a <= 0 || rect.width <= 0) return;
    bool cjk = NeedsCjk(text);
    // Never 0, which SDL_ttf takes as wrapping at newlines only.
    int wrap = std::max(1, static_cast<int>(rect.width));
    // Alignments count in rows of three, left to right and from the top: 5 is column 2, row 1.
    auto column = static_cast<int>(style.alignment) % 3;
    SDL_Color c = ToSdlColor(color);
    // Holds what is baked into the picture. Alpha is left out because it is applied when copying,
    // so a fading text keeps reusing one picture. The text comes last, so no character in it can
    // be mistaken for another field.
    std::string key = std::to_string(style.pixelSize) + (style.bold ? "b" : "") + std::to_string(wrap) + "/" +
                      std::to_string(column) + "/" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                      std::to_string(c.b) + "/" + text;
    CachedText& cached = texts_[key];
    if (!cached.texture) {
        TTF_Font* font = Font(style.pixelSize, style.bold, cjk);
        // Set before every rendering, since texts with different alignments share the same font.
        TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                    : TTF_WRAPPED_ALIGN_RIGHT);
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {c.r, c.g, c.b, 255},
                                                              static_cast<Uint32>(wrap));
        if (!surface) {
            // The lookup above has already added an entry, which must not stay without a texture.
            // The reference to it is dead from here on.
            texts_.erase(key);
            return;
        }
        cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        cached.width = surface->w;
        cached.height = surface->h;
        SDL_FreeSurface(surface);
        if (!cached.texture) {
            texts_.erase(key);
            return;
        }
    }
    cached.lastFrame = frame_;
    auto row = static_cast<int>(style.alignment) / 3;
    auto width = static_cast<float>(cached.width);
    auto height = static_cast<float>(cached.height);
    // SDL_ttf aligned the lines within the picture; this places the picture itself. Centred, a
    // picture 80 wide in a rectangle at x 100 and 200 wide starts at 160.
    float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - width) / 2 : rect.xMax() - width;
    // Rows count from the top of the rectangle; its y is the bottom.
    float y = row == 0 ? rect.yMax() - height : row == 1 ? rect.y + (rect.height - height) / 2 : rect.y;
    SDL_FRect target = ToSdl(Rect(x, y, width, height));
    Flush();
    SDL_SetTextureAlphaMod(cached.texture, c.a);
    SDL_RenderCopyF(renderer_, cached.texture, nullptr, &target);
}

void Painter::EndFrame() {
    Flush();
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text drawn in frame 10 is freed when the count reaches 131, after 120 frames without
        // it. Drawing it again later renders it anew.
        if (frame_ - it->second.lastFrame > kTextLifetimeFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
